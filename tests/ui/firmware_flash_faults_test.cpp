// A firmware transfer when the device loses a reply, refuses a piece, falls
// silent or is pulled out at each step of either framing: the run ends by
// itself with the right message, gives the window back and leaves no
// upgrade flag behind.
#include "firmware_fixture.h"

#include "support/model_database_builder.h"
#include "support/sample_catalogue.h"

namespace {

using Step = sim::SimFirmwareController::Step;
using Fault = sim::SimFirmwareController::Fault;

// Far beyond the longest give-up path; an endless loop shows as more.
constexpr uint64_t kVirtualBoundMs = 15 * 60 * 1000;

// One row of the fault table: the framing the simulated device speaks, the step and the occurrence
// of it where the fault is armed, what goes wrong, and the reason text the run must end with.
struct FaultCase {
    const char* name;
    sim::Framing framing;
    Step step;
    // Which occurrence of the step is hit; the rows use 0, 40 and -1 beside the names First,
    // Middle and Last, and index 1 of the handshake for the restart between the images.
    int index;
    Fault fault; // Action: the device is pulled out
    const char* failure; // nullptr: the transfer still succeeds
};

// Lets gtest print a failing parameter by its row name instead of a byte dump of the struct.
std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

class FirmwareFaultTest : public FirmwareWindowBase, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FirmwareFaultTest, EndsWithTheRightMessageAndNoStuckFlag)
{
    const FaultCase& c = GetParam();
    // Each framing gets its own identity and target: Link flashes the car model to V3.10, Register
    // flashes the boat model to V1.10.
    const bool link = c.framing == sim::Framing::Link;
    const sim::SimIdentity identity =
        link ? sim::SimIdentity{"V3.01", "TRELQUIST_456", "CAR_ESC"} : sim::SimIdentity{"V1.05", "QX4A-KZ", "BOAT_ESC"};
    sim::SimFirmwareController& device = AddFlashableDevice(c.framing, identity);
    TfrmInterface& w = MakeWindow();
    Connect();
    QueueRemovals();
    // The callback captures this, so an Action fault unplugs the fixture's backend at kPath while
    // Upgrade is still running.
    device.FailAt(c.step, c.index, c.fault, [this] { backend->Unplug(kPath); });

    const uint64_t start = clock.Now();
    // A watchdog on the virtual clock: if Upgrade has not returned 900000 ms after start, it
    // records a failure and closes w to end the run.
    const int guard = clock.ScheduleAt(start + kVirtualBoundMs, [&w] {
        ADD_FAILURE() << "still running after " << kVirtualBoundMs << " ms of virtual time";
        w.close();
    });
    Upgrade(link ? "V3.10" : "V1.10");
    // Cancelled as soon as Upgrade returns, so the guard cannot fire later and close a window that
    // the checks below still read.
    clock.Cancel(guard);
    // Without this, a success row could pass only because its step and index were never reached
    // and nothing was injected.
    EXPECT_GT(device.FaultsActed(), 0) << "the fault never met its step";

