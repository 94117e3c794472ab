// The program and database update checks against a web server on this
// machine, driven from the Help menu and the download dialog as a user
// drives them.
#include "app/ui/program_entry.h"
#include "core/control_names.h"
#include "firmware/ui/online_update.h"
#include "firmware/ui/tfrm_update.h"
#include "support/zip_builder.h"
#include "ui/web_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>

namespace {

using support::HttpRoute;
using support::ZipEntry;

// The English texts of the update checks in "lang.ini".
const QString kTexts = QStringLiteral(
    "lang=0\nengUpdateTitle=Update\nengDBUpdateTitle=Database update\nengUpdateNew=Newer program\n"
    "engDBUpdateNew=Newer database\nengUpdateAlready=Program current\nengDBUpdateAlready=Database current\n"
    "engUpdateInstall=Download\nengUpdateCancel=Cancel\nengupgrade_succ=Installed\nengUpgrade_fail=Not installed\n"
    "engnetwork_connect_fail=No server\n");

// Builds one version entry as XML. A negative code leaves VersionCode out, for files without
// codes. readmeEn fills both ReadmeCn and ReadmeEn, and an empty url gives an empty Url element.
// For example, Entry("Database", 200, "2014-03-20") gives a Database element holding VersionCode
// 200 and Version 2014-03-20, followed by empty ReadmeCn, ReadmeEn and Url elements.
QByteArray Entry(const char* name, int code, const QString& version, const QString& url = {},
                 const QString& readmeEn = {})
{
    QByteArray xml = QByteArray("<") + name + ">";
    if (code >= 0)
        xml += "<VersionCode>" + QByteArray::number(code) + "</VersionCode>";
    xml += "<Version>" + version.toUtf8() + "</Version><ReadmeCn>" + readmeEn.toUtf8() + "</ReadmeCn><ReadmeEn>" +
           readmeEn.toUtf8() + "</ReadmeEn><Url>" + url.toUtf8() + "</Url></" + name + ">";
    return xml;
}

QByteArray VersionFile(const QByteArray& software, const QByteArray& database)
{
    // Either argument may be empty, which leaves that entry out of the file.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<versions>" + software + database + "</versions>";
}

// Each test opens the shell window against a local web server. The program folder starts with the
// installed version file and an old database.
class OnlineUpdateTest : public WebShellTest {
protected:
    // The server path from which both checks fetch the version file; each test routes it to
    // whatever its case needs.
    static constexpr const char* kVersionPath = "/software/version_control.xml";

    OnlineUpdateTest()
    {
        // The installed versions: codes 100 and 200.
        WriteFile(QStringLiteral("version_control.xml"),
                  VersionFile(Entry("Software", 100, QStringLiteral("1.0.0")),
                              Entry("Database", 200, QStringLiteral("2014-03-20"))));
        // Lets a test tell whether an install replaced the database.
        WriteFile(QStringLiteral("models_settings.db3"), "old database");
    }
    // RestartRequested outlives the test, so it is cleared here to keep one test's restart from
    // showing up in the next.
    ~OnlineUpdateTest() override { RestartRequested = false; }

