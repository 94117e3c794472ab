/*
 * Checks two things on a freshly built main window from the shell fixture: the state and menu
 * checks it starts with, and that replacing a parameter page swaps in an empty, hidden page. The
 * page is then what Page() returns for that index.
 */
#include "shell_fixture.h"

namespace {

class TfrmInterfaceTest : public ShellTest {};

TEST_F(TfrmInterfaceTest, StartsWithTheProgramsStartValues)
{
    TfrmInterface& window = MakeWindow();
    const AppState& s = window.State();
    EXPECT_TRUE(s.FLinkFraming);
    EXPECT_EQ(s.FFrameHead, 0xD1);
    EXPECT_EQ(s.FFrameTail, 0x1D);
    EXPECT_TRUE(s.FAutoConnect);
    EXPECT_TRUE(s.FConfigPending);
    EXPECT_EQ(s.FFeatureVisible, AppState::kFeatureDefaults);
    EXPECT_FALSE(s.FBusy || s.FConnected || s.FPolling);
    EXPECT_TRUE(window.IsChecked(QStringLiteral("ESCSpeedController1")));
    EXPECT_FALSE(window.IsChecked(QStringLiteral("Demo1")));
    // The program folder is the fixture's temporary folder, with a trailing slash.
    EXPECT_EQ(window.ProgramFolder(), dir.path() + QLatin1Char('/'));
}

TEST_F(TfrmInterfaceTest, ReplacedParameterPageIsEmptyHiddenAndFoundByName)
{
    TfrmInterface& window = MakeWindow();
    QWidget* old = window.Page(3);
    // Parenting this child to the old page lets the test check that the replacement starts without
    // it.
    new QWidget(old); // a control of the previous model
    QWidget* page = window.ReplaceParameterPage(3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window.Page(3), page);
    EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(page->children().isEmpty());
    EXPECT_EQ(window.ReplaceParameterPage(8), nullptr); // only parameter pages are replaced
}

} // namespace
