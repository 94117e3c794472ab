/*
 * Covers the window's life from creation to exit. config.dat is read at the first activation and
 * again at later ones while it could not be applied. A failed device-notification setup is
 * reported once and startup continues. Destroying the window writes lang.ini, leaving unrelated
 * lines in place, stripping byte-order marks, and leaving the file alone when writing is refused
 * or the load failed. Restart launches only after that write, and only the newest definitions load
 * is applied.
 */
#include "shell_fixture.h"
#include "user_actions.h"

#include "core/ini_document.h"
#include "app/ui/program_entry.h"
#include "widgets/shell_widgets.h"
#include "support/refused_writes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

// Base64 of {"Data":[{"x":1}]}: an element without "on-off".
const char* const kConfigNoOnOff = "eyJEYXRhIjpbeyJ4IjoxfV19";

class ShellLifeCycleTest : public ShellTest {
protected:
    // An action's isVisible is its own flag. Widgets are checked with isHidden instead, because
    // the test window is never shown and QWidget::isVisible would be false for every one of them.
    bool MenuShown(const char* name) { return window->MenuItem(QString::fromLatin1(name))->isVisible(); }
    bool WidgetShown(const char* name) { return !window->Control<QWidget>(QString::fromLatin1(name))->isHidden(); }
};

// With no config.dat, the speed controller and LCD card items are shown, while the motor checker,
// all five relay boxes and the colour and rotation controls stay hidden.
TEST_F(ShellLifeCycleTest, WithoutConfigTheDefaultDeviceMenuStands)
{
    TfrmInterface& w = MakeWindow();
    w.FormActivate();
    EXPECT_FALSE(w.State().FConfigPending);
    EXPECT_TRUE(MenuShown("ESCSpeedController1"));
    EXPECT_TRUE(MenuShown("LCDProgramCard1"));
    EXPECT_FALSE(MenuShown("MotorChecker1"));
    EXPECT_TRUE(w.Control<QMenu>(QStringLiteral("Version1"))->menuAction()->isVisible());
    for (const char* box : {"RELAYBOX1", "RELAYBOX2", "RELAYBOX3", "RELAYBOX4", "RELAYBOX5"})
        EXPECT_FALSE(MenuShown(box)) << box;
    for (const char* widget : {"lbColor", "cbRed", "cbGreen", "cbBlue", "lbRotation", "rbCW", "rbCCW"})
        EXPECT_FALSE(WidgetShown(widget)) << widget;
}

// FConfigPending stays set from creation until an activation has applied the file.
TEST_F(ShellLifeCycleTest, ConfigFileSwitchesTakeEffectAtTheFirstActivation)
{
    WriteFile(QStringLiteral("config.dat"), kConfigSomeOn);
    TfrmInterface& w = MakeWindow();
    // Created: the file is not read before the window is activated.
    EXPECT_FALSE(MenuShown("MotorChecker1"));
    EXPECT_TRUE(w.State().FConfigPending);

    w.FormActivate();
    EXPECT_FALSE(w.State().FConfigPending);
    EXPECT_TRUE(MenuShown("MotorChecker1"));
    EXPECT_TRUE(MenuShown("RELAYBOX1")); // "button" holds the letters "on"
    EXPECT_FALSE(MenuShown("RELAYBOX2"));
    for (const char* widget : {"lbColor", "cbRed", "cbGreen", "cbBlue"})
        EXPECT_TRUE(WidgetShown(widget)) << widget;
    for (const char* widget : {"lbRotation", "rbCW", "rbCCW"})
        EXPECT_FALSE(WidgetShown(widget)) << widget; // "OFF" in capitals
}

// An element with no on-off switch leaves the file pending and every feature at its default. The
// next activation reads the file again, which applies once it is valid.
TEST_F(ShellLifeCycleTest, BrokenConfigKeepsTheDefaultsAndIsReadAgainAtTheNextActivation)
{
    WriteFile(QStringLiteral("config.dat"), kConfigNoOnOff);
    TfrmInterface& w = MakeWindow();
    w.FormActivate();
    EXPECT_TRUE(w.State().FConfigPending);
    EXPECT_EQ(w.State().FFeatureVisible, AppState::kFeatureDefaults);
    EXPECT_FALSE(MenuShown("MotorChecker1"));

    WriteFile(QStringLiteral("config.dat"), kConfigSomeOn);
    w.FormActivate();
    EXPECT_FALSE(w.State().FConfigPending);
    EXPECT_TRUE(MenuShown("MotorChecker1"));
}