    QString Address(const char* path) const { return web.server.Url(QString::fromLatin1(path)).toString(); }
    // The server names a database of code `code` at `urls`, the program as installed.
    void ServeDatabase(int code, const QString& urls)
    {
        // The software entry stays at the installed code 100, so only the database can be newer;
        // its readme is the text routed just below.
        web.server.Route(QString::fromLatin1(kVersionPath),
                         {200, VersionFile(Entry("Software", 100, QStringLiteral("1.0.0")),
                                           Entry("Database", code, QStringLiteral("2015-01-01"), urls,
                                                 Address("/db/readme.txt")))});
        web.server.Route(QStringLiteral("/db/readme.txt"), {200, "New models."});
    }
    void ServeArchive(const char* path, const QByteArray& zip, HttpRoute::Send send = HttpRoute::Send::Whole)
    {
        // send picks how the server delivers the body, for example without a length or stalling
        // partway.
        web.server.Route(QString::fromLatin1(path), {200, zip, send});
    }
    // Chooses the database check; `answer` runs while its dialog is up.
    TfrmUpdate* ChooseDatabaseCheck(const std::function<void(TfrmUpdate&)>& answer)
    {
        TfrmUpdate* shown = nullptr;
        // Only a TfrmUpdate counts as shown. Any other modal dialog leaves shown null and answer
        // unrun.
        scripted->onModal = [&](QDialog& dialog) {
            shown = dynamic_cast<TfrmUpdate*>(&dialog);
            if (shown && answer)
                answer(*shown);
        };
        EXPECT_TRUE(Choose(Names::DBUpdate));
        return shown; // gone by now: only for telling whether it was shown
    }
    // An ASSERT inside a helper ends only the helper; the calling test goes on.
    static void PressInstall(TfrmUpdate& dialog) { ASSERT_TRUE(user::Press(dialog.btnInstall())); }
    // Reads a file from the program folder, including relative paths such as "help/models.htm".
    QByteArray ProgramFile(const char* name) const { return ReadFile(QString::fromLatin1(name)); }
};

TEST_F(OnlineUpdateTest, StartReadsTheInstalledDatabaseVersion)
{
    TfrmInterface& w = OpenWindow(kTexts);
    // The window reads the installed database version at start, before any check runs.
    EXPECT_EQ(w.State().FLocalDatabaseVersion, QStringLiteral("2014-03-20"));
    // FVersionCodes is set because the installed file carries VersionCode elements; the software
    // code 100 is kept for comparing.
    EXPECT_TRUE(w.Updates().Versions().FVersionCodes);
    EXPECT_EQ(w.Updates().Versions().FLocalSoftwareCode, 100);
}

TEST_F(OnlineUpdateTest, ANewerProgramIsDownloadedHandedToTheDesktopAndTheProgramEnds)
{
    // The bar's maximum and its final value must both equal this size.
    const QByteArray setup(40000, 'S');
    web.server.Route(QString::fromLatin1(kVersionPath),
                     {200, VersionFile(Entry("Software", 101, QStringLiteral("1.0.1"), Address("/sw/setup.exe"),
                                             Address("/sw/readme.txt")),
                                       Entry("Database", 200, QStringLiteral("2014-03-20")))});
    web.server.Route(QStringLiteral("/sw/readme.txt"), {200, "Line one\nLine two"});
    web.server.Route(QStringLiteral("/sw/setup.exe"), {200, setup});
    TfrmInterface& w = OpenWindow(kTexts);
    scripted->onModal = [&](QDialog& shown) {
        auto* dialog = dynamic_cast<TfrmUpdate*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Update"));
        EXPECT_EQ(dialog->Label1()->text(), QStringLiteral("Newer program"));
        EXPECT_EQ(dialog->mmoDetail()->toPlainText(), QStringLiteral("Line one\nLine two"));
        // The maximum is known before Install is pressed, from the size the server reports.
        EXPECT_EQ(dialog->ProgressBar1()->maximum(), setup.size());
        EXPECT_EQ(dialog->btnInstall()->text(), QStringLiteral("Download"));
        PressInstall(*dialog);
        // Press returns only after the download has finished, so the bar stands at the full size.
        EXPECT_EQ(dialog->ProgressBar1()->value(), setup.size());
    };
    ASSERT_TRUE(Choose(Names::Update1));
    EXPECT_TRUE(dialogs->errors.empty());
    // The download is saved in the program folder under its own name with a leading underscore.
    EXPECT_EQ(ProgramFile("_setup.exe"), setup);
    ASSERT_EQ(web.opener->opened.size(), 1u);
    // It is handed to the desktop exactly once, as a local file URL.
    EXPECT_EQ(web.opener->opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("_setup.exe"))));
    EXPECT_TRUE(w.IsClosing()) << "the new program takes over";
    // Unlike the database update, the program update closes the window without asking for a
    // restart.
    EXPECT_FALSE(RestartRequested);
}

