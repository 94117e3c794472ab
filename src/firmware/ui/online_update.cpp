/*
 * Checks the update server for a newer program or model database, shows the update dialog and acts
 * on what the user did there. GetXMLDBVersion fills FVersions from the local version_control.xml,
 * FetchRemoteVersions from the server's copy, and IsNewer compares the two. Both check handlers
 * fetch the versions, compare them, fetch the readme, total the download size and then run a
 * TfrmUpdate modally. The database handler keeps the dialog in FUpdateForm so that
 * EnableInstallButton can reach it. Each handler closes the HTTP connection on every way out
 * through CloseOnExit.
 */
#include "firmware/ui/online_update.h"

#include "core/ini_document.h"
#include "core/ui/window_services.h"
#include "firmware/firmware_log.h"
#include "firmware/http_client.h"
#include "firmware/ui/tfrm_update.h"
#include "firmware/update_server.h"
#include "firmware/url_opener.h"
#include "link/ui/settings_operations.h"
#include "pages/ui/parameter_pages.h"
#include "widgets/dialogs.h"
#include "widgets/progress_dialog.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

// Each request (version file, readme and each size query) gets its own 3000 ms.
constexpr uint32_t kReadTimeoutMs = 3000;

QString VersionFileName()
{
    return QStringLiteral("version_control.xml");
}

// Lets go of the server's connection on every way out of a check.
struct CloseOnExit {
    HttpClient& http;
    ~CloseOnExit() { http.Close(); }
};

} // namespace

OnlineUpdate::OnlineUpdate(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("OnlineUpdate"));
}

OnlineUpdate::~OnlineUpdate() = default;

