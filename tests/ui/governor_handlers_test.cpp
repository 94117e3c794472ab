/*
 * Drives the governor page as a user would, through typed numbers, ratio radios and the throttle
 * bar, and checks the labels, box limits and Governor() values that the page recomputes. Each test
 * starts from a window whose controller is Quorvane_V4, with Demo1 checked and the page shown by
 * clicking side-bar entry 4. The speeds all scale from the top of 12800 that this start shows: a
 * throttle percent shows as that share of the top, and the low label is 40 % of it.
 */
#include "shell_fixture.h"

#include "widgets/parameter_controls.h"
#include "widgets/shell_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The governor page of a governor model, worked as a user does: numbers
// typed into the boxes, a ratio mode chosen, the throttle bar moved.
class GovernorPage : public ShellTest {
protected:
    void SetUp() override
    {
        MakeWindow();
        // The state is set before Show, so the page is built from this controller and menu choice.
        window->State().FController = "Quorvane_V4";
        window->MenuItem(QStringLiteral("Demo1"))->setChecked(true);
        Show();
    }
    void Show()
    {
        // Calling Show again redraws the page from the state as it is then, as the last test does.
        SideBarItem* entry = window->ListBoxItem(4);
        emit entry->Clicked(entry);
    }
    NumberBox* Box(const char* name) const { return window->Control<NumberBox>(QString::fromLatin1(name)); }
    QLabel* Label(const char* name) const { return window->Control<QLabel>(QString::fromLatin1(name)); }
    QString Text(const char* name) const { return Label(name)->text(); }
    // A value typed and confirmed with Enter.
    void Enter(const char* box, double value) { Box(box)->setValue(value); }
    void Click(const char* radio) { window->Control<QRadioButton>(QString::fromLatin1(radio))->click(); }
    TrackBar& Throttle() const { return *window->Control<TrackBar>(QStringLiteral("tbPercent")); }
};

TEST_F(GovernorPage, SetUpBoxesRecomputeTheRange)
{
    EXPECT_EQ(Text("lblHighRPM"), QStringLiteral("12800"));
    Enter("nbPoles", 7); // 3 pairs: 512 div 3 = 170
    EXPECT_EQ(window->Governor().FMaxRotorRpm, 17000);
    EXPECT_EQ(Text("lblHighRPM"), QStringLiteral("17000"));
    EXPECT_EQ(Text("lblLowRPM"), QStringLiteral("6800"));
    EXPECT_EQ(Text("lblRightRPM"), QStringLiteral("<-- 6800"));
    EXPECT_EQ(Box("nbRPM1")->maximum(), 17000);
    // The typed text stays selected after the value is taken.
    EXPECT_EQ(Box("nbPoles")->findChild<QLineEdit*>()->selectedText(), QStringLiteral("7"));

    Enter("nbPoles", 8);
    Click("rbDJC"); // 110 / 10 teeth: ratio 11
    EXPECT_FALSE(Box("nbCB")->isEnabled());
    EXPECT_TRUE(Box("nbDJC")->isEnabled() && Box("nbZC")->isEnabled());
    EXPECT_FLOAT_EQ(window->Governor().FGearRatio, 11.0f);
    // 12800 scaled by 10 / 11 gives 11636.36, shown as 11636; 40 % of that is 4654.4.
    EXPECT_EQ(Text("lblHighRPM"), QStringLiteral("11636"));
    EXPECT_EQ(Text("lblLowRPM"), QStringLiteral("4654")); // 4654.4, truncated by the ratio handlers

    Enter("nbZC", 120); // ratio 12: 10666.67
    EXPECT_EQ(Text("lblHighRPM"), QStringLiteral("10666"));
    EXPECT_EQ(Text("lblLowRPM"), QStringLiteral("4266"));

    Click("rbCB");
    EXPECT_TRUE(Box("nbCB")->isEnabled());
    EXPECT_FALSE(Box("nbDJC")->isEnabled() || Box("nbZC")->isEnabled());
    // Back on rbCB, the range returns to the 12800 of the start.
    EXPECT_EQ(Text("lblHighRPM"), QStringLiteral("12800"));
}