TEST_F(OnlineUpdateTest, ADownloadThatIsNoSetupProgramIsKeptUnderItsOwnNameAndNotOpened)
{
    web.server.Route(QString::fromLatin1(kVersionPath),
                     {200, VersionFile(Entry("Software", 101, QStringLiteral("1.0.1"), Address("/sw/notes.pdf"),
                                             Address("/sw/readme.txt")),
                                       Entry("Database", 200, QStringLiteral("2014-03-20")))});
    web.server.Route(QStringLiteral("/sw/readme.txt"), {200, "r"});
    web.server.Route(QStringLiteral("/sw/notes.pdf"), {200, "pdf"});
    TfrmInterface& w = OpenWindow(kTexts);
    scripted->onModal = [](QDialog& shown) { PressInstall(dynamic_cast<TfrmUpdate&>(shown)); };
    ASSERT_TRUE(Choose(Names::Update1));
    // A file that is not a setup program is saved as _notes.pdf and left unopened, yet the window
    // still closes.
    EXPECT_EQ(ProgramFile("_notes.pdf"), QByteArray("pdf"));
    EXPECT_TRUE(web.opener->opened.empty());
    EXPECT_TRUE(w.IsClosing());
}

TEST_F(OnlineUpdateTest, ACurrentProgramGetsTheAlreadyCurrentDialogWithoutInstall)
{
    // By text "1.0.10" sorts before "1.0.9": without codes not newer.
    WriteFile(QStringLiteral("version_control.xml"),
              VersionFile(Entry("Software", -1, QStringLiteral("1.0.9")), Entry("Database", -1, QStringLiteral("a"))));
    // The server's 110 is ignored because the installed file has no code. Compared as text,
    // "1.0.10" is not newer than "1.0.9".
    web.server.Route(QString::fromLatin1(kVersionPath),
                     {200, VersionFile(Entry("Software", 110, QStringLiteral("1.0.10"), Address("/sw/setup.exe")),
                                       Entry("Database", 1, QStringLiteral("a")))});
    TfrmInterface& w = OpenWindow(kTexts);
    bool shown = false;
    scripted->onModal = [&](QDialog& dialog) {
        auto& update = dynamic_cast<TfrmUpdate&>(dialog);
        shown = true;
        EXPECT_EQ(update.Label1()->text(), QStringLiteral("Program current"));
        // The current-version dialog keeps Install hidden and the detail memo empty, since no
        // readme is fetched.
        EXPECT_FALSE(update.btnInstall()->isVisibleTo(&update));
        EXPECT_TRUE(update.mmoDetail()->toPlainText().isEmpty());
    };
    ASSERT_TRUE(Choose(Names::Update1));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w.IsClosing());
    // Only the version file is requested: no readme and no download.
    EXPECT_EQ(web.server.Requests(), QStringList{QStringLiteral("GET ") + QString::fromLatin1(kVersionPath)});
}

TEST_F(OnlineUpdateTest, AProgramCheckThatFailsGoesToTheErrorBoxAndChangesNothing)
{
    struct Case {
        const char* name;
        HttpRoute version;
    };
    // Each case breaks the version file in a different way. Every one must end in the error box,
    // with no dialog, no change to the folder and the window still open.
    const Case cases[] = {
        {"no version file", {404, "missing"}},
        {"server silent", {200, "<x/>", HttpRoute::Send::Stall}},
        {"version file cut short", {200, VersionFile(Entry("Software", 101, "1"), ""), HttpRoute::Send::CloseEarly}},
        {"redirected", {302, "", HttpRoute::Send::Whole, "/elsewhere.xml"}},
        {"not XML", {200, "Software=1.0.1"}},
        {"no Software entry", {200, VersionFile("", Entry("Database", 300, "x"))}},
        {"no Url", {200, VersionFile("<Software><VersionCode>101</VersionCode><Version>1</Version>"
                                     "<ReadmeEn>r</ReadmeEn></Software>",
                                     "")}},
    };
    // The redirect's target holds a valid newer program, so the error expected for the redirected
    // case shows that the check does not follow the redirect.
    web.server.Route(QStringLiteral("/elsewhere.xml"),
                     {200, VersionFile(Entry("Software", 101, "1", Address("/sw/setup.exe")), "")});
    OpenWindow(kTexts);
    // The snapshot is taken after the window opens, so only changes made by the checks count.
    const auto before = FolderContents(dir.path());
    for (const Case& c : cases) {
        web.server.Route(QString::fromLatin1(kVersionPath), c.version);
        // Recorded errors and modals are cleared for each case, so each case is counted on its
        // own.
        dialogs->errors.clear();
        dialogs->modal.clear();
        ASSERT_TRUE(Choose(Names::Update1)) << c.name;
        ASSERT_EQ(dialogs->errors.size(), 1u) << c.name;
        // The failure text is the no-server message from lang.ini, followed by a newline and
        // whatever comes after it.
        EXPECT_TRUE(dialogs->errors[0].startsWith(QStringLiteral("No server\n"))) << c.name;
        EXPECT_TRUE(dialogs->modal.empty()) << c.name;
        EXPECT_EQ(FolderContents(dir.path()), before) << c.name;
        EXPECT_FALSE(window->IsClosing()) << c.name;
    }
}