    // A failing row expects the fail text with its reason in brackets, e.g. "Return Error." gives
    // Text("upgrade_fail") + "(Return Error.)", and no finished flash.
    if (c.failure) {
        EXPECT_EQ(LastMessage().toStdString(), (Text("upgrade_fail") + "(" + c.failure + ")").toStdString());
        EXPECT_EQ(device.Flashes(), 0);
        EXPECT_EQ(w.State().FMessageKey, "upgrade_fail");
    } else {
        // A row that recovers must have flashed exactly once, and the device reports the target
        // with the trailing A that the catalogue entry leaves off.
        EXPECT_EQ(LastMessage(), Text("upgrade_succ"));
        EXPECT_EQ(device.Flashes(), 1);
        EXPECT_EQ(device.FlashedVersion(), link ? "V3.10A" : "V1.10A");
    }
    // Success or failure, the run must hand the window back: no upgrade flag, index or busy mark
    // left set, and the controls enabled again.
    const AppState& s = w.State();
    EXPECT_FALSE(s.FUpgrading);
    EXPECT_EQ(s.FUpgradeIndex, 0);
    EXPECT_FALSE(s.FBusy);
    EXPECT_TRUE(WindowEnabled());
    ExpectOperationOver();
    // Whatever the device did, the program kept to the protocol.
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// Short aliases keep each table row on one line.
constexpr auto L = sim::Framing::Link;
constexpr auto R = sim::Framing::Register;

// Rows are grouped by the step they hit, Link first; the name generator turns each row's name into
// the test's suffix, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(
    Steps, FirmwareFaultTest,
    ::testing::Values(
        // LINK: the handshakes before image 1.
        FaultCase{"LinkHandshakeDrop", L, Step::Handshake, 0, Fault::Drop, nullptr},
        FaultCase{"LinkHandshakeNak", L, Step::Handshake, 0, Fault::NakAlways, "Return Error."},
        FaultCase{"LinkHandshakeSilent", L, Step::Handshake, 0, Fault::Silent, "ESC Error."},
        FaultCase{"LinkHandshakeUnplug", L, Step::Handshake, 0, Fault::Action, "ESC Error."},
        // Image 1.
        FaultCase{"LinkImage1FirstDrop", L, Step::Image1Block, 0, Fault::Drop, nullptr},
        FaultCase{"LinkImage1FirstNak", L, Step::Image1Block, 0, Fault::Nak, nullptr},
        FaultCase{"LinkImage1FirstNakAlways", L, Step::Image1Block, 0, Fault::NakAlways, "Communicate Error."},
        FaultCase{"LinkImage1FirstSilent", L, Step::Image1Block, 0, Fault::Silent, "Communicate Error."},
        FaultCase{"LinkImage1MiddleUnplug", L, Step::Image1Block, 40, Fault::Action, "Communicate Error."},
        FaultCase{"LinkImage1LastDrop", L, Step::Image1Block, -1, Fault::Drop, nullptr},
        FaultCase{"LinkImage1LastSilent", L, Step::Image1Block, -1, Fault::Silent, "Communicate Error."},
        // The restart between the images.
        FaultCase{"LinkRestartDrop", L, Step::Handshake, 1, Fault::Drop, nullptr},
        FaultCase{"LinkRestartNak", L, Step::Handshake, 1, Fault::NakAlways, "Max Fail Error."},
        FaultCase{"LinkRestartSilent", L, Step::Handshake, 1, Fault::Silent, "Max Fail Error."},
        FaultCase{"LinkRestartUnplug", L, Step::Handshake, 1, Fault::Action, "Connect Error."},
        // Image 2.
        FaultCase{"LinkImage2FirstDrop", L, Step::Image2Block, 0, Fault::Drop, nullptr},
        FaultCase{"LinkImage2FirstNak", L, Step::Image2Block, 0, Fault::Nak, nullptr},
        FaultCase{"LinkImage2FirstNakAlways", L, Step::Image2Block, 0, Fault::NakAlways, "Max Fail Error."},
        FaultCase{"LinkImage2LastDrop", L, Step::Image2Block, -1, Fault::Drop, nullptr},
        FaultCase{"LinkImage2LastSilent", L, Step::Image2Block, -1, Fault::Silent, "Max Fail Error."},
        FaultCase{"LinkImage2LastUnplug", L, Step::Image2Block, -1, Fault::Action, "Max Fail Error."},
        // Register framing: handshake, start, chunk header, data, trailer, final.
        FaultCase{"RegisterHandshakeNak", R, Step::Handshake, 0, Fault::NakAlways, "Return Error."},
        FaultCase{"RegisterHandshakeSilent", R, Step::Handshake, 0, Fault::Silent, "ESC Error."},
        FaultCase{"RegisterStartDrop", R, Step::Start, 0, Fault::Drop, nullptr},
        FaultCase{"RegisterStartNak", R, Step::Start, 0, Fault::Nak, nullptr},
        FaultCase{"RegisterStartNakAlways", R, Step::Start, 0, Fault::NakAlways, "Program Error."},
        FaultCase{"RegisterStartSilent", R, Step::Start, 0, Fault::Silent, "Program Error."},
        FaultCase{"RegisterStartUnplug", R, Step::Start, 0, Fault::Action, "Program Error."},
        FaultCase{"RegisterHeaderDrop", R, Step::ChunkHeader, 0, Fault::Drop, nullptr},
        FaultCase{"RegisterHeaderNak", R, Step::ChunkHeader, 1, Fault::Nak, nullptr},
        FaultCase{"RegisterHeaderSilent", R, Step::ChunkHeader, -1, Fault::Silent, "Program Error."},
        FaultCase{"RegisterDataLost", R, Step::ChunkData, 0, Fault::Drop, nullptr},
        FaultCase{"RegisterDataUnplug", R, Step::ChunkData, 1, Fault::Action, "Program Error."},
        FaultCase{"RegisterTrailerDrop", R, Step::ChunkTrailer, 0, Fault::Drop, nullptr},
        FaultCase{"RegisterTrailerNakAlways", R, Step::ChunkTrailer, 0, Fault::NakAlways, "Program Error."},
        FaultCase{"RegisterTrailerRestart", R, Step::ChunkTrailer, -1, Fault::Restart,
                  "Program Error. Please restart the ESC."},
        FaultCase{"RegisterFinalDrop", R, Step::Final, 0, Fault::Drop, nullptr},
        FaultCase{"RegisterFinalSilent", R, Step::Final, 0, Fault::Silent, "Program Error."},
        FaultCase{"RegisterFinalUnplug", R, Step::Final, 0, Fault::Action, "Program Error."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
