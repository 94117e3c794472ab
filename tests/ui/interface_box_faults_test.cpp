// The interface box going away, or never agreeing, in the middle of what
// the window does with it: every loop ends in bounded time, the window
// stays usable, the menus come back and no flag stays set.
#include "interface_box_fixture.h"

#include <QListWidget>

namespace {

// Far more than the longest give-up path; an endless loop shows as far more.
constexpr uint64_t kBoundMs = 5 * 60 * 1000;

enum class Step { Scanning, SelectAfterScan, ChannelLoop, PassThrough };

struct Unplug {
    Step step;
    bool readsThrow;
};

void PrintTo(const Unplug& u, std::ostream* out)
{
    static const char* const kSteps[] = {"scanning", "selecting after the scan", "channel loop", "pass-through"};
    *out << kSteps[static_cast<int>(u.step)] << (u.readsThrow ? ", reads throw" : ", reads fail");
}

class BoxUnpluggedTest : public ChannelLoopTest, public ::testing::WithParamInterface<Unplug> {
protected:
    // The box goes at its nth report from now; the removal reaches the
    // window as the notifier's event would, queued.
    void UnplugAtReport(int nth)
    {
        QueueRemovals();
        backend->SetLostRead(GetParam().readsThrow ? sim::SimBackend::LostRead::Throw : sim::SimBackend::LostRead::ReturnError);
        backend->UnplugAtRequest(kBoxPath, nth);
    }
    // Runs what the user did; it must end by itself well within the bound.
    void Bounded(const std::function<void()>& action)
    {
        const uint64_t start = clock.Now();
        const int guard = clock.ScheduleAt(start + kBoundMs, [this] {
            ADD_FAILURE() << "still running after " << kBoundMs << " ms of virtual time";
            window->close();
        });
        action();
        SettleEvents();
        clock.Cancel(guard);
    }
};

TEST_P(BoxUnpluggedTest, LeavesTheWindowUsable)
{
    const Unplug& u = GetParam();
    switch (u.step) {
    case Step::Scanning:
        AddBox();
        AddController(3);
        Start();
        BoxInMode(2);
        ASSERT_TRUE(Press(Names::btnScan));
        UnplugAtReport(1);
        Bounded([this] { Tick(); });
        break;
    case Step::SelectAfterScan:
        AddBox();
        AddController(3);
        Start();
        BoxInMode(4);
        ASSERT_TRUE(Press(Names::btnScan));
        Tick();
        UnplugAtReport(1);
        Bounded([this] { ASSERT_TRUE(Press(Names::btnScan)); });
        break;
    case Step::ChannelLoop:
        ThreeChannels(2);
        // Per channel: two handshakes, the select, two handshakes; the box
        // goes at the select of the second channel.
        UnplugAtReport(8);
        Bounded([this] { ASSERT_TRUE(Press(Names::btnUpgrade2)); });
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(FirstLine(Names::vgmMessage), LoopSummary(1, 0));
        break;
    case Step::PassThrough:
        AddBox();
        AddController(1);
        Start();
        BoxInMode(5);
        // The select goes through; the request does not.
        UnplugAtReport(2);
        Bounded([this] { ASSERT_TRUE(Press(Names::btnRead)); });
        EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 1: Error to Read Parameter."));
        break;
    }
    TfrmInterface& w = *window;
    EXPECT_EQ(w.Control<QListWidget>(Names::DevListBox)->count(), 0);
    EXPECT_TRUE(NoFlagStuck());
    EXPECT_FALSE(w.State().FConnected);
    EXPECT_TRUE(WindowEnabled());
    EXPECT_EQ(w.Control<QPushButton>(Names::btnScan)->text(), QStringLiteral("Scan"));
    for (const char* item : {Names::RELAYBOX2, Names::ESCSpeedController1, Names::English1})
        EXPECT_TRUE(user::Reachable(w.MenuItem(QString::fromLatin1(item)))) << item;
    EXPECT_TRUE(w.Control<QGroupBox>(Names::gbChannel)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Steps, BoxUnpluggedTest,
                         ::testing::Values(Unplug{Step::Scanning, false}, Unplug{Step::Scanning, true},
                                           Unplug{Step::SelectAfterScan, false}, Unplug{Step::SelectAfterScan, true},
                                           Unplug{Step::ChannelLoop, false}, Unplug{Step::ChannelLoop, true},
                                           Unplug{Step::PassThrough, false}, Unplug{Step::PassThrough, true}));

TEST_F(InterfaceBoxTest, ABoxThatNeverSelectsAfterAScanIsShownItselfAgain)
{
    AddBox();
    AddController(3);
    TfrmInterface& w = Start();
    BoxInMode(2);
    ASSERT_TRUE(Press(Names::btnScan));
    Tick();
    box->RefuseSelects(1000);
    const uint64_t start = clock.Now();
    ASSERT_TRUE(Press(Names::btnScan));
    EXPECT_LT(clock.Now() - start, 5000u);
    EXPECT_TRUE(box->Selections().empty());
    EXPECT_EQ(w.State().FFrameHead, 0xD2);
    EXPECT_TRUE(NoFlagStuck());
    EXPECT_TRUE(w.Timer1().isActive());
    IdentifyAgain();
    EXPECT_EQ(w.State().FController, "QX_RELAYBOX");
}

TEST_F(ChannelLoopTest, ClosingTheWindowEndsTheChannelLoop)
{
    ThreeChannels(2);
    duringUpgrade = [this] { window->close(); };
    ASSERT_TRUE(Press(Names::btnUpgrade2));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(window->Timer1().isActive());
    EXPECT_FALSE(window->State().FBusy);
}

} // namespace
