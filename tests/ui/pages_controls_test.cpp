#include "widgets/parameter_controls.h"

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

TEST(TrackBar, FractionalSteps)
{
    TrackBar bar;
    bar.SetRange(0, 1);
    bar.SetStep(0.1);
    bar.SetValue(0.34);
    EXPECT_NEAR(bar.Value(), 0.3, 1e-12);
}

} // namespace