TEST_F(OnlineUpdateTest, ANewerDatabaseIsInstalledAndTheProgramRestarts)
{
    // The archive carries the database, a new version file and a file in a subfolder, which the
    // install must create.
    const QByteArray zip = support::BuildZip({{"models_settings.db3", "new database"},
                                              {"version_control.xml", "<new/>"},
                                              {"help/models.htm", "<p>models</p>"}});
    // Code 201 is newer than the installed 200.
    ServeDatabase(201, Address("/db/models.zip"));
    ServeArchive("/db/models.zip", zip);
    TfrmInterface& w = OpenWindow(kTexts);
    int bar = -1;
    // A non-null result shows that the update dialog was shown.
    ASSERT_NE(ChooseDatabaseCheck([&](TfrmUpdate& dialog) {
                  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database update"));
                  EXPECT_EQ(dialog.Label1()->text(), QStringLiteral("Newer database"));
                  EXPECT_EQ(dialog.mmoDetail()->toPlainText(), QStringLiteral("New models."));
                  // While the dialog is up, the window's update object points to it; after the
                  // install that pointer is null again.
                  EXPECT_EQ(w.Updates().UpdateForm(), &dialog);
                  PressInstall(dialog);
                  bar = dialog.ProgressBar1()->value();
              }),
              nullptr);
    // The bar ends at the archive's full size.
    EXPECT_EQ(bar, zip.size());
    EXPECT_EQ(ProgramFile("models_settings.db3"), QByteArray("new database"));
    EXPECT_EQ(ProgramFile("version_control.xml"), QByteArray("<new/>"));
    EXPECT_EQ(ProgramFile("help/models.htm"), QByteArray("<p>models</p>"));
    // No file or folder whose name begins with _db remains, hidden ones included.
    for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(QLatin1String("_db"))) << name.toStdString() << ": nothing of the install stays";
    // Exactly one message appears: the installed text from lang.ini.
    EXPECT_EQ(scripted->infos, std::vector<QString>{QStringLiteral("Installed")});
    EXPECT_TRUE(RestartRequested);
    EXPECT_TRUE(w.IsClosing());
    EXPECT_EQ(w.Updates().UpdateForm(), nullptr);
}

