#pragma once

#include <QString>
#include <QTextDocument>

// A help page as the help browser shows it. Whatever the page refers to
// (pictures, style sheets) is loaded only from the help folder and only up
// to the help size limits; everything else stays out.
class HelpPageDocument : public QTextDocument {
public:
    HelpPageDocument(const QString& programFolder, QObject* parent = nullptr);

    // Shows the page file (which the caller found inside the help folder).
    // Its text is decoded as DecodeHelpPage does and cut at the size limit.
    void LoadPage(const QString& fullName);
    // The page shown, empty before the first.
    const QString& PageFile() const { return FPageFile; }
    // Would LoadPage show this address (a link of a page)?
    bool MayShow(const QUrl& address) const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString FProgramFolder;
    QString FPageFile;
};
