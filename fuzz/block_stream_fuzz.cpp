// Block streams as a device sends them: device information, settings and
// the recorder ring, in both framings. The stream never writes outside its
// buffer, hands the recorder at most one ring at a time, and ends soon after
// the device falls silent.
#include "fuzz_port.h"
#include "link/device_info.h"

#include <memory>

namespace {

// Silence costs at most ten reads before the stream gives up, a few more
// while requests are repeated; failed sends at most their 1.5 s window each.
constexpr uint64_t kAfterSilenceMs = 60000;
constexpr int kReadsAfterSilence = 200;

constexpr uint8_t kCodes[] = {cmdDeviceInfo, cmdReadSettings, cmdRecorderStream, cmdFactoryDefaults};

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool linkFraming = in.ConsumeBool();
    const uint8_t code = kCodes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCodes) - 1)];
    const bool ackFirst = in.ConsumeBool();
    const bool airplane = in.ConsumeBool();
    const auto failedWrites = in.ConsumeIntegral<uint8_t>();

    fuzz::LinkRig rig(in, linkFraming, 65);
    // Most runs send everything; some lose a few of the first requests.
    rig.script.failedWrites = (failedWrites & 0xC0) == 0xC0 ? failedWrites & 0x3F : 0;
    rig.state->FController = airplane ? "AIRPLANE" : "CAR_ESC";
    std::size_t recordBytes = 0;
    rig.link.hooks.RecorderRecords = [&](std::span<const uint8_t> records) {
        FUZZ_CHECK(records.size() <= 192, std::to_string(records.size()));
        recordBytes += records.size();
    };

    // Exactly the buffer's size on the heap, so a write past it is caught.
    auto destination = std::make_unique<std::array<uint8_t, DeviceLink::kStreamBufferSize>>();
    const bool complete = rig.link.ReadBlockStream(code, *destination, ackFirst);

    if (rig.script.ended) {
        FUZZ_CHECK(rig.clock.Now() - rig.script.endedAt <= kAfterSilenceMs,
                   std::to_string(rig.clock.Now() - rig.script.endedAt) + " ms after the device fell silent");
        FUZZ_CHECK(rig.script.readsAfterEnd <= kReadsAfterSilence, std::to_string(rig.script.readsAfterEnd) + " reads");
    }
    // What a complete information stream holds goes on to identification.
    if (complete && code == cmdDeviceInfo) {
        std::array<uint8_t, kDeviceInfoLength> info{};
        std::copy_n(destination->begin(), kDeviceInfoLength, info.begin());
        (void)ApplyDeviceInfo(*rig.state, info, 1);
    }
    return 0;
}
