/*
 * Builds the update dialog's widgets at fixed positions and runs its install. btnInstallClick
 * refuses re-entry, resets the outcome flags and calls Install, which downloads each address
 * through DownloadToFile and then unpacks, discards or opens the file according to the mode.
 * Progress reaches Work through IdHTTP1Work or IdHTTP2Work. A reject() during a download sets
 * FStopRequested, which the progress callback turns into a stop. The public result fields are what
 * the caller reads once the dialog has closed.
 */
#include "firmware/ui/tfrm_update.h"

#include "core/scoped_flag.h"
#include "core/utils.h"
#include "firmware/firmware_log.h"
#include "firmware/http_client.h"
#include "firmware/update_download.h"
#include "firmware/url_opener.h"
#include "firmware/zip_extract.h"

#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

// Each request of Install waits at most this many milliseconds, the unit of the request's
// timeoutMs.
constexpr uint32_t kReadTimeoutMs = 3000;
constexpr char kDatabaseAccept[] = "text/html, */*";
constexpr char kProgramAccept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// The dialog's side picture: a download arrow on a blue band.
QPixmap SidePicture()
{
    // The size equals Image1's 118 by 218 geometry, so the scaled label shows the picture one to
    // one; fillRect below covers every pixel of the unfilled pixmap.
    QPixmap picture(118, 218);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, picture.height());
    band.setColorAt(0, QColor(0x4A, 0x90, 0xD9));
    band.setColorAt(1, QColor(0x1C, 0x3F, 0x73));
    painter.fillRect(picture.rect(), band);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xE0));
    const QPolygonF arrow({{47, 60}, {71, 60}, {71, 110}, {89, 110}, {59, 145}, {29, 110}, {47, 110}});
    painter.drawPolygon(arrow);
    painter.drawRect(QRectF(29, 155, 60, 8));
    return picture;
}

// The parent set here makes the dialog delete each control, so the raw pointer fields need no
// owner of their own.
template <typename T>
T* Place(QWidget* parent, const char* name, int x, int y, int w, int h, T* control)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setParent(parent);
    control->setGeometry(x, y, w, h);
    return control;
}

} // namespace

TfrmUpdate::TfrmUpdate(HttpClient& http, UrlOpener& opener, const QString& programFolder, bool databaseMode,
                       QWidget* parent)
    : QDialog(parent)
    , FDatabaseMode(databaseMode)
    , FHttp(http)
    , FOpener(opener)
    , FProgramFolder(programFolder)
    , FImage1(Place(this, "Image1", 14, 95, 118, 218, new QLabel))
    , FLabel1(Place(this, "Label1", 143, 21, 333, 48,
                    new QLabel(QStringLiteral("The Wizard has found the following updates for Application"))))
    , FMmoDetail(Place(this, "mmoDetail", 143, 65, 338, 286, new QPlainTextEdit))
    , FProgressBar1(Place(this, "ProgressBar1", 14, 374, 250, 20, new QProgressBar))
    , FBtnInstall(Place(this, "btnInstall", 290, 373, 80, 22, new QPushButton(QStringLiteral("下载"))))
    , FBtnCancel(Place(this, "btnCancel", 393, 373, 80, 22, new QPushButton(QStringLiteral("取消"))))
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("更新信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(493, 408);
    FImage1->setAlignment(Qt::AlignCenter);
    FImage1->setScaledContents(true);
    FImage1->setPixmap(SidePicture());
    QFont headline = FLabel1->font();
    headline.setBold(true);
    headline.setPointSize(headline.pointSize() + 2);
    FLabel1->setFont(headline);
    FLabel1->setWordWrap(true);
    FMmoDetail->setReadOnly(true);
    FMmoDetail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FProgressBar1->setRange(0, 100);
    FProgressBar1->setValue(0);
    FProgressBar1->hide();
    connect(FBtnInstall, &QPushButton::clicked, this, &TfrmUpdate::btnInstallClick);
    connect(FBtnCancel, &QPushButton::clicked, this, &TfrmUpdate::btnCancelClick);
}

TfrmUpdate::~TfrmUpdate() = default;

void TfrmUpdate::SetDetail(const QString& text)
{
    FMmoDetail->setPlainText(text);
    // Moving both the cursor and the scroll bar to the start shows a long readme from its first
    // line.
    FMmoDetail->moveCursor(QTextCursor::Start);
    FMmoDetail->verticalScrollBar()->setValue(0);
}

void TfrmUpdate::btnCancelClick()
{
    FUpdateResult = kCancelled;
    QDialog::reject();
}

void TfrmUpdate::reject()
{
    // The close box during a download stops it; the install then fails.
    if (FInstalling)
        FStopRequested = true;
    QDialog::reject();
}

