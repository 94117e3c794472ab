// The test rig's user: it reaches only what a user could, so that a control
// left disabled or hidden fails a test instead of being driven anyway; and
// settling the event queue runs everything queued, however long the chain.
#include "core/control_names.h"
#include "shell_fixture.h"
#include "user_actions.h"

#include <QMenuBar>
#include <QPushButton>

namespace {

class UserActionsTest : public ShellTest {};

TEST_F(UserActionsTest, ReachesOnlyWhatAUserCould)
{
    TfrmInterface& w = MakeWindow();
    auto* connect = w.Control<QPushButton>(Names::btnConnect);
    auto* write = w.Control<QPushButton>(Names::btnUpdate);
    QAction* english = w.MenuItem(Names::English1);
    EXPECT_TRUE(user::Reachable(connect));
    EXPECT_TRUE(user::Reachable(english));

    const ::testing::AssertionResult disabled = user::Press(write); // starts disabled
    EXPECT_FALSE(disabled);
    EXPECT_STREQ(disabled.message(), "btnUpdate is disabled");

    w.SetWindowEnabled(false);
    const ::testing::AssertionResult held = user::Press(connect);
    EXPECT_STREQ(held.message(), "btnConnect is disabled") << "under a disabled panel";
    const ::testing::AssertionResult menu = user::Choose(english);
    EXPECT_FALSE(menu);
    EXPECT_NE(std::string(menu.message()).find("the menu bar is disabled"), std::string::npos) << menu.message();
    EXPECT_EQ(connect->text(), QStringLiteral("DisConnect")) << "nothing was pressed";
    w.SetWindowEnabled(true);

    connect->hide();
    EXPECT_STREQ(user::Press(connect).message(), "btnConnect is not shown");
    connect->show();
    EXPECT_TRUE(user::Press(connect));
    EXPECT_EQ(connect->text(), QStringLiteral("Connect"));
    EXPECT_FALSE(user::Choose(w.MenuItem(Names::MotorChecker1))) << "hidden without \"config.dat\"";
    EXPECT_FALSE(user::Press(static_cast<QPushButton*>(nullptr)));
}

TEST_F(UserActionsTest, SettlingRunsAChainOfQueuedEventsToItsEnd)
{
    MakeWindow();
    int ran = 0;
    std::function<void()> next = [&] {
        if (++ran < 200)
            QTimer::singleShot(0, window.get(), next);
    };
    QTimer::singleShot(0, window.get(), next);
    SettleEvents();
    EXPECT_EQ(ran, 200);
}

} // namespace
