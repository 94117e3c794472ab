// The link's waits count on a 32-bit millisecond tick that wraps to 0
// about every 49.7 days. A wait the wrap falls into must still last its
// time: the same run of a device through the window (identified, written,
// reset, polled, then silent until the framing flips), started at many
// places before the wrap, crosses the link exactly as the run far from it
// does, every report of each step at the same moment from the step's first.
// (Between steps, the wait for the model definitions' worker thread takes
// what real time it takes.)
#include "core/control_names.h"
#include "shell_fixture.h"
#include "sim/sim_rig.h"
#include "support/sample_catalogue.h"
#include "user_actions.h"

#include <QPushButton>

namespace {

struct WrapRun {
    std::vector<std::string> steps; // each step's transcript, its times from its first report
    uint64_t length = 0;            // virtual milliseconds, start to end
};

// The run on a clock whose tick count starts at startTick.
WrapRun RunFrom(uint32_t startTick, sim::Framing framing)
{
    QTemporaryDir dir;
    {
        QFile ini(dir.filePath(QStringLiteral("lang.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((QStringLiteral("[common]\nlang=0\n") + ModelSection("AIRPLANE_ESC", 1, false)
                   + ModelSection("Quorvane_V4", 1, false))
                      .toUtf8());
    }
    EXPECT_TRUE(support::WriteSingleDeviceDatabase(dir.path(), framing == sim::Framing::Link ? "AIRPLANE_ESC" : "Quorvane_V4",
                                                   "HW-A1", "V1.02"));
    sim::VirtualClock clock(startTick);
    auto backend = std::make_shared<sim::SimBackend>(clock);
    const char* controller = framing == sim::Framing::Link ? "AIRPLANE_ESC" : "Quorvane_V4";
    auto& esc = backend->Add(std::make_shared<sim::SimSpeedController>(
        framing, sim::SimIdentity{"V1.02", "HW-A1", controller}, sim::DefaultEscUsb("/dev/hidraw3")));
    esc.SetBlankModes(1);
    auto dialogs = std::make_shared<FakeDialogs>();
    std::unique_ptr<TfrmInterface> window =
        MakeTestWindow(dir.path(), std::make_shared<sim::VirtualWaiter>(clock), dialogs, backend);
    const auto tick = [&] { QMetaObject::invokeMethod(&window->Timer1(), "timeout"); };
    WrapRun run;
    std::size_t from = 0;
    const auto endOfStep = [&] {
        const auto& entries = backend->GetTranscript().Entries();
        std::string text;
        for (std::size_t i = from; i < entries.size(); ++i) {
            sim::TranscriptEntry entry = entries[i];
            entry.ms -= entries[from].ms;
            text += sim::EntryText(entry) + '\n';
        }
        from = entries.size();
        run.steps.push_back(text);
    };

    window->Discovery().HidCtlDeviceArrival();
    for (int step = 0; step < 4 && !window->State().FConnected; ++step)
        tick();
    EXPECT_TRUE(window->State().FConnected);
    endOfStep();
    EXPECT_TRUE(user::Press(window->Control<QPushButton>(Names::btnUpdate)));
    endOfStep();
    EXPECT_TRUE(user::Press(window->Control<QPushButton>(Names::btnDefault)));
    endOfStep();
    tick(); // a heartbeat
    endOfStep();
    esc.SetSilent(true);
    tick(); // ten unanswered handshakes, then the other framing
    endOfStep();
    EXPECT_FALSE(window->State().FConnected);
    EXPECT_EQ(esc.SettingsWrites(), 1);
    EXPECT_EQ(esc.FactoryResets(), 1);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
    run.length = clock.Now();
    window.reset();
    return run;
}

TEST(TickWrap, WaitsThatTheWrapFallsIntoLastTheirTime)
{
    for (const sim::Framing framing : {sim::Framing::Link, sim::Framing::Register}) {
        SCOPED_TRACE(framing == sim::Framing::Link ? "LINK" : "register framing");
        const WrapRun reference = RunFrom(1000, framing);
        ASSERT_EQ(reference.steps.size(), 5u);
        ASSERT_GT(reference.length, 2000u);
        // The wrap 1 ms into the run, at the first handshake, and at
        // places spread over all of it.
        std::vector<uint64_t> wrapAt{1, 2, 100, 101, 150};
        for (int k = 1; k < 16; ++k)
            wrapAt.push_back(reference.length * static_cast<uint64_t>(k) / 16 + static_cast<uint64_t>(k % 7));
        for (const uint64_t at : wrapAt) {
            const auto startTick = static_cast<uint32_t>(0x100000000ull - at);
            const WrapRun run = RunFrom(startTick, framing);
            ASSERT_EQ(run.steps.size(), reference.steps.size());
            for (std::size_t step = 0; step < run.steps.size(); ++step)
                EXPECT_EQ(run.steps[step], reference.steps[step]) << "wrap " << at << " ms into the run, step " << step;
        }
    }
}

} // namespace
