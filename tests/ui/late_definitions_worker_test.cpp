// The model definition is loaded on a worker thread while the settings are
// read, and the identification waits for it before it builds the pages. How
// fast that thread runs is the machine's business: a worker that ends only
// after the identification has begun to wait for it changes nothing of the
// identification, neither what it says to the device nor the device time it
// takes (on a loaded machine the thread is slow, and a wait that ran the
// virtual clock on meanwhile once pushed identifications past their bound).
#include "device_round_trip_fixture.h"

#include "sim/transcript.h"
#include "widgets/parameter_controls.h"

#include <QAbstractEventDispatcher>
#include <QRunnable>
#include <QThreadPool>
#include <future>

namespace {

// The window's definition worker (a pool of one thread) held by a task of
// our own, so that the next load queues behind it until the gate opens.
class WorkerGate {
public:
    explicit WorkerGate(QThreadPool& pool)
        : FPool(pool)
    {
        std::shared_future<void> gate = FGate.get_future().share();
        pool.start(QRunnable::create([gate] { gate.wait(); }));
    }
    ~WorkerGate()
    {
        Open();
        FPool.waitForDone();
    }
    void Open()
    {
        if (!FOpen) {
            FOpen = true;
            FGate.set_value();
        }
    }
    bool IsOpen() const { return FOpen; }

private:
    QThreadPool& FPool;
    std::promise<void> FGate;
    bool FOpen = false;
};

// One identification: what crossed the link, with times counted from its
// start, and the device time it took.
struct Identification {
    std::vector<std::string> conversation;
    uint64_t ms = 0;
};

class LateDefinitionsWorker : public SampleDeviceTest, public ::testing::WithParamInterface<SampleModel> {
protected:
    // The connection switched off and on and the next tick, as a user gets
    // the device identified again.
    Identification Reidentify()
    {
        backend->GetTranscript().Clear();
        const uint64_t start = clock.Now();
        EXPECT_TRUE(Reconnect());
        Tick();
        Identification run;
        run.ms = clock.Now() - start;
        for (sim::TranscriptEntry entry : backend->GetTranscript().Entries()) {
            entry.ms -= start;
            run.conversation.push_back(sim::EntryText(entry));
        }
        return run;
    }

    void ExpectIdentifiedAndShown()
    {
        const AppState& s = window->State();
        EXPECT_TRUE(s.FConnected);
        EXPECT_TRUE(s.FSettingsValid);
        EXPECT_TRUE(s.FDefinitionsLoaded);
        EXPECT_TRUE(WindowEnabled());
        EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
        const sim::Bytes& image = esc->StoredMode(esc->ActiveMode());
        EXPECT_TRUE(std::equal(image.begin(), image.end(), s.FDeviceBuffer.begin()));
        // The pages are the model's, showing the device's settings.
        for (const support::PosedItem& p : pose->Items())
            if (p.entries > 0) {
                auto* list = window->Control<ListCombo>(QStringLiteral("cbItem%1").arg(p.item));
                ASSERT_NE(list, nullptr) << "item " << p.item;
                EXPECT_EQ(list->currentIndex(), p.selectedEntry) << "item " << p.item;
            }
    }
};

TEST_P(LateDefinitionsWorker, ChangesNeitherTheConversationNorItsDeviceTime)
{
    // Far beyond what an identification takes on the device's time: the
    // gate opens here at the latest, so a wait that runs the clock on ends.
    constexpr uint64_t kLateMs = 60 * 1000;
    AddPosingDevice(GetParam());
    MakeWindow();
    Connect();
    const Identification prompt = Reidentify();
    ASSERT_LT(prompt.ms, kLateMs);
    ExpectIdentifiedAndShown();

    auto* pool = window->findChild<QThreadPool*>();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->maxThreadCount(), 1) << "a task of ours holds the worker only while it has one thread";
    WorkerGate gate(*pool);
    // The worker goes on once this thread has nothing left to do but wait
    // for it, that is when the identification waits for the definition.
    bool waitedForIt = false;
    QObject context;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &context, [&] {
        if (gate.IsOpen())
            return;
        waitedForIt = window->State().FSettingsValid && !window->State().FDefinitionsLoaded;
        gate.Open();
    });
    bool lateOnTheClock = false;
    const int late = clock.ScheduleAfter(kLateMs, [&] {
        lateOnTheClock = !gate.IsOpen();
        gate.Open();
    });
    const Identification slow = Reidentify();
    clock.Cancel(late);

    if (lateOnTheClock)
        ADD_FAILURE() << "the wait for the worker ran the device's clock on for " << kLateMs << " ms";
    else
        EXPECT_TRUE(waitedForIt) << "the worker was let go before the identification waited for it";
    EXPECT_EQ(slow.ms, prompt.ms);
    EXPECT_EQ(slow.conversation, prompt.conversation);
    ExpectIdentifiedAndShown();
}

// A settings device in each framing, as the fault sweep has them.
INSTANTIATE_TEST_SUITE_P(Framings, LateDefinitionsWorker,
                         ::testing::Values(ShippedSampleModels().at(2), ShippedSampleModels().at(4)),
                         [](const auto& info) { return TestName(info.param); });

} // namespace
