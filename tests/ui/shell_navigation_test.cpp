#include "shell_fixture.h"

#include "core/control_names.h"
#include "user_actions.h"

#include "widgets/shell_widgets.h"
#include "widgets/parameter_controls.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

class ShellNavigationTest : public ShellTest {
protected:
    // The numbers of the pages shown.
    std::vector<int> ShownPages() const
    {
        std::vector<int> shown;
        for (int n = 1; n <= 13; ++n)
            if (!window->Page(n)->isHidden())
                shown.push_back(n);
        return shown;
    }
    bool HelpShown() const { return !window->Control<QWidget>(QStringLiteral("Panel6"))->isHidden(); }
};

// Each entry the side bar offers, clicked, shows its page and the help
// beside it or not. The offers come from a model chosen in the supported-
// versions menu (an airplane model of six pages, a governor model) and from
// the motor checker chosen in the device menu. The interface box's device
// items choose nothing in this build; SideBar.PageOfEachTag has the pages
// of the entries in its modes.
TEST_F(ShellNavigationTest, EachOfferedEntryShowsItsPage)
{
    WriteFile(QStringLiteral("config.dat"), kConfigSomeOn); // offers the motor checker
    WriteLangIni(QStringLiteral("[common]\nlang=0\n") + ModelSection("AIRPLANE_ESC", 6) + ModelSection("Quorvane_V4_FL", 3));
    TfrmInterface& w = MakeWindow();
    w.FormActivate();
    EXPECT_EQ(ShownPages(), std::vector<int>{1}); // the start page after creation

    const struct {
        const char* choice; // a model section, or a device menu item
        int entry;
        std::vector<int> pages;
        bool help;
    } cases[] = {
        {"AIRPLANE_ESC", 1, {1}, false},
        {"AIRPLANE_ESC", 2, {2}, true},
        {"AIRPLANE_ESC", 4, {4}, true},
        {"AIRPLANE_ESC", 7, {7}, true},
        {"AIRPLANE_ESC", 8, {8}, true},
        {"AIRPLANE_ESC", 10, {10}, true},
        {"Quorvane_V4_FL", 4, {11}, true}, // a governor model
        {"MotorChecker1", 9, {9}, false},
        {"MotorChecker1", 8, {8}, true},
    };
    QString chosen;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + ", entry " + std::to_string(c.entry));
        const QString choice = QString::fromLatin1(c.choice);
        if (choice != chosen) {
            QAction* item = w.MenuItem(choice);
            ASSERT_TRUE(user::Choose(item ? item : ModelEntry(choice)));
            chosen = choice;
        }
        SideBarItem* entry = w.ListBoxItem(c.entry);
        ASSERT_TRUE(user::Click(entry));
        EXPECT_EQ(w.ListBox1().ItemIndex(), w.ListBox1().IndexOf(entry)) << "the clicked entry is selected";
        EXPECT_EQ(ShownPages(), c.pages);
        EXPECT_EQ(HelpShown(), c.help);
        // The help shown after the page parks the browser until a help
        // page brings it back.
        EXPECT_EQ(w.WebLeft(), 1800);
        auto* callout = w.Control<CalloutPanel>(QStringLiteral("Panel2"));
        EXPECT_EQ(callout->CalloutLength(), 0);
        EXPECT_EQ(callout->x(), 4);
        EXPECT_EQ(callout->width(), 215);
    }
}

