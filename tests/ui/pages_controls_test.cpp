/*
 * Checks the two value controls on their own. ListCombo reports every code selection, even one
 * that repeats the index, clamps indexes past its entries and stays silent on a plain
 * setCurrentIndex. TrackBar snaps each value to min + k * step, rounding k half to even and
 * clamping to the range, and it signals only when the value moves. Its inner slider counts steps
 * from the minimum, so a new step re-snaps the held value.
 */
#include "widgets/parameter_controls.h"

#include <QSlider>
#include <gtest/gtest.h>

namespace {

TEST(ListCombo, SelectionFromCodeAlwaysReportsAChange)
{
    ListCombo combo;
    combo.addItems({"a", "b", "c"});
    int changes = 0;
    QObject::connect(&combo, &ListCombo::ItemChanged, [&](ListCombo*) { ++changes; });
    combo.SelectFromCode(1);
    combo.SelectFromCode(1);
    EXPECT_EQ(changes, 2) << "also when the index stays";
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.SelectFromCode(7);
    EXPECT_EQ(combo.currentIndex(), 2) << "clamped to the entries";
    combo.setCurrentIndex(0); // a plain programmatic change is not a user choice
    EXPECT_EQ(changes, 3);
}

TEST(TrackBar, RoundsToTheStepHalvesToEvenAndClamps)
{
    TrackBar bar;
    bar.SetRange(0, 10);
    bar.SetStep(2);
    int changes = 0;
    QObject::connect(&bar, &TrackBar::ValueChanged, [&](TrackBar*) { ++changes; });
    struct Case {
        double set;
        double value;
    } const cases[] = {{3, 4}, {5, 4}, {7, 8}, {6.9, 6}, {-3, 0}, {11, 10}, {1, 0}};
    for (const Case& c : cases) {
        bar.SetValue(c.set);
        EXPECT_EQ(bar.Value(), c.value) << c.set;
    }
    EXPECT_EQ(changes, 6) << "setting 1 after 0 changes nothing";

    bar.SetValue(10);
    bar.SetStep(4); // 10 / 4 = 2.5 -> 2 (to even) -> 8
    EXPECT_EQ(bar.Value(), 8);
}

TEST(TrackBar, StepsAreCountedFromTheMinimum)
{
    // A list such as 5|15|25: every entry is a value the bar can hold.
    TrackBar bar;
    bar.SetStep(10);
    bar.SetRange(5, 25);
    int changes = 0;
    QObject::connect(&bar, &TrackBar::ValueChanged, [&](TrackBar*) { ++changes; });
    struct Case {
        double set;
        double value;
    } const cases[] = {{15, 15}, {25, 25}, {17, 15}, {20, 25}, {10, 5}, {30, 25}, {0, 5}, {-100, 5}, {15, 15}};
    for (const Case& c : cases) {
        bar.SetValue(c.set);
        EXPECT_EQ(bar.Value(), c.value) << c.set;
    }
    EXPECT_EQ(changes, 8) << "only the sets that changed the value";

    // The user's slider position k is the value min + k * step.
    auto* slider = bar.findChild<QSlider*>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->maximum(), 2);
    slider->setValue(1);
    EXPECT_EQ(bar.Value(), 15);
    EXPECT_EQ(slider->value(), 1);

    // A new step rounds again from the minimum: (15 - 5) / 4 = 2.5 -> 2.
    bar.SetStep(4);
    EXPECT_EQ(bar.Value(), 13);
}

TEST(TrackBar, AHugeRangeKeepsTheSliderUsable)
{
    TrackBar bar;
    bar.SetRange(0, 1e300);
    bar.SetValue(1e12);
    EXPECT_EQ(bar.Value(), 1e12);
    auto* slider = bar.findChild<QSlider*>();
    ASSERT_TRUE(slider);
    EXPECT_GE(slider->maximum(), slider->value());
    EXPECT_GT(slider->maximum(), 0);
}

TEST(TrackBar, FractionalSteps)
{
    TrackBar bar;
    bar.SetRange(0, 1);
    bar.SetStep(0.1);
    bar.SetValue(0.34);
    // 0.34 / 0.1 is 3.4 steps, which rounds to 3; the result is compared near 0.3 because tenths
    // are not exact in binary.
    EXPECT_NEAR(bar.Value(), 0.3, 1e-12);
}

} // namespace