// A missing or unreadable file leaves FVersions and FLocalDatabaseVersion as they were. A partial
// read is only logged, and whatever version it found is still copied into the state.
void OnlineUpdate::GetXMLDBVersion()
{
    QFile file(FWindow.ProgramFolder() + VersionFileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString fault = ReadLocalVersions(file.readAll(), FVersions);
    if (!fault.isEmpty())
        qCInfo(lcFirmware) << "version_control.xml read in part:" << fault;
    FWindow.State().FLocalDatabaseVersion = FVersions.FLocalDatabaseVersion;
}

QString OnlineUpdate::FetchRemoteVersions(UpdateProduct product)
{
    const AppState& s = FWindow.State();
    FVersionXmlUrl = UpdateServerUrl(s.FLangIni.get(), QStringLiteral("/software/") + VersionFileName()).toString();
    // The folder text is joined directly to the file name, as in GetXMLDBVersion. Any old copy is
    // removed first, so a failed fetch leaves no stale copy behind.
    const QString copy = FWindow.ProgramFolder() + QStringLiteral("_control.tmp");
    if (QFile::exists(copy))
        QFile::remove(copy);
    HttpRequest request;
    request.url = QUrl(FVersionXmlUrl);
    request.timeoutMs = kReadTimeoutMs;
    const HttpReply reply = FWindow.Http().GetText(request);
    if (!reply.ok)
        return reply.error;
    // The copy keeps the bytes as they came, so its own encoding declaration
    // stays true; a read-only program folder does not stop the check.
    QFile out(copy);
    if (out.open(QIODevice::WriteOnly))
        out.write(reply.body);
    // The caller treats an empty result as success. A transport failure returns the client's error
    // text before anything is written.
    return ReadRemoteVersions(reply.body, product, FWindow.IsChinese(), FVersions);
}

std::unique_ptr<TfrmUpdate> OnlineUpdate::MakeDialog(bool databaseMode, const QString& captionKey,
                                                     const QString& headlineKey)
{
    auto dialog = std::make_unique<TfrmUpdate>(FWindow.Http(), FWindow.Opener(), FWindow.ProgramFolder(),
                                               databaseMode, &FWindow.Window());
    const QString updated = QString::fromUtf8("更新信息");
    dialog->setWindowTitle(FWindow.LangText(captionKey, updated));
    // The fallback headline follows the key: a key ending in "New" ("UpdateNew", "DBUpdateNew")
    // gets the new-version text, and any other key gets the already-current text.
    dialog->Label1()->setText(FWindow.LangText(headlineKey, headlineKey.endsWith(QLatin1String("New"))
                                                               ? QString::fromUtf8("版本更新了！")
                                                               : QString::fromUtf8("已经是最新版本了！")));
    dialog->btnInstall()->setText(FWindow.LangText(QStringLiteral("UpdateInstall"), QString::fromUtf8("确定")));
    dialog->btnCancel()->setText(FWindow.LangText(QStringLiteral("UpdateCancel"), QString::fromUtf8("取消")));
    // The dialog is centred over the main window's frame.
    dialog->move(CentredPosition(FWindow.Window().frameGeometry(), dialog->frameGeometry().size()));
    return dialog;
}

void OnlineUpdate::ShowAlreadyCurrent(bool databaseMode, const QString& captionKey, const QString& headlineKey)
{
    std::unique_ptr<TfrmUpdate> dialog = MakeDialog(databaseMode, captionKey, headlineKey);
    // Only the database dialog is recorded, so that EnableInstallButton can reach it.
    if (databaseMode)
        FUpdateForm = dialog.get();
    dialog->btnInstall()->hide();
    dialog->SetDetail(QString());
    const std::shared_ptr<const IniDocument> ini = FWindow.State().FLangIni;
    // Without a loaded language file, the dialog shows no image.
    if (ini)
        FWindow.LoadImageFile(dialog->Image1(),
                              ini->ReadString(QStringLiteral("common"), QStringLiteral("updateimage"), QString()));
    FWindow.GetDialogs().ExecModal(*dialog);
}

std::optional<QString> OnlineUpdate::FetchReadme(QString& fault)
{
    HttpRequest request;
    request.url = QUrl(FVersions.FReadmeUrl);
    request.timeoutMs = kReadTimeoutMs;
    const HttpReply reply = FWindow.Http().GetText(request);
    if (!reply.ok) {
        fault = reply.error;
        return std::nullopt;
    }
    // The body is decoded as UTF-8. On failure, fault receives the client's error and the result
    // is empty.
    return QString::fromUtf8(reply.body);
}

// Stops at the first address that fails or gives no size (or a negative size): fault is set and no
// total is returned. Addresses a and b of 4,000 and 6,000 bytes give 10,000.
std::optional<qint64> OnlineUpdate::DownloadSize(QString& fault)
{
    // Several addresses make one bar: the sum of their sizes.
    const QStringList addresses = FVersions.FDownloadUrl.split(QLatin1Char('|'));
    qint64 total = 0;
    for (const QString& address : addresses) {
        HttpRequest request;
        request.url = QUrl(address);
        request.timeoutMs = kReadTimeoutMs;
        const HttpReply reply = FWindow.Http().Head(request);
        if (!reply.ok) {
            fault = reply.error;
            return std::nullopt;
        }
        if (!reply.contentLength || *reply.contentLength < 0) {
            fault = QStringLiteral("The server gives no size for %1.").arg(address);
            return std::nullopt;
        }
        total += *reply.contentLength;
    }
    return total;
}

// Every failure here leaves as a std::runtime_error carrying ServerFailureText. A current program
// only shows the already-current dialog.
void OnlineUpdate::Update1Click()
{
    HttpClient& http = FWindow.Http();
    const CloseOnExit closing{http};
    if (const QString fault = FetchRemoteVersions(UpdateProduct::Software); !fault.isEmpty())
        throw std::runtime_error(ServerFailureText(fault).toStdString());
    const QString caption = QStringLiteral("UpdateTitle");
    if (!IsNewer(FVersions, UpdateProduct::Software)) {
        ShowAlreadyCurrent(false, caption, QStringLiteral("UpdateAlready"));
        return;
    }
    QString fault;
    const std::optional<QString> readme = FetchReadme(fault);
    if (!readme)
        throw std::runtime_error(ServerFailureText(fault).toStdString());
    std::unique_ptr<TfrmUpdate> dialog = MakeDialog(false, caption, QStringLiteral("UpdateNew"));
    dialog->SetDetail(*readme);
    const std::optional<qint64> size = DownloadSize(fault);
    if (!size)
        throw std::runtime_error(ServerFailureText(fault).toStdString());
    // QProgressBar takes an int, so the total is capped: a 3,000,000,000-byte download gives a
    // maximum of 2,147,483,647.
    dialog->ProgressBar1()->setMaximum(static_cast<int>(std::min<qint64>(*size, INT32_MAX)));
    dialog->FUrlList = FVersions.FDownloadUrl;
    FWindow.GetDialogs().ExecModal(*dialog);
    // The flag is read before reset destroys the dialog.
    const bool launched = dialog->FSetupLaunched;
    dialog.reset();
    // The new program takes over; this one ends without a restart.
    if (launched)
        FWindow.Window().close();
}

// Unlike the program check, a failed fetch, readme or size query does not stop this check. They
// leave an empty detail or a disabled install button, and only exceptions reach the catch below,
// which shows the network message in mode 0.
void OnlineUpdate::DBUpdateClick()
{
    HttpClient& http = FWindow.Http();
    const CloseOnExit closing{http};
    try {
        // A failed fetch compares against what the last check found.
        const QString fetchFault = FetchRemoteVersions(UpdateProduct::Database);
        if (!fetchFault.isEmpty())
            qCInfo(lcFirmware) << "the database check goes on without the server's version file:" << fetchFault;
        const QString caption = QStringLiteral("DBUpdateTitle");
        if (!IsNewer(FVersions, UpdateProduct::Database)) {
            // Without the server's file nothing says the database is
            // current: the user hears that the server could not be reached,
            // in the words of the program check.
            if (!fetchFault.isEmpty())
                FWindow.ShowInfo(ServerFailureText(fetchFault), 2);
            else
                ShowAlreadyCurrent(true, caption, QStringLiteral("DBUpdateAlready"));
            return;
        }
        QString fault;
        const QString readme = FetchReadme(fault).value_or(QString());
        std::unique_ptr<TfrmUpdate> dialog = MakeDialog(true, caption, QStringLiteral("DBUpdateNew"));
        FUpdateForm = dialog.get();
        dialog->SetDetail(readme);
        if (const std::optional<qint64> size = DownloadSize(fault))
            dialog->ProgressBar1()->setMaximum(static_cast<int>(std::min<qint64>(*size, INT32_MAX)));
        else
            dialog->btnInstall()->setEnabled(false);
        dialog->FUrlList = FVersions.FDownloadUrl;
        FWindow.GetDialogs().ExecModal(*dialog);

        // All outcome fields are read while the dialog still exists.
        const bool done = dialog->FDatabaseDone;
        const int32_t result = dialog->FUpdateResult;
        const bool pressed = dialog->FInstallPressed;
        const bool failed = dialog->FInstallFailed;
        // A press of install reloads the language and pages and reconnects whether or not the
        // install succeeded.
        if (pressed)
            ReloadAfterInstall();
        dialog.reset();
        // An installation that finished triggers the restart. An installation that did not finish,
        // or a failed install, shows the failure text. Anything else, such as a cancel, shows
        // nothing.
        if (result == TfrmUpdate::kDatabaseInstalled && done) {
            FWindow.ShowInfo(FWindow.LangText(QStringLiteral("upgrade_succ"), QString::fromUtf8("升级成功")), 2);
            // The program entry starts the program again once the window
            // has written "lang.ini" back.
            RestartRequested = true;
            FWindow.Window().close();
        } else if (result == TfrmUpdate::kDatabaseInstalled || failed) {
            FWindow.ShowInfo(
                FWindow.LangText(QStringLiteral("Upgrade_fail"), QString::fromUtf8("升级失败,请重新升级!")), 2);
        }
    } catch (const std::exception& e) {
        qCWarning(lcFirmware) << "the database check failed:" << e.what();
        FWindow.ShowInfo(FWindow.LangText(QStringLiteral("network_connect_fail"), QStringLiteral("network_connect_fail")),
                         0);
    }
}

// The language is loaded first, then the definitions and pages are rebuilt, and the connection is
// made last.
void OnlineUpdate::ReloadAfterInstall()
{
    FWindow.LoadLanguage();
    FWindow.Pages().LoadDefinitions(QString());
    FWindow.Pages().BuildParameterPages();
    FWindow.Settings().btnConnectClick();
}

QString OnlineUpdate::ServerFailureText(const QString& fault) const
{
    // The localized network heading, then a newline, then the client's own fault text.
    return FWindow.LangText(QStringLiteral("network_connect_fail"), QStringLiteral("network_connect_fail")) +
           QLatin1Char('\n') + fault;
}

TfrmUpdate* OnlineUpdate::UpdateForm() const
{
    return FUpdateForm;
}

void OnlineUpdate::EnableInstallButton()
{
    // Does nothing when no database dialog has been recorded.
    if (FUpdateForm)
        FUpdateForm->btnInstall()->setEnabled(true);
}