void TfrmUpdate::btnInstallClick()
{
    // The button can be enabled again while a download runs (a lost device
    // does that); a second install must not start inside the first.
    if (FInstalling)
        return;
    // installing ties FInstalling, which the check above and reject() test, to the run of Install
    // below.
    const ScopedFlag installing(FInstalling);
    FStopRequested = false;
    FInstallPressed = true;
    FInstallFailed = false;
    FInstallError.clear();
    const QString fault = Install();
    if (!fault.isEmpty()) {
        // The dialog stays, its buttons disabled; the close box still closes it.
        FInstallFailed = true;
        FInstallError = fault;
        qCWarning(lcFirmware) << "the update was not installed:" << fault;
        FMmoDetail->appendPlainText(QStringLiteral("\n") + fault);
        return;
    }
    if (FDatabaseMode)
        FUpdateResult = kDatabaseInstalled;
    accept();
}

QString TfrmUpdate::Install()
{
    // FUrlList is split at "|"; the addresses are fetched in turn, and the first fault ends the
    // whole install.
    const QStringList addresses = SplitText(QStringLiteral("|"), FUrlList, 0);
    FProgressBar1->setValue(0);
    // Archives unpack here first; the program folder changes only when all did.
    std::unique_ptr<QTemporaryDir> staging;
    for (const QString& address : addresses) {
        // The bar's value at the start of each address becomes its base, so progress adds up
        // across addresses: a bar at 60 after the first file starts the second at 60.
        FProgressBase = FProgressBar1->value();
        // All database archives share "_dbupdate.zip" and all setup programs share "_setup.exe";
        // each archive is unpacked and removed before the next download reuses the name.
        const DownloadTarget target = ChooseDownloadTarget(address, FDatabaseMode);
        const QString path = FProgramFolder + target.fileName;
        FProgressBar1->show();
        FBtnInstall->setEnabled(false);
        FBtnCancel->setEnabled(false);
        HttpRequest request;
        request.url = QUrl(address);
        request.timeoutMs = kReadTimeoutMs;
        request.accept = FDatabaseMode ? QByteArray(kDatabaseAccept) : QByteArray(kProgramAccept);
        QString fault = DownloadToFile(FHttp, request, path, [this](qint64 received) {
            if (FDatabaseMode)
                IdHTTP1Work(received);
            else
                IdHTTP2Work(received);
            // Once reject() has set FStopRequested, returning false asks the client to end the
            // transfer.
            return !FStopRequested;
        });
        if (FDatabaseMode) {
            if (fault.isEmpty() && target.kind == DownloadKind::DatabaseArchive) {
                if (!staging)
                    staging = std::make_unique<QTemporaryDir>(FProgramFolder + QStringLiteral("_dbupdate.XXXXXX"));
                fault = staging->isValid() ? UnpackZip(path, staging->path())
                                           : QStringLiteral("No room to unpack the archive: %1").arg(staging->errorString());
            }
            // A downloaded file never stays in database mode, archive or not.
            QFile::remove(path);
        } else if (fault.isEmpty()) {
            // Only an ".exe" address goes to the desktop; any other completed download stays under
            // its sanitised name yet still sets FSetupLaunched.
            if (target.kind == DownloadKind::SetupProgram)
                FOpener.Open(QUrl::fromLocalFile(path));
            FSetupLaunched = true;
        }
        if (!fault.isEmpty())
            return fault;
        // A stop that did not make DownloadToFile fail still ends the loop here, after that file
        // was already unpacked, removed or opened.
        if (FStopRequested)
            return QStringLiteral("The download was stopped.");
    }
    // Nothing is committed unless at least one archive was staged, so FDatabaseDone stays false
    // for a database update without a ".zip" address.
    if (staging) {
        if (QString fault = CommitStaged(staging->path(), FProgramFolder); !fault.isEmpty())
            return fault;
        FDatabaseDone = true;
    }
    return {};
}

void TfrmUpdate::Work(qint64 received)
{
    // The sum is taken in 64 bits and clamped to the bar's range: with base 40, 30 received gives
    // 70 and 500 received gives 100.
    const qint64 position = static_cast<qint64>(FProgressBase) + received;
    const int maximum = FProgressBar1->maximum();
    if (maximum > FProgressBar1->minimum())
        FProgressBar1->setValue(static_cast<int>(std::clamp<qint64>(position, FProgressBar1->minimum(), maximum)));
}

void TfrmUpdate::IdHTTP1Work(qint64 received)
{
    Work(received);
}

void TfrmUpdate::IdHTTP2Work(qint64 received)
{
    Work(received);
}