// The factory hands over a notifier whose setup writes an error and returns no event source. The
// failure becomes one error dialog, and both registration flags are still set, which is what stops
// later activations from retrying and reporting it again.
TEST_F(ShellLifeCycleTest, FailedNotificationSetUpIsReportedAndStartUpGoesOn)
{
    WriteFile(QStringLiteral("config.dat"), kConfigSomeOn);
    ShellOptions options;
    options.programFolder = dir.path();
    options.waiter = waiter;
    options.dialogs = dialogs;
    // With the timer not started, nothing ticks on its own during the test.
    options.startTimer = false;
    options.notifierFactory = [] {
        return std::make_unique<DeviceNotifier>([](QString* error) {
            *error = QStringLiteral("no monitor");
            return std::unique_ptr<DeviceEventSource>();
        });
    };
    window = std::make_unique<TfrmInterface>(std::move(options));
    window->FormActivate();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].first, QStringLiteral("错误"));
    EXPECT_EQ(dialogs->messages[0].second, QStringLiteral("注册USB设备通知失败"));
    EXPECT_TRUE(window->FNotifyRegistered);
    EXPECT_TRUE(window->FHidListCreated);
    EXPECT_TRUE(MenuShown("MotorChecker1")); // "config.dat" was applied all the same

    window->FormActivate(); // the activations after the first do not register again
    EXPECT_EQ(dialogs->messages.size(), 1u);
}

// At destruction the leading byte-order mark is dropped and unrelated lines and sections are kept.
// lang is written as 0 after English was chosen, and every cacl key is written from its field.
// cacl16 has no key in the file yet is saved with the value its box holds.
TEST_F(ShellLifeCycleTest, ExitWritesLanguageAndCalculatorFieldsAndKeepsOtherLines)
{
    WriteFile(QStringLiteral("lang.ini"),
              "\xEF\xBB\xBF; settings\n[common]\nlang=1\ncacl9=2.9V\nengTitle=My Title\n\n[MODEL A]\nname=A\ndemo=1\n");
    TfrmInterface& w = MakeWindow();
    EXPECT_EQ(w.Control<QComboBox>(QStringLiteral("calcTextBox9"))->currentText(), QStringLiteral("2.9V"));
    w.Control<QLineEdit>(QStringLiteral("calcTextBox1"))->setText(QStringLiteral("2500"));
    w.Control<CaptionedBox>(QStringLiteral("calcTextBox17"))->SetText(QStringLiteral("80.0%"));
    ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("English1"))));
    // Destroying the window is what triggers the save.
    window.reset();

    const QByteArray saved = ReadFile(QStringLiteral("lang.ini"));
    EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(saved.contains("engTitle=My Title"));
    EXPECT_TRUE(saved.contains("[MODEL A]\nname=A\ndemo=1"));
    const IniDocument ini = IniDocument::FromText(QString::fromUtf8(saved));
    EXPECT_EQ(ini.ReadString("common", "lang", ""), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString("common", "cacl1", ""), QStringLiteral("2500"));
    EXPECT_EQ(ini.ReadString("common", "cacl9", ""), QStringLiteral("2.9V"));
    EXPECT_EQ(ini.ReadString("common", "cacl17", ""), QStringLiteral("80.0%")); // the edit part, not the caption
    EXPECT_EQ(ini.ReadString("common", "cacl16", ""), QStringLiteral("Governor_High"));

    // The next start shows the fields as they were left.
    TfrmInterface& again = MakeWindow();
    EXPECT_EQ(again.Control<QLineEdit>(QStringLiteral("calcTextBox1"))->text(), QStringLiteral("2500"));
    EXPECT_TRUE(again.IsChecked(QStringLiteral("English1")));
}

// A file another tool marked twice: its texts are read at start, and the
// language chosen is the one the next start finds.
TEST_F(ShellLifeCycleTest, ALanguageFileWithTwoByteOrderMarksKeepsTheChoiceMadeBeforeExit)
{
    // Both marks are removed on the save, so the file begins directly with [common]. The section
    // is not duplicated because the marks were treated as part of its header.
    WriteFile(QStringLiteral("lang.ini"), "\xEF\xBB\xBF\xEF\xBB\xBF[common]\nlang=0\nengTitle=Marked\n");
    TfrmInterface& w = MakeWindow();
    EXPECT_TRUE(w.IsChecked(QStringLiteral("English1")));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Marked ")));
    ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("Chinese1"))));
    window.reset();

    const QByteArray saved = ReadFile(QStringLiteral("lang.ini"));
    EXPECT_TRUE(saved.startsWith("[common]\nlang=1\n")) << saved.toStdString();
    EXPECT_EQ(saved.count("[common]"), 1);
    TfrmInterface& again = MakeWindow();
    EXPECT_TRUE(again.IsChecked(QStringLiteral("Chinese1")));
}

