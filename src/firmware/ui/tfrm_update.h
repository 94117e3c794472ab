#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class HttpClient;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class UrlOpener;

// The download dialog of the update checks: the new version's readme and,
// on Install, the download of every address the server lists for it. In
// database mode the archives are unpacked into a staging folder and moved
// into the program folder only when every one of them unpacked; in program
// mode a setup program is handed to the desktop.
class TfrmUpdate : public QDialog {
    Q_OBJECT
public:
    // What FUpdateResult holds.
    enum Result : int32_t { kNothingDone = 0, kCancelled = 1, kDatabaseInstalled = 2 };

    TfrmUpdate(HttpClient& http, UrlOpener& opener, const QString& programFolder, bool databaseMode,
               QWidget* parent);
    ~TfrmUpdate() override;

    QLabel* Image1() const { return FImage1; }
    QLabel* Label1() const { return FLabel1; }
    QPlainTextEdit* mmoDetail() const { return FMmoDetail; }
    QProgressBar* ProgressBar1() const { return FProgressBar1; }
    QPushButton* btnInstall() const { return FBtnInstall; }
    QPushButton* btnCancel() const { return FBtnCancel; }

    // The readme, shown from its top.
    void SetDetail(const QString& text);

    void btnInstallClick();
    void btnCancelClick();
    // Progress of the current download: bytes received so far.
    void IdHTTP1Work(qint64 received);
    void IdHTTP2Work(qint64 received);

    int32_t FProgressBase = 0;
    QString FUrlList; // "|"-separated download addresses
    int32_t FUpdateResult = kNothingDone;
    bool FDatabaseMode = false;
    bool FInstallPressed = false;
    bool FDatabaseDone = false;  // every archive was unpacked into the program folder
    bool FSetupLaunched = false; // a program download completed
    // The last Install ended before its end; FInstallError says why.
    bool FInstallFailed = false;
    QString FInstallError;

protected:
    void reject() override;

private:
    // Downloads, unpacks and installs; returns what went wrong.
    QString Install();
    void Work(qint64 received);

    HttpClient& FHttp;
    UrlOpener& FOpener;
    QString FProgramFolder;
    bool FInstalling = false;
    bool FStopRequested = false;

    QLabel* FImage1;
    QLabel* FLabel1;
    QPlainTextEdit* FMmoDetail;
    QProgressBar* FProgressBar1;
    QPushButton* FBtnInstall;
    QPushButton* FBtnCancel;
};
