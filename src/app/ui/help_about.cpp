/*
 * Carries out the help menu's three commands through WindowServices. It opens the local help page,
 * shows the about box with texts from the language file, and opens the release history. A HEAD
 * probe of the update server decides whether the history comes from the online address or from the
 * local pages.
 */
#include "app/ui/help_about.h"

#include "app/lang_key.h"
#include "app/ui/tfrm_about.h"
#include "core/ini_document.h"
#include "core/ui/window_services.h"
#include "firmware/http_client.h"
#include "firmware/update_server.h"
#include "firmware/url_opener.h"
#include "widgets/dialogs.h"
#include "widgets/progress_dialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The whole history request, connection included, gets this long.
constexpr uint32_t kHistoryTimeoutMs = 3000;

} // namespace

HelpAbout::HelpAbout(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("HelpAbout"));
}

void HelpAbout::Help2Click()
{
    // The program folder is joined without a separator, so it has to end with one.
    const QString page = FWindow.ProgramFolder() + QStringLiteral("help/") +
                         (FWindow.IsChinese() ? QStringLiteral("help_gb.htm") : QStringLiteral("help.htm"));
    // A missing page opens nothing and shows no message.
    if (QFileInfo(page).isFile())
        FWindow.Opener().Open(QUrl::fromLocalFile(page));
}

void HelpAbout::About1Click()
{
    TfrmAbout about(FWindow.Opener(), FWindow.GetWaiter(), &FWindow.Window());
    const bool chinese = FWindow.IsChinese();
    // Only the title has a built-in fallback. The labels and buttons get empty text when the
    // language file lacks their keys.
    about.setWindowTitle(FWindow.LangText(QStringLiteral("About_title"),
                                          chinese ? QString::fromUtf8("关于") : QStringLiteral("About")));
    about.Text1()->setText(FWindow.LangText(QStringLiteral("About_label1"), QString()));
    about.Text2()->setText(FWindow.LangText(QStringLiteral("About_label2"), QString()));
    about.Text3()->setText(FWindow.LangText(QStringLiteral("About_label3"), QString()));
    about.Button1()->setText(FWindow.LangText(QStringLiteral("About_btncredits"), QString()));
    about.Button2()->setText(FWindow.LangText(QStringLiteral("About_btnok"), QString()));
    // The box is centred over the main window's frame before it runs modally.
    about.move(CentredPosition(FWindow.Window().frameGeometry(), about.frameGeometry().size()));
    FWindow.GetDialogs().ExecModal(about);
}

void HelpAbout::History1Click()
{
    const AppState& s = FWindow.State();
    const bool chinese = FWindow.IsChinese();
    HttpRequest request;
    request.url = UpdateServerUrl(s.FLangIni.get(), QStringLiteral("/article.php?id=162"));
    request.timeoutMs = kHistoryTimeoutMs;
    request.timeout = HttpRequest::Timeout::WholeRequest;
    request.followRedirects = true;
    QUrl address;
    // The HEAD request only probes whether the server answers: 3000 ms covers the whole request,
    // and redirects are followed.
    if (FWindow.Http().Head(request).ok) {
        // With no language file or no History key, the address stays empty and nothing opens, even
        // though the server answered.
        const QString online =
            s.FLangIni ? s.FLangIni->ReadString(QString::fromLatin1(kCommonSection), LangKey(chinese, QStringLiteral("History")),
                                                QString())
                       : QString();
        address = QUrl(online);
    } else {
        // When the probe fails, the local index of the chosen language is opened without checking
        // that it exists.
        address = QUrl::fromLocalFile(FWindow.ProgramFolder() + QStringLiteral("history/") +
                                      (chinese ? QStringLiteral("index_cn.html") : QStringLiteral("index_en.html")));
    }
    if (!address.isEmpty())
        FWindow.Opener().Open(address);
}
