// The governor page as a user reaches it: from the side bar's third
// parameter entry while a governor model is shown (chosen from the
// supported-versions menu, or identified on a device), with the set-up
// boxes edited where they are offered; the set-up runs again each time the
// page is shown.
#include "core/control_names.h"
#include "shell_fixture.h"
#include "sim/sim_rig.h"
#include "user_actions.h"
#include "widgets/parameter_controls.h"

#include <QLabel>
#include <QRadioButton>

namespace {

class GovernorPageTest : public ShellTest {
protected:
    // A governor model of three pages offered as a demo, and a series
    // controller that is a governor model too.
    void SetUp() override
    {
        WriteLangIni(QStringLiteral("[common]\nlang=0\nengThHigh=Too high!\n") + ModelSection("Quorvane_V4", 3)
                     + ModelSection("Velmor ESC", 3, false));
    }

    NumberBox* Box(const char* name) { return window->Control<NumberBox>(QString::fromLatin1(name)); }
    QLabel* Label(const char* name) { return window->Control<QLabel>(QString::fromLatin1(name)); }
    // The governor demo model, chosen from the supported-versions menu.
    void ChooseGovernorDemo()
    {
        MakeWindow();
        ASSERT_TRUE(user::Choose(ModelEntry(QStringLiteral("Quorvane_V4"))));
        ASSERT_TRUE(window->IsChecked(QString::fromLatin1(Names::Demo1)));
    }
    // The side bar's third parameter entry, which shows the governor page
    // for a governor model.
    void ShowGovernorPage()
    {
        ASSERT_TRUE(user::Click(window->ListBoxItem(Number(SideBarEntry::FirstParameter) + 2)));
        ASSERT_FALSE(window->Page(Number(PageId::Governor))->isHidden());
    }
};

TEST_F(GovernorPageTest, DemoModeWithATypedRatio)
{
    ChooseGovernorDemo();
    ShowGovernorPage();
    ASSERT_TRUE(user::Enter(Box(Names::nbPoles), 8));
    ASSERT_TRUE(user::Press(window->Control<QRadioButton>(Names::rbCB)));
    ASSERT_TRUE(user::Enter(Box(Names::nbCB), 10));
    ShowGovernorPage();
    EXPECT_EQ(window->Governor().FMaxERpm, 512);
    EXPECT_EQ(window->Governor().FPoles, 8);
    EXPECT_EQ(window->Governor().FMaxRotorRpm, 12800);
    EXPECT_EQ(Label(Names::lblHighRPM)->text(), QStringLiteral("12800"));
    EXPECT_EQ(Label(Names::lblLowRPM)->text(), QStringLiteral("5120"));
    EXPECT_EQ(Label(Names::lblRightRPM)->text(), QStringLiteral("<-- 5120")); // the track bar starts at 40
    EXPECT_EQ(Label(Names::lblTips)->text(), QStringLiteral("TH is too low"));
    EXPECT_EQ(Label(Names::lblTips)->y(), Label(Names::lblRightRPM)->y() - 20);
    for (const char* box : {"nbRPM1", "nbRPM2", "nbRPM3"})
        EXPECT_EQ(Box(box)->maximum(), 12800) << box;
}

// A device's own speed limit (300 thousand eRPM in its information block)
// and the gear ratio by teeth: the teeth boxes stay as the page offers
// them, 10 on the motor and 110 on the main gear.
TEST_F(GovernorPageTest, DeviceLimitAndTeethRatio)
{
    sim::SimIdentity identity{"V1.20", "KES-80HV", "Velmor ESC"};
    identity.block1[3] = 0x01;
    identity.block1[4] = 0x2C;
    auto& esc = backend->Add(std::make_shared<sim::SimSpeedController>(sim::Framing::Link, identity,
                                                                       sim::DefaultEscUsb("/dev/hidraw3")));
    esc.SetBlankModes(1);
    MakeWindow();
    Connect();
    ShowGovernorPage();
    ASSERT_TRUE(user::Press(window->Control<QRadioButton>(Names::rbDJC)));
    EXPECT_DOUBLE_EQ(Box(Names::nbDJC)->value(), 10);
    EXPECT_DOUBLE_EQ(Box(Names::nbZC)->value(), 110);
    ShowGovernorPage();
    EXPECT_EQ(window->Governor().FMaxERpm, 300);
    EXPECT_FLOAT_EQ(window->Governor().FGearRatio, 11.0f);
}

TEST_F(GovernorPageTest, ThrottleTips)
{
    ChooseGovernorDemo();
    ShowGovernorPage();
    const struct {
        double percent;
        const char* tip;
        int offset;
    } cases[] = {{95, "Too high!", 20}, {90, "", 0}, {60, "", 0}, {59, "TH is too low", -20}};
    for (const auto& c : cases) {
        ASSERT_TRUE(user::Slide(window->Control<TrackBar>(Names::tbPercent), c.percent));
        ShowGovernorPage();
        EXPECT_EQ(Label(Names::lblTips)->text(), QString::fromUtf8(c.tip)) << c.percent;
        if (c.offset != 0) {
            EXPECT_EQ(Label(Names::lblTips)->y(), Label(Names::lblRightRPM)->y() + c.offset) << c.percent;
        }
    }
}

} // namespace