TEST_F(OnlineUpdateTest, TheRestartStartsOnlyAfterTheLanguageFileIsWrittenBack)
{
    ServeDatabase(201, Address("/db/models.zip"));
    ServeArchive("/db/models.zip", support::BuildZip({{"models_settings.db3", "new database"}}));
    // Writing the whole lang.ini under [common] lets RunProgram start the window with these texts
    // and this server.
    WriteLangIni(QStringLiteral("[common]\n") + kTexts + web.ServerSetting());
    ShellOptions options = web.Options(dir.path(), waiter, dialogs, backend);
    // Posted with zero delay, this runs once RunProgram's event loop has started and the window
    // exists. The window is then found among the top-level widgets.
    QTimer::singleShot(0, qApp, [this] {
        TfrmInterface* running = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmInterface*>(top))
                running = found;
        ASSERT_NE(running, nullptr);
        ShowHelpMenu(*running);
        scripted->onModal = [](QDialog& shown) { PressInstall(dynamic_cast<TfrmUpdate&>(shown)); };
        EXPECT_TRUE(user::Choose(running->MenuItem(QString::fromLatin1(Names::DBUpdate))));
        // The install hides the window; quitting afterwards lets RunProgram return.
        EXPECT_FALSE(running->isVisible()) << "the update closed the window";
        QCoreApplication::quit();
    });
    QStringList launched;
    QByteArray langAtLaunch, databaseAtLaunch;
    // RunProgram calls this with the program to start. It records the name and what lang.ini and
    // the database hold at that moment, then returns true.
    RunProgram(*qApp, std::move(options), [&](const QString& program) {
        launched << program;
        langAtLaunch = ReadFile(QStringLiteral("lang.ini"));
        databaseAtLaunch = ProgramFile("models_settings.db3");
        return true;
    });
    ASSERT_EQ(launched.size(), 1);
    // The restart launches this same executable.
    EXPECT_EQ(launched[0], QCoreApplication::applicationFilePath());
    // At launch, lang.ini already holds the calculator fields, so the window wrote the file back
    // before the restart began.
    EXPECT_TRUE(langAtLaunch.contains("cacl1=")) << "the calculator fields were written back before";
    // The new database is already in place when the restart begins.
    EXPECT_EQ(databaseAtLaunch, QByteArray("new database"));
}

TEST_F(OnlineUpdateTest, TwoArchivesUnpackInOrderOnOneBar)
{
    const QByteArray first = support::BuildZip({{"a.db3", "first a"}, {"b.db3", "first b"}});
    const QByteArray second = support::BuildZip({{"b.db3", "second b"}});
    // Two archive addresses are joined by '|' in a single Url element.
    ServeDatabase(201, Address("/db/one.zip") + QLatin1Char('|') + Address("/db/two.zip"));
    ServeArchive("/db/one.zip", first);
    // The second archive is sent without a length, so its size cannot be learned.
    ServeArchive("/db/two.zip", second, HttpRoute::Send::NoContentLength);
    OpenWindow(kTexts);
    // HEAD of the second gives no size: Install is off, as with any HEAD that fails.
    ChooseDatabaseCheck([](TfrmUpdate& dialog) { EXPECT_FALSE(dialog.btnInstall()->isEnabled()); });
    // With Install off, nothing is installed and no message appears.
    EXPECT_TRUE(scripted->infos.empty());

    // Served again with its length, so now both sizes are known.
    ServeArchive("/db/two.zip", second);
    int maximum = 0, bar = 0;
    ChooseDatabaseCheck([&](TfrmUpdate& dialog) {
        maximum = dialog.ProgressBar1()->maximum();
        PressInstall(dialog);
        bar = dialog.ProgressBar1()->value();
    });
    // The maximum is the sum of both archive sizes; for example, archives of 300 and 200 bytes
    // give 500.
    EXPECT_EQ(maximum, first.size() + second.size());
    EXPECT_EQ(bar, maximum) << "the second download continues where the first ended";
    EXPECT_EQ(ProgramFile("a.db3"), QByteArray("first a"));
    // b.db3 holds the second archive's content: the archives unpack in the order listed, and the
    // later one overwrites the earlier.
    EXPECT_EQ(ProgramFile("b.db3"), QByteArray("second b"));
    EXPECT_TRUE(RestartRequested);
}

