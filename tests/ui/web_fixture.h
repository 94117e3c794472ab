#pragma once
// A main window whose update server is a web server in this process, whose
// desktop opener only remembers what it was asked to open, and whose modal
// dialogs a test answers while they are up, as a user would.
#include "firmware/http_client.h"
#include "firmware/url_opener.h"
#include "shell_fixture.h"
#include "support/http_test_server.h"
#include "support/real_turn_waiter.h"
#include "user_actions.h"
#include "widgets/info_dialog.h"

#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <functional>
#include <map>
#include <vector>

class RecordingOpener : public UrlOpener {
public:
    bool Open(const QUrl& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

// Runs the test's answer while a dialog of the program is modal; remembers
// the texts of the message dialogs.
class ScriptedDialogs : public FakeDialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        FakeDialogs::ExecModal(dialog);
        if (auto* info = dynamic_cast<TfrmInfo*>(&dialog)) {
            infos.push_back(info->Label1()->text());
            return modalResult;
        }
        if (!onModal)
            return modalResult;
        // One answer per dialog: a dialog opened from the answer gets none.
        const std::function<void(QDialog&)> answer = std::move(onModal);
        onModal = nullptr;
        answer(dialog);
        return dialog.result();
    }
    std::function<void(QDialog&)> onModal;
    std::vector<QString> infos;
};

// The server, the client that waits for it on the rig's clock, the opener.
struct WebRig {
    explicit WebRig(sim::VirtualClock& clock) : netWaiter(clock) {}

    // "lang.ini" lines that point the program at the server.
    QString ServerSetting() const { return QStringLiteral("updateserver=%1\n").arg(server.Base()); }
    // A test window's options with this server and opener.
    ShellOptions Options(const QString& folder, std::shared_ptr<Waiter> waiter, std::shared_ptr<Dialogs> dialogs,
                         std::shared_ptr<HidBackend> backend) const
    {
        ShellOptions options =
            TestShellOptions(folder, std::move(waiter), std::move(dialogs), std::move(backend));
        options.http = http;
        options.opener = opener;
        return options;
    }

    support::HttpTestServer server;
    support::RealTurnWaiter netWaiter;
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>(netWaiter);
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

// The delivered configuration hides the Help menu; an installation that
// offers it shows it, and only then can a user choose its items.
inline void ShowHelpMenu(TfrmInterface& window)
{
    window.Control<QMenu>(QStringLiteral("Help1"))->menuAction()->setVisible(true);
}

// A test window over the web rig, with the Help menu shown.
inline std::unique_ptr<TfrmInterface> MakeWebWindow(ShellOptions options)
{
    auto window = std::make_unique<TfrmInterface>(std::move(options));
    ShowHelpMenu(*window);
    return window;
}

// Every file below a folder with its bytes, but for the version file the
// update checks fetch: what "the folder is unchanged" compares.
inline std::map<QString, QByteArray> FolderContents(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name == QLatin1String("_control.tmp"))
            continue;
        QFile file(path);
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
    }
    return files;
}

class WebShellTest : public ShellTest {
protected:
    WebShellTest() { dialogs = scripted; }
    ~WebShellTest() override { window.reset(); }

    // A window over a "lang.ini" of `common` lines (plus the server's
    // address) with the Help menu shown.
    TfrmInterface& OpenWindow(const QString& common = QStringLiteral("lang=0\n"))
    {
        WriteLangIni(QStringLiteral("[common]\n") + common + web.ServerSetting());
        window = MakeWebWindow(web.Options(dir.path(), waiter, dialogs, backend));
        return *window;
    }
    ::testing::AssertionResult Choose(const char* item) const
    {
        return user::Choose(window->MenuItem(QString::fromLatin1(item)));
    }

    std::shared_ptr<ScriptedDialogs> scripted = std::make_shared<ScriptedDialogs>();
    WebRig web{clock};
};
