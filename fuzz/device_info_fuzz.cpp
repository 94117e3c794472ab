// The device-information reply: identity texts, the device blocks and the
// settings layout they choose. Every layout must keep the settings inside
// the device buffer, whatever the texts say.
#include "core/app_state.h"
#include "core/device_family.h"
#include "fuzz_support.h"
#include "link/device_info.h"

#include <array>

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Shorter inputs are dropped. The first kDeviceInfoLength bytes are the reply, and one
    // optional byte after it holds the option bits.
    if (size < kDeviceInfoLength)
        return 0;
    std::array<uint8_t, kDeviceInfoLength> info{};
    std::copy_n(data, kDeviceInfoLength, info.begin());
    // Bit 0 chooses link framing, bit 1 the mode for ApplyDeviceInfo, bit 2 an earlier identity
    // and bit 3 the flag for IsSettingsDevice; without the byte all of them are clear.
    const uint8_t options = size > kDeviceInfoLength ? data[kDeviceInfoLength] : 0;
    const bool linkFraming = options & 1;
    const int mode = options >> 1 & 1;

    AppState state;
    state.ApplyStartValues();
    state.FLinkFraming = linkFraming;
    state.FConnected = true;
    if (options & 4) {
        // An identity from before, as a confirming read (mode 0) finds it.
        state.FController = "CAR_ESC";
        state.FHardware = "TRELQUIST_456";
    }
    const QString outcome = ApplyDeviceInfo(state, info, mode);
    (void)outcome;

    const DeviceInfoTexts texts = DecodeDeviceInfoTexts(info);
    // Each decoded identity text must come out at most 16 bytes long, whatever bytes the reply
    // held.
    for (const std::string* text : {&texts.firmware, &texts.hardware, &texts.controller})
        FUZZ_CHECK(text->size() <= 16, *text);
    // Both framings are checked for the decoded texts. Every offset must lie inside the device
    // buffer, and the settings span must end at or before its end, so an offset of 100 with a
    // length of 50 needs at least 150 bytes.
    for (const bool framing : {true, false}) {
        const SettingsLayout layout = LayoutForDevice(framing, texts.controller, texts.hardware);
        const long buffer = static_cast<long>(esc::kDeviceBufferSize);
        for (const int32_t offset : {layout.FSettingsOffset, layout.FValueOffset, layout.FModeCountOffset,
                                     layout.FMaxOffset, layout.FDefaultOffset})
            FUZZ_CHECK(offset >= 0 && offset < buffer, texts.controller + " " + texts.hardware);
        FUZZ_CHECK(layout.FSettingsLength >= 0 && layout.FSettingsOffset + layout.FSettingsLength <= buffer,
                   texts.controller + " " + texts.hardware);
        (void)SettingsReadProgressMax(framing, texts.controller, texts.hardware);
    }
    (void)IsSettingsDevice(options & 8, texts.controller, texts.hardware);
    (void)GetSettingsFamily(texts.controller, texts.hardware);
    // CopyDeviceBlocks gets a fresh identity and fresh blocks, apart from the state that
    // ApplyDeviceInfo changed.
    DeviceIdentity identity;
    DeviceBlocks blocks;
    CopyDeviceBlocks(info, texts.controller, texts.hardware, identity, blocks);
    return 0;
}
