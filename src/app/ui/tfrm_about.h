#pragma once

#include <QDialog>

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;
class UrlOpener;
class Waiter;

// The about box: a logo over a gradient band, the program's text and, on
// Credits, a view of credits that scrolls up out of the box and round
// again. Its texts come from "lang.ini" through the caller.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // Animations that must finish before the next step wait through
    // `waiter`; a text that is an address opens through `opener`.
    TfrmAbout(UrlOpener& opener, Waiter& waiter, QWidget* parent);
    ~TfrmAbout() override;

    QLabel* Text1() const { return FText1; }
    QLabel* Text2() const { return FText2; }
    QLabel* Text3() const { return FText3; }
    QLabel* textList() const { return FTextList; }
    QLabel* LogoImage() const { return FLogoImage; }
    QWidget* FirstLayout() const { return FFirstLayout; }
    QWidget* AniLayout() const { return FAniLayout; }
    QPushButton* Button1() const { return FButton1; }
    QPushButton* Button2() const { return FButton2; }
    QTimer* CreditsTimer() const { return FCreditsTimer; }
    QPropertyAnimation* Slide() const { return FSlide; }

    void FormCreate();
    void Button1Click(); // Credits
    void Button2Click(); // Close
    void CreditsTimerTimer();
    void Text2Click();
    void Text3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs an animation to its end, waiting for it; a wait that ends first
    // (a clock that does not drive animations) still leaves the end state.
    void RunToEnd(QPropertyAnimation& animation);
    // Opens the text when it is an "http://" address.
    void OpenIfAddress(const QString& text);

    UrlOpener& FOpener;
    Waiter& FWaiter;
    QLabel* FLogoImage;
    QWidget* FFirstLayout;
    QLabel* FText2;
    QWidget* FAniLayout;
    QLabel* FText3;
    QLabel* FText1;
    QLabel* FTextList;
    QPushButton* FButton1;
    QPushButton* FButton2;
    QTimer* FCreditsTimer;
    QPropertyAnimation* FSlide;
};