TEST_F(GovernorPage, ThrottleBarMovesItsLabels)
{
    const struct {
        double percent;
        const char *label, *rpm, *tip;
        int y, tipY;
    } cases[] = {
        {43, "43%-->", "<-- 5504", "TH is too low", 418, 398},
        {60, "60%-->", "<-- 7680", "", 304, -1},
        {91, "91%-->", "<-- 11648", "TH is too high", 98, 118},
        {100, "100%-->", "<-- 12800", "TH is too high", 52, 72},
    };
    for (const auto& c : cases) {
        Throttle().SetValue(c.percent);
        EXPECT_EQ(Text("lblPercent"), QString::fromLatin1(c.label)) << c.percent;
        EXPECT_EQ(Text("lblRightRPM"), QString::fromLatin1(c.rpm)) << c.percent;
        // The two labels move together; the tip sits 20 pixels above them when the throttle is too
        // low and 20 below when it is too high, e.g. 418 and 398 at 43 %.
        EXPECT_EQ(Label("lblPercent")->y(), c.y) << c.percent;
        EXPECT_EQ(Label("lblRightRPM")->y(), c.y) << c.percent;
        EXPECT_EQ(Label("lblPercent")->x(), 286) << "the labels keep their places across";
        EXPECT_EQ(Text("lblTips"), QString::fromLatin1(c.tip)) << c.percent;
        // At 60 % there is no tip, so its place is not checked.
        if (c.tipY >= 0) {
            EXPECT_EQ(Label("lblTips")->y(), c.tipY) << c.percent;
        }
    }
}

TEST_F(GovernorPage, RequiredSpeedsGiveTheirThrottle)
{
    Enter("nbRPM1", 11520);
    Enter("nbRPM2", 11521);
    Enter("nbRPM3", 5000);
    // 11520 is exactly 90 % of 12800 and gets no tip; 11521 also shows 90 % after rounding but is
    // past the limit.
    EXPECT_EQ(Text("lblRP1"), QStringLiteral("-->90%"));
    EXPECT_EQ(Text("lblRP1Tip"), QString());
    EXPECT_EQ(Text("lblRP2"), QStringLiteral("-->90%"));
    EXPECT_EQ(Text("lblRP2Tip"), QStringLiteral("TH is too high"));
    // 5000 / 12800 = 39.0625 %, shown with one decimal.
    EXPECT_EQ(Text("lblRP3"), QStringLiteral("-->39.1%"));
    EXPECT_EQ(Text("lblRP3Tip"), QStringLiteral("TH is too low"));

    // A smaller range pulls the speeds down to it and recomputes them all.
    Enter("nbCB", 20); // 6400 at 100 %
    // The 11520 in nbRPM1 lies above the new top of 6400 and is pulled down to it.
    EXPECT_EQ(Box("nbRPM1")->value(), 6400);
    EXPECT_EQ(Text("lblRP1"), QStringLiteral("-->100%"));
    // 5000 / 6400 = 78.125 %, now inside the range, so its tip clears.
    EXPECT_EQ(Text("lblRP3"), QStringLiteral("-->78.1%"));
    EXPECT_EQ(Text("lblRP3Tip"), QString());

    Enter("nbRPM3", 0);
    // A speed of zero on a non-zero range is 0 % and counts as too low.
    EXPECT_EQ(Text("lblRP3"), QStringLiteral("-->0%"));
    EXPECT_EQ(Text("lblRP3Tip"), QStringLiteral("TH is too low"));
}

TEST_F(GovernorPage, NoReachableSpeedShowsZeroThrottleWithoutTip)
{
    Enter("nbRPM1", 12000);
    ASSERT_EQ(Text("lblRP1Tip"), QStringLiteral("TH is too high"));
    // A device whose limit is 0 (thousands of eRPM): nothing is reachable.
    window->MenuItem(QStringLiteral("Demo1"))->setChecked(false);
    window->State().FInfoBlockB.fill(0);
    // Show reads the zeroed state, and the 12000 in nbRPM1 is pulled down to the new top of 0.
    Show();
    EXPECT_EQ(window->Governor().FMaxRotorRpm, 0);
    EXPECT_EQ(Box("nbRPM1")->value(), 0);
    EXPECT_EQ(Text("lblRP1"), QStringLiteral("-->0%"));
    // With a range of 0 the tip stays empty rather than saying too high.
    EXPECT_EQ(Text("lblRP1Tip"), QString());
    Throttle().SetValue(95);
    EXPECT_EQ(Text("lblRightRPM"), QStringLiteral("<-- 0"));
    EXPECT_TRUE(dialogs->errors.empty());
}

} // namespace
