#include "shell_fixture.h"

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

TEST_F(ShellNavigationTest, EachEntryShowsItsPage)
{
    TfrmInterface& w = MakeWindow();
    EXPECT_EQ(ShownPages(), std::vector<int>{1}); // the start page after creation

    const struct {
        int entry;
        const char* controller;
        const char* boxMode; // checked device item, or null
        std::vector<int> pages;
        bool help;
    } cases[] = {
        {1, "", nullptr, {1}, false},
        {2, "", nullptr, {2}, true},
        {4, "AIRPLANE_ESC", nullptr, {4}, true},
        {4, "Quorvane_V4_FL", nullptr, {11}, true}, // a governor model
        {7, "", nullptr, {7}, true},
        {8, "", nullptr, {8}, true},
        {8, "", "RELAYBOX3", {12}, true},
        {8, "", "RELAYBOX5", {}, true},
        {9, "", nullptr, {9}, false},
        {10, "", nullptr, {10}, true},
        {11, "RELAYBOX", "RELAYBOX5", {13}, false},
        {11, "AIRPLANE_ESC", "RELAYBOX5", {}, false},
        {11, "RELAYBOX", nullptr, {}, false},
    };
    for (const auto& c : cases) {
        w.State().FController = c.controller;
        w.MenuItem(QString::fromLatin1(c.boxMode ? c.boxMode : "ESCSpeedController1"))->setChecked(true);
        w.ListBoxItemClick(w.ListBoxItem(c.entry));
        EXPECT_EQ(ShownPages(), c.pages) << "entry " << c.entry << " " << c.controller;
        EXPECT_EQ(HelpShown(), c.help) << "entry " << c.entry;
        // The help shown after the page parks the browser until a help
        // page brings it back.
        EXPECT_EQ(w.WebLeft(), 1800) << "entry " << c.entry;
        auto* callout = w.Control<CalloutPanel>(QStringLiteral("Panel2"));
        EXPECT_EQ(callout->CalloutLength(), 0);
        EXPECT_EQ(callout->x(), 4);
        EXPECT_EQ(callout->width(), 215);
    }
}

class GovernorTest : public ShellNavigationTest {
protected:
    void SetUp() override
    {
        MakeWindow();
        window->State().FController = "Quorvane_V4";
    }
    NumberBox* Box(const char* name) { return window->Control<NumberBox>(QString::fromLatin1(name)); }
    QLabel* Label(const char* name) { return window->Control<QLabel>(QString::fromLatin1(name)); }
    void ShowGovernorPage() { window->ListBoxItemClick(window->ListBoxItem(4)); }
};

TEST_F(GovernorTest, DemoModeWithATypedRatio)
{
    window->MenuItem(QStringLiteral("Demo1"))->setChecked(true);
    Box("nbPoles")->setValue(8);
    window->Control<QRadioButton>(QStringLiteral("rbCB"))->setChecked(true);
    Box("nbCB")->setValue(10);
    ShowGovernorPage();
    EXPECT_EQ(window->Governor().FMaxERpm, 512);
    EXPECT_EQ(window->Governor().FPoles, 8);
    EXPECT_EQ(window->Governor().FMaxRotorRpm, 12800);
    EXPECT_EQ(Label("lblHighRPM")->text(), QStringLiteral("12800"));
    EXPECT_EQ(Label("lblLowRPM")->text(), QStringLiteral("5120"));
    EXPECT_EQ(Label("lblRightRPM")->text(), QStringLiteral("<-- 5120")); // the track bar starts at 40
    EXPECT_EQ(Label("lblTips")->text(), QStringLiteral("TH is too low"));
    EXPECT_EQ(Label("lblTips")->y(), Label("lblRightRPM")->y() - 20);
    for (const char* box : {"nbRPM1", "nbRPM2", "nbRPM3"})
        EXPECT_EQ(Box(box)->maximum(), 12800) << box;
}

TEST_F(GovernorTest, DeviceLimitAndTeethRatio)
{
    window->State().FInfoBlockB[3] = 0x01;
    window->State().FInfoBlockB[4] = 0x2C;
    window->Control<QRadioButton>(QStringLiteral("rbDJC"))->setChecked(true);
    Box("nbDJC")->setValue(10);
    Box("nbZC")->setValue(110);
    ShowGovernorPage();
    EXPECT_EQ(window->Governor().FMaxERpm, 300);
    EXPECT_FLOAT_EQ(window->Governor().FGearRatio, 11.0f);
}

TEST_F(GovernorTest, ThrottleTips)
{
    WriteLangIni(QStringLiteral("[common]\nlang=0\nengThHigh=Too high!\n"));
    MakeWindow();
    window->State().FController = "Quorvane_V4";
    auto* throttle = window->Control<TrackBar>(QStringLiteral("tbPercent"));
    const struct {
        double percent;
        const char* tip;
        int offset;
    } cases[] = {{95, "Too high!", 20}, {90, "", 0}, {60, "", 0}, {59, "TH is too low", -20}};
    for (const auto& c : cases) {
        throttle->SetValue(c.percent);
        ShowGovernorPage();
        EXPECT_EQ(Label("lblTips")->text(), QString::fromUtf8(c.tip)) << c.percent;
        if (c.offset != 0) {
            EXPECT_EQ(Label("lblTips")->y(), Label("lblRightRPM")->y() + c.offset) << c.percent;
        }
    }
}

TEST_F(ShellNavigationTest, DeviceTypeItemsSwitchAddressesAndControls)
{
    TfrmInterface& w = MakeWindow();
    AppState& s = w.State();
    // At start the speed controller is chosen: choosing it again only checks it.
    s.FBusy = true;
    w.ESCSpeedController1Click();
    EXPECT_TRUE(s.FBusy);
    EXPECT_FALSE(w.FDeviceTypeChanged);

    s.FController = "X";
    w.MotorChecker1Click();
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
    w.MotorChecker1Click();
    EXPECT_TRUE(s.FBusy);
    EXPECT_FALSE(w.FDeviceTypeChanged);

    w.LCDProgramCard1Click();
    EXPECT_EQ(s.FFrameHead, 0xD0);
    EXPECT_FALSE(s.FLinkFraming);

    w.ESCSpeedController1Click();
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
    EXPECT_EQ(w.Timer1().interval(), 100);
}

TEST_F(ShellNavigationTest, LanguageSwitchInBoxParameterModeResetsTheChannelPage)
{
    TfrmInterface& w = MakeWindow();
    w.MenuItem(QStringLiteral("RELAYBOX5"))->setChecked(true);
    w.Control<QRadioButton>(QStringLiteral("rbChannel4"))->setChecked(true);
    w.Control<QPushButton>(QStringLiteral("btnWrite"))->setEnabled(true);
    w.MenuItem(QStringLiteral("English1"))->trigger();
    EXPECT_TRUE(w.Control<QRadioButton>(QStringLiteral("rbChannel1"))->isChecked());
    EXPECT_TRUE(w.Control<QRadioButton>(QStringLiteral("rbCW"))->isChecked());
    EXPECT_FALSE(w.Control<QPushButton>(QStringLiteral("btnWrite"))->isEnabled());
    EXPECT_FALSE(w.IsChinese());
    EXPECT_FALSE(w.State().FLanguageSwitching);
}

} // namespace
