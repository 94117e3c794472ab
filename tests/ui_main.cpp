#include "ui/shipped_roles.h"

#include <QApplication>
#include <gtest/gtest.h>

ShippedRolesGuard& RolesGuard()
{
    static ShippedRolesGuard guard;
    return guard;
}

int main(int argc, char** argv)
{
    // Widget tests never need a display: the offscreen platform renders
    // into memory whether or not ctest set the variable.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Every test that drives the program also checks that each text it
    // reads is in the shipped lang.ini in both languages. The listener list
    // does not own the guard.
    ::testing::UnitTest::GetInstance()->listeners().Append(&RolesGuard());
    SetLangKeyObserver(&RolesGuard());
    const int result = RUN_ALL_TESTS();
    ::testing::UnitTest::GetInstance()->listeners().Release(&RolesGuard());
    SetLangKeyObserver(nullptr);
    return result;
}