TEST_F(OnlineUpdateTest, ACurrentDatabaseShowsTheUpdatePicture)
{
    // An 8 by 8 picture, named in lang.ini through updateimage.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("current.png"))));
    // Code 200 equals the installed code, so the database is current.
    ServeDatabase(200, Address("/db/models.zip"));
    TfrmInterface& w = OpenWindow(kTexts + QStringLiteral("updateimage=current.png\n"));
    bool shown = false;
    ChooseDatabaseCheck([&](TfrmUpdate& dialog) {
        shown = true;
        EXPECT_EQ(dialog.Label1()->text(), QStringLiteral("Database current"));
        EXPECT_FALSE(dialog.btnInstall()->isVisibleTo(&dialog));
        // The dialog shows the picture at its own size.
        EXPECT_EQ(dialog.Image1()->pixmap().size(), QSize(8, 8)) << "the update picture";
    });
    EXPECT_TRUE(shown);
    // No message appears and the window stays open, since nothing was installed.
    EXPECT_TRUE(scripted->infos.empty());
    EXPECT_FALSE(w.IsClosing());
}

TEST_F(OnlineUpdateTest, ADatabaseCheckWithoutTheServersFileComparesWithTheLastOne)
{
    ServeDatabase(201, Address("/db/models.zip"));
    OpenWindow(kTexts);
    // The first check reads the newer code 201, and Cancel closes the dialog without installing.
    ChooseDatabaseCheck([](TfrmUpdate& dialog) { ASSERT_TRUE(user::Press(dialog.btnCancel())); });
    // The server goes quiet; what the first check read still says "newer".
    web.server.Route(QString::fromLatin1(kVersionPath), {200, "", HttpRoute::Send::Stall});
    QString headline;
    ChooseDatabaseCheck([&](TfrmUpdate& dialog) { headline = dialog.Label1()->text(); });
    // The second check still reports a newer database, from the entries the first check kept.
    EXPECT_EQ(headline, QStringLiteral("Newer database"));
    EXPECT_TRUE(dialogs->errors.empty());
    EXPECT_TRUE(scripted->infos.empty()) << "cancel brings no message";
    EXPECT_FALSE(RestartRequested);
}

// Without the server's version file (and no earlier check that found a
// newer database) nothing says the database is current: the check says the
// server could not be reached, in the words of the program check.
TEST_F(OnlineUpdateTest, ADatabaseCheckWithoutTheServersFileNeverCallsTheDatabaseCurrent)
{
    struct Case {
        const char* name;
        HttpRoute version;
    };
    // In each case the database check gets no usable Database entry. With no earlier newer result,
    // it must report the server as unreachable rather than call the database current.
    const Case cases[] = {
        {"no version file", {404, "gone"}},
        {"server silent", {200, "<x/>", HttpRoute::Send::Stall}},
        {"not XML", {200, "Database=2015-01-01"}},
        {"no Database entry", {200, VersionFile(Entry("Software", 100, "1.0.0"), "")}},
    };
    OpenWindow(kTexts);
    const auto before = FolderContents(dir.path());
    for (const Case& c : cases) {
        web.server.Route(QString::fromLatin1(kVersionPath), c.version);
        scripted->infos.clear();
        bool updateDialog = false;
        // Records whether the update dialog appeared at all.
        scripted->onModal = [&](QDialog& shown) { updateDialog = dynamic_cast<TfrmUpdate*>(&shown) != nullptr; };
        ASSERT_TRUE(Choose(Names::DBUpdate)) << c.name;
        EXPECT_FALSE(updateDialog) << c.name << ": no already-current dialog";
        ASSERT_EQ(scripted->infos.size(), 1u) << c.name;
        // The database check reports through an information message that begins with the no-server
        // text.
        EXPECT_TRUE(scripted->infos[0].startsWith(QStringLiteral("No server\n"))) << c.name;
        // The error box stays empty, unlike with the program check.
        EXPECT_TRUE(dialogs->errors.empty()) << c.name;
        EXPECT_EQ(FolderContents(dir.path()), before) << c.name;
        EXPECT_FALSE(RestartRequested) << c.name;
    }
}