TEST_F(ShellNavigationTest, DeviceTypeItemsSwitchAddressesAndControls)
{
    WriteFile(QStringLiteral("config.dat"), kConfigSomeOn); // offers the motor checker
    TfrmInterface& w = MakeWindow();
    w.FormActivate();
    AppState& s = w.State();
    const auto choose = [&](const char* item) { return user::Choose(w.MenuItem(QString::fromLatin1(item))); };
    // At start the speed controller is chosen: choosing it again only checks
    // it (FBusy stands for everything else the switch would reset).
    s.FBusy = true;
    ASSERT_TRUE(choose(Names::ESCSpeedController1));
    EXPECT_TRUE(s.FBusy);
    EXPECT_FALSE(w.FDeviceTypeChanged);

    s.FController = "X";
    ASSERT_TRUE(choose(Names::MotorChecker1));
    EXPECT_TRUE(w.IsChecked(QStringLiteral("MotorChecker1")));
    EXPECT_EQ(s.FFrameHead, 0xD3);
    EXPECT_EQ(s.FFrameTail, 0x3D);
    EXPECT_TRUE(s.FLinkFraming);
    EXPECT_FALSE(s.FBusy);
    EXPECT_TRUE(s.FController.empty());
    EXPECT_TRUE(w.FDeviceTypeChanged);
    EXPECT_TRUE(w.Timer1().isActive());
    EXPECT_TRUE(w.Control<QGroupBox>(QStringLiteral("GroupBox2"))->isHidden());
    EXPECT_TRUE(w.Control<QPushButton>(QStringLiteral("btnConnect"))->isHidden());
    EXPECT_FALSE(w.MenuItem(QStringLiteral("Export1"))->isEnabled());
    EXPECT_EQ(w.Control<QLabel>(QStringLiteral("Label1"))->text(), w.MenuItem(QStringLiteral("MotorChecker1"))->text());
    EXPECT_EQ(ShownPages(), std::vector<int>{1});

    // The second click finds the head byte set and changes nothing else.
    s.FBusy = true;
    w.FDeviceTypeChanged = false;
    ASSERT_TRUE(choose(Names::MotorChecker1));
    EXPECT_TRUE(s.FBusy);
    EXPECT_FALSE(w.FDeviceTypeChanged);

    ASSERT_TRUE(choose(Names::LCDProgramCard1));
    EXPECT_EQ(s.FFrameHead, 0xD0);
    EXPECT_FALSE(s.FLinkFraming);

    ASSERT_TRUE(choose(Names::ESCSpeedController1));
    EXPECT_EQ(s.FFrameHead, 0xD1);
    EXPECT_FALSE(w.Control<QGroupBox>(QStringLiteral("GroupBox2"))->isHidden());
    EXPECT_FALSE(w.Control<QPushButton>(QStringLiteral("btnConnect"))->isHidden());
    EXPECT_TRUE(w.MenuItem(QStringLiteral("Print1"))->isEnabled());
}

TEST_F(ShellNavigationTest, TimerTickPollsOnlyWhenADeviceIsListedAndNothingRuns)
{
    TfrmInterface& w = MakeWindow();
    AppState& s = w.State();
    auto* devices = w.Control<QListWidget>(QStringLiteral("DevListBox"));
    const auto tick = [&](bool listed, bool demo, bool busy, bool scan) {
        devices->clear();
        if (listed)
            devices->addItem(QStringLiteral("hidraw3    ESC"));
        w.MenuItem(QStringLiteral("Demo1"))->setChecked(demo);
        s.FBusy = busy;
        s.FChannelScan = scan;
        s.FConnected = true;
        w.FDeviceTypeChanged = true;
        w.Timer1Timer();
        // A poll after a device-type change starts from an unidentified device.
        return !w.FDeviceTypeChanged && !s.FConnected;
    };
    EXPECT_TRUE(tick(true, false, false, false));
    EXPECT_FALSE(tick(false, false, false, false));
    EXPECT_FALSE(tick(true, true, false, false));
    EXPECT_FALSE(tick(true, false, true, false));
    EXPECT_FALSE(tick(true, false, false, true)); // a channel scan only polls channel presence
    // The program ticks every 100 ms; a test window ticks only by hand.
    EXPECT_EQ(ShellOptions{}.timer1IntervalMs, 100);
    EXPECT_EQ(w.Timer1().interval(), TestShellOptions({}, {}, {}, {}).timer1IntervalMs);
}

// The interface box's parameter mode and its channel page are set on the
// window as the box's own items and handlers would leave them (they choose
// nothing in this build); the language is switched from the menu.
TEST_F(ShellNavigationTest, LanguageSwitchInBoxParameterModeResetsTheChannelPage)
{
    TfrmInterface& w = MakeWindow();
    w.MenuItem(QStringLiteral("RELAYBOX5"))->setChecked(true);
    w.Control<QRadioButton>(QStringLiteral("rbChannel4"))->setChecked(true);
    w.Control<QPushButton>(QStringLiteral("btnWrite"))->setEnabled(true);
    ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(Names::English1))));
    EXPECT_TRUE(w.Control<QRadioButton>(QStringLiteral("rbChannel1"))->isChecked());
    EXPECT_TRUE(w.Control<QRadioButton>(QStringLiteral("rbCW"))->isChecked());
    EXPECT_FALSE(w.Control<QPushButton>(QStringLiteral("btnWrite"))->isEnabled());
    EXPECT_FALSE(w.IsChinese());
    EXPECT_FALSE(w.State().FLanguageSwitching);
}

} // namespace
