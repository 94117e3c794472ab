// Input reports as a device sends them, through the link's report reading
// and every kind of acknowledge and reply wait, in both framings: each wait
// ends in its time, and a frame taken in stays within its 62 bytes.
#include "fuzz_port.h"
#include "link/hid_reports.h"
#include "link/link_frames.h"

namespace {

// Every wait ends within ten reads of its time-out plus their spacing.
constexpr uint64_t kLongestWaitMs = 10 * (2000 + 150) + 1500;

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool linkFraming = in.ConsumeBool();
    const int inputLength = in.ConsumeIntegralInRange(-1, 70);
    const auto device = static_cast<DeviceType>(in.ConsumeIntegralInRange(0, 7));
    const int waits = in.ConsumeIntegralInRange(1, 8);
    std::vector<std::pair<int, uint8_t>> steps;
    for (int k = 0; k < waits; ++k)
        steps.emplace_back(in.ConsumeIntegralInRange(0, 6), in.ConsumeIntegral<uint8_t>());

    fuzz::LinkRig rig(in, linkFraming, inputLength);
    rig.script.failedWrites = 0;
    rig.link.hooks.SelectedDevice = [device] { return device; };
    rig.state->SetAddress(AddressPairFor(device));
    for (const auto& [kind, code] : steps) {
        const uint64_t start = rig.clock.Now();
        switch (kind) {
        case 0: {
            ReceivedFrame frame;
            if (rig.link.ReceiveReport(frame, code * 10u)) {
                FUZZ_CHECK(frame.length >= 4 && frame.length <= 62, std::to_string(frame.length));
                (void)ParseLinkBlock(frame, rig.state->FFrameHead, code, rig.state->FFrameTail);
                (void)PresenceChannels(frame);
                (void)RegisterReadData(frame);
                (void)RegisterAckFor(static_cast<ReplyState>(code % 12), frame);
                (void)RegisterBlockAckFor(static_cast<ReplyState>(code % 12), frame);
            }
            break;
        }
        case 1: (void)rig.link.WaitAck(code); break;
        case 2: (void)rig.link.WaitBlockAck(code, 2000); break;
        case 3: (void)rig.link.PollReply(code); break;
        case 4: (void)rig.link.PollReplyTimeout(code, 300); break;
        case 5: (void)rig.link.WaitRegisterWriteAck(code & 1 ? kRegisterWriteMulti : code, code, code ^ 0x5A); break;
        case 6:
            // A command sent sets the reply the next acknowledge accepts.
            (void)rig.link.SendCommand(code);
            break;
        }
        FUZZ_CHECK(rig.clock.Now() - start <= kLongestWaitMs, std::to_string(rig.clock.Now() - start) + " ms");
        if (!rig.link.HasOpenDevice())
            break;
    }
    // The tables every report goes through.
    const uint8_t id = steps.front().second;
    const int length = InputReportLengthTable(id);
    FUZZ_CHECK(length >= 4 && length <= 62, std::to_string(length));
    FUZZ_CHECK(ClampReportLength(inputLength) >= 0 && ClampReportLength(inputLength) <= 65, "clamped");
    (void)OutputReportIdTable(id);
    return 0;
}