// The update server named by "lang.ini" does not listen: both checks chosen
// from the Help menu say so, in the language of the window.
TEST_F(OnlineUpdateTest, AnUnreachableServerIsToldByBothChecksInBothLanguages)
{
    quint16 port = 0;
    {
        // Listening on port 0 lets the system pick a free port. Leaving the block closes the
        // probe, so nothing listens on that port afterwards.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // The first "updateserver" of the file is the one read.
    const QString closed = QStringLiteral("updateserver=http://127.0.0.1:%1\n").arg(port);
    const QString english = QStringLiteral("The update server cannot be reached.");
    const QString chinese = QString::fromUtf8("无法连接更新服务器。");
    // The two messages go under the eng and chs prefixes; the cases expect lang=0 to pick the
    // first and lang=1 the second.
    const QString texts = QStringLiteral("engnetwork_connect_fail=%1\nchsnetwork_connect_fail=%2\n").arg(english, chinese);
    struct Case {
        const char* item;
        const char* language;
        QString says;
    };
    // Every pairing of check and language.
    const Case cases[] = {
        {Names::Update1, "lang=0\n", english},
        {Names::Update1, "lang=1\n", chinese},
        {Names::DBUpdate, "lang=0\n", english},
        {Names::DBUpdate, "lang=1\n", chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ", " + c.language);
        // A fresh window for each case reads that case's lang.ini and language.
        OpenWindow(closed + QString::fromLatin1(c.language) + texts);
        dialogs->errors.clear();
        scripted->infos.clear();
        bool updateDialog = false;
        scripted->onModal = [&](QDialog& shown) { updateDialog = dynamic_cast<TfrmUpdate*>(&shown) != nullptr; };
        ASSERT_TRUE(Choose(c.item));
        // The program check's failure goes to the error box, the database
        // check's to its message dialog and the memo.
        const std::vector<QString>& told = std::string_view(c.item) == Names::Update1 ? dialogs->errors : scripted->infos;
        ASSERT_EQ(told.size(), 1u);
        // Only the first line is compared, because the message can continue after a newline.
        EXPECT_EQ(told[0].section(QLatin1Char('\n'), 0, 0), c.says);
        // Exactly one report in total, in the box that belongs to that check.
        EXPECT_EQ(dialogs->errors.size() + scripted->infos.size(), 1u);
        EXPECT_FALSE(updateDialog);
        EXPECT_FALSE(window->IsClosing());
    }
}

TEST_F(OnlineUpdateTest, EveryFailedInstallLeavesTheProgramFolderAsItWas)
{
    const QByteArray good = support::BuildZip({{"models_settings.db3", "new database"}});
    // A single entry of 20 << 20 = 20,971,520 zero bytes.
    QByteArray bomb = support::BuildZip({{"models_settings.db3", QByteArray(20 << 20, '\0')}});
    struct Case {
        const char* name;
        QByteArray zip;
        HttpRoute::Send send = HttpRoute::Send::Whole;
        int status = 200;
    };
    // Every case must leave the folder untouched and report Not installed. The cases cover entries
    // that would land outside the folder, a symlink, damaged archives, data that is not a zip, and
    // downloads that end early, stall or are missing.
    const Case cases[] = {
        {"absolute path", support::BuildZip({{"/tmp/esc-workbench-escape.txt", "x"}})},
        {"climbs out", support::BuildZip({{"models_settings.db3", "new"}, {"../escape.txt", "x"}})},
        {"climbs out backwards", support::BuildZip({{"..\\escape.txt", "x"}})},
        {"symlink", support::BuildZip({{"models_settings.db3", "new"},
                                       {"lang.ini", "/etc/passwd", ZipEntry::Kind::Symlink}})},
        {"truncated", good.left(good.size() - 30)},
        {"bomb", bomb},
        {"CRC wrong", support::BuildZip({{"models_settings.db3", "new database", ZipEntry::Kind::File, 1u}})},
        {"not a zip", "plain text"},
        {"download closes early", good, HttpRoute::Send::CloseEarly},
        {"download stalls", good, HttpRoute::Send::StallMidway},
        {"download not found", good, HttpRoute::Send::Whole, 404},
    };
    // One version file serves all cases; only the archive's route changes from case to case.
    ServeDatabase(201, Address("/db/models.zip"));
    OpenWindow(kTexts);
    const auto before = FolderContents(dir.path());
    for (const Case& c : cases) {
        web.server.Route(QStringLiteral("/db/models.zip"), {c.status, c.zip, c.send});
        scripted->infos.clear();
        bool buttonsOff = false;
        ChooseDatabaseCheck([&](TfrmUpdate& dialog) {
            // A failed HEAD (the 404) leaves Install off until a lost device
            // brings it back.
            window->Updates().EnableInstallButton();
            ASSERT_TRUE(user::Press(dialog.btnInstall()));
            // While the failed install is being reported, both buttons are off, so the user can
            // neither retry nor cancel.
            buttonsOff = !dialog.btnInstall()->isEnabled() && !dialog.btnCancel()->isEnabled();
            // FDatabaseDone stays false after a failure.
            EXPECT_FALSE(dialog.FDatabaseDone);
            dialog.close(); // the close box is all that is left
        });
        EXPECT_TRUE(buttonsOff) << c.name;
        // Whatever the install wrote, partial files included, is gone.
        EXPECT_EQ(FolderContents(dir.path()), before) << c.name;
        // The absolute-path entry wrote nothing outside the folder either.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/esc-workbench-escape.txt"))) << c.name;
        EXPECT_EQ(scripted->infos, std::vector<QString>{QStringLiteral("Not installed")}) << c.name;
        EXPECT_FALSE(RestartRequested) << c.name;
        EXPECT_FALSE(window->IsClosing()) << c.name;
    }
}

TEST_F(OnlineUpdateTest, WhatIsNotUnpackedIsNoInstall)
{
    struct Case {
        const char* name;
        const char* urls;
    };
    // Neither case leaves anything to unpack: one is an address with an upper-case .ZIP suffix,
    // the other an empty address list.
    const Case cases[] = {
        {"upper-case .ZIP: fetched, deleted, not unpacked", "/db/MODELS.ZIP"},
        {"no address at all", ""},
    };
    OpenWindow(kTexts);
    const auto before = FolderContents(dir.path());
    for (const Case& c : cases) {
        // An empty name gives an empty address list, not the bare server address.
        const QString urls = *c.urls ? Address(c.urls) : QString();
        ServeDatabase(201, urls);
        // The archive is routed every time, so the upper-case case fetches a real archive.
        ServeArchive("/db/MODELS.ZIP", support::BuildZip({{"models_settings.db3", "new"}}));
        scripted->infos.clear();
        ChooseDatabaseCheck([](TfrmUpdate& dialog) {
            // An empty address list has no size either; a lost device would
            // enable Install again, which is what this stands for.
            dialog.btnInstall()->setEnabled(true);
            PressInstall(dialog);
        });
        // The folder is unchanged, and the only report is Not installed.
        EXPECT_EQ(FolderContents(dir.path()), before) << c.name;
        EXPECT_EQ(scripted->infos, std::vector<QString>{QStringLiteral("Not installed")}) << c.name;
        EXPECT_FALSE(RestartRequested) << c.name;
    }
}

TEST_F(OnlineUpdateTest, InstallDoesNotRunTwiceAtOnce)
{
    ServeDatabase(201, Address("/db/models.zip"));
    // The download stalls partway and never completes.
    ServeArchive("/db/models.zip", support::BuildZip({{"models_settings.db3", QByteArray(4000, 'n')}}),
                 HttpRoute::Send::StallMidway);
    TfrmInterface& w = OpenWindow(kTexts);
    ChooseDatabaseCheck([&](TfrmUpdate& dialog) {
        // While the download hangs, Install comes back (as a lost device
        // brings it back) and is pressed again.
        QTimer::singleShot(0, &dialog, [&] {
            w.Updates().EnableInstallButton();
            EXPECT_TRUE(user::Press(dialog.btnInstall()));
        });
        PressInstall(dialog);
    });
    int gets = 0;
    for (const QString& request : web.server.Requests())
        gets += request == QStringLiteral("GET /db/models.zip");
    // The second press starts no second download.
    EXPECT_EQ(gets, 1);
    // There is no restart, since the download never finishes.
    EXPECT_FALSE(RestartRequested);
}

} // namespace
