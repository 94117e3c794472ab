#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class HelpPageDocument;
class QTextBrowser;
class QUrl;
class QWidget;
class WindowServices;

// The help panel beside the pages: texts, pictures and help pages of a
// control's tag, in the layout "helpLayout" of the callout Panel2 and in the
// help browser "web".
class HelpPanel : public QObject {
    Q_OBJECT
public:
    HelpPanel(WindowServices& window, QObject* parent);

    // Fills the help panel for a control's tag (-1: empty).
    void ShowHelp(int tag);

    // The help text of a tag in the current language; empty when none.
    QString HelpText(int tag) const;
    // The help page the browser shows, empty when none was opened yet.
    QString PageFile() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceLayout();
    void AddPicture(const QString& fullName);
    void OpenPage(const QString& fullName);
    void LinkClicked(const QUrl& address);

    WindowServices& FWindow;
    QPointer<QWidget> FPanel; // the callout Panel2
    QPointer<QTextBrowser> FWeb;
    QPointer<QWidget> FLayout;
    bool FPictureLayout = false; // a picture widens the layout to the panel's edges
    HelpPageDocument* FPage = nullptr;
};