// FormDestroy switches from governor page 11 back to page 1 before it writes anything.
TEST_F(ShellLifeCycleTest, ExitFromTheGovernorPageShowsTheFirstPageBeforeSaving)
{
    // A governor model of three pages, chosen as a demo; its third entry
    // shows the governor page.
    WriteLangIni(QStringLiteral("[common]\nlang=0\n") + ModelSection("Quorvane_V4", 3));
    TfrmInterface& w = MakeWindow();
    ASSERT_TRUE(user::Choose(ModelEntry(QStringLiteral("Quorvane_V4"))));
    ASSERT_TRUE(user::Click(w.ListBoxItem(4)));
    ASSERT_FALSE(w.Page(11)->isHidden());
    w.FormDestroy();
    EXPECT_TRUE(w.Page(11)->isHidden());
    EXPECT_FALSE(w.Page(1)->isHidden());
}

// CRLF line ends, a remark and a pending language change make any rewrite visible. While
// RefusedWrites lives the folder takes no writes, so the file must stay byte for byte as it was.
TEST_F(ShellLifeCycleTest, RefusedWriteAtExitLosesNothing)
{
    const QByteArray original = "[common]\r\nlang=1\r\ncacl1=1999\r\n; a remark\r\n";
    WriteFile(QStringLiteral("lang.ini"), original);
    TfrmInterface& w = MakeWindow();
    w.MenuItem(QStringLiteral("English1"))->trigger();
    {
        // The folder takes no byte, whoever runs the program.
        const support::RefusedWrites refused;
        window.reset(); // must neither crash nor damage the file
    }
    EXPECT_EQ(ReadFile(QStringLiteral("lang.ini")), original);
}

// Each round reuses the same folder and lang.ini. It builds a fresh window, changes the language
// so a save would have something to write, destroys the window and compares bytes.
TEST_F(ShellLifeCycleTest, UnreadableLanguageFileIsNeverOverwritten)
{
    // Not UTF-8: the load fails, so the exit must not replace the file with
    // what little could be read of it.
    const QByteArray originals[] = {
        "[common]\nlang=1\nengTitle=\xFF\xFE broken\n",
        "[common]\nlang=1\nengTitle=cut inside a character \xE4\xB8", // a save would drop the cut bytes
    };
    for (const QByteArray& original : originals) {
        WriteFile(QStringLiteral("lang.ini"), original);
        ASSERT_TRUE(user::Choose(MakeWindow().MenuItem(QStringLiteral("English1"))));
        window.reset();
        EXPECT_EQ(ReadFile(QStringLiteral("lang.ini")), original);
    }
}

// RestartRequested makes RunProgram call the launcher after its event loop ends. The launcher
// records the path and the file as they are at that moment, so finding lang=0 proves the save came
// first. It then resets RestartRequested so later tests do not restart.
TEST_F(ShellLifeCycleTest, RestartStartsOnlyAfterTheLanguageFileIsWritten)
{
    WriteLangIni(QStringLiteral("[common]\nlang=1\n"));
    ShellOptions options;
    options.programFolder = dir.path();
    options.waiter = waiter;
    options.dialogs = dialogs;
    options.startTimer = false;
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    QStringList launched;
    QByteArray fileAtLaunch;
    RestartRequested = true;
    // Runs inside the event loop that RunProgram starts. A failed ASSERT here only returns from
    // this lambda.
    QTimer::singleShot(0, qApp, [] {
        TfrmInterface* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmInterface*>(top))
                window = found;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(user::Choose(window->MenuItem(QStringLiteral("English1"))));
        window->close();
        QCoreApplication::quit();
    });
    const int rc = RunProgram(*qApp, std::move(options), [&](const QString& program) {
        launched << program;
        fileAtLaunch = ReadFile(QStringLiteral("lang.ini"));
        return true;
    });
    RestartRequested = false;
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0], QCoreApplication::applicationFilePath());
    EXPECT_TRUE(fileAtLaunch.contains("lang=0"));
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmInterface*>(top), nullptr);
}

// Two loads are started back to back for different sections. Right after a start
// FDefinitionsLoaded is false, and the wait returns BETA's tab=4 and item=5.
TEST_F(ShellLifeCycleTest, DefinitionLoadAppliesOnlyTheNewestResult)
{
    WriteLangIni(QStringLiteral("[common]\nlang=1\n[ALPHA]\ntab=2\nitem=3\n[BETA]\ntab=4\nitem=5\n"));
    TfrmInterface& w = MakeWindow();
    w.State().FController = "ALPHA";
    w.Pages().StartDefinitionsLoad();
    EXPECT_FALSE(w.State().FDefinitionsLoaded);
    w.State().FController = "BETA";
    w.Pages().StartDefinitionsLoad();
    ASSERT_TRUE(w.Pages().WaitForDefinitions());
    EXPECT_EQ(w.State().FModel.tabcount, 4);
    EXPECT_EQ(w.State().FModel.itemcount, 5);
    // The older load has ended too and changed nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.State().FModel.tabcount, 4);
    EXPECT_TRUE(w.State().FDefinitionsLoaded);
}

} // namespace
