/*
 * Builds the simulated device's identity record and settings layouts. InfoBytes packs three texts
 * and two 16-byte blocks into an 80-byte record; the classification helpers sort hardware and
 * controller names; LayoutFor picks a layout by framing and identity; the image helpers write a
 * blank settings image and single items into it, skipping offsets that are negative or past its
 * end.
 */
#include "sim/sim_identity.h"

#include <algorithm>

namespace sim {

namespace {

// Positions here count from 0, unlike HardwareAt's.
bool HasAt(const std::string& text, size_t pos, const char* what)
{
    const size_t n = std::string::traits_type::length(what);
    return text.size() >= pos + n && text.compare(pos, n, what) == 0;
}

bool OneOf(const std::string& text, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return text == name; });
}

void PutText(Bytes& out, size_t at, const std::string& text)
{
    // At most 16 bytes and no terminator; longer text is cut, shorter text leaves the zeros
    // already there.
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 16), out.begin() + static_cast<long>(at));
}

} // namespace

void SimIdentity::SetExtraText(const std::string& text)
{
    // Clearing first leaves zeros after a text shorter than 16 bytes.
    block1.fill(0);
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 16), block1.begin());
}

Bytes SimIdentity::InfoBytes() const
{
    // Firmware at 0, hardware at 16, controller at 32, block 1 at 48, block 2 at 64, each 16
    // bytes.
    Bytes info(80, 0);
    PutText(info, 0, firmware);
    PutText(info, 16, hardware);
    PutText(info, 32, controller);
    std::copy(block1.begin(), block1.end(), info.begin() + 48);
    std::copy(block2.begin(), block2.end(), info.begin() + 64);
    return info;
}

bool IsCarHardware(const std::string& hw)
{
    // rfind with position 0 tests only for a prefix.
    if (hw.rfind("TRELQUIST_456", 0) == 0)
        return true;
    if (hw.rfind("QX4", 0) != 0)
        return false;
    // Characters counted from 1: "SD" at 6-7 or 7-8, "BSD" at 6-8 or 7-9.
    return HasAt(hw, 5, "SD") || HasAt(hw, 6, "SD") || HasAt(hw, 5, "BSD") || HasAt(hw, 6, "BSD");
}

bool IsAirplaneController(const std::string& c)
{
    return OneOf(c, {"AIRPLANE", "AIRPLANE_PID", "AIRPLANE_V2", "AIRPLANE_PID_V2"});
}

bool IsSeriesController(const std::string& c)
{
    return OneOf(c, {"Quorvane_HV_V4.1", "Quorvane_HV_V4", "Quorvane_V4", "Quorvane_V4_FL", "ZORVIK_V5",
                     "K.NET2 Adapter", "Velmor ESC", "Velmor HV ESC"});
}

bool TakesGeneralFormForMode(const std::string& c)
{
    return c == "AIRPLANE" || c == "AIRPLANE_PID";
}

SimSettingsLayout LayoutFor(Framing framing, const SimIdentity& id)
{
    if (framing == Framing::Register) {
        const std::string& hw = id.hardware;
        // "KZ" at index 5 or 7 of hardware starting "QX4" selects the smaller second value.
        const bool kz = hw.rfind("QX4", 0) == 0 && (HasAt(hw, 5, "KZ") || HasAt(hw, 7, "KZ"));
        return {2048, kz ? 48 : 688, 48, 4096, 2064, 96, 16};
    }
    // The -1 entries mark parts a layout lacks; the helpers below skip negative offsets.
    if (IsAirplaneController(id.controller))
        return {0, 16, -1, 16, 7, -1, -1};
    if (id.controller == "CAR_ESC" && IsCarHardware(id.hardware))
        return {48, 688, 1376, 4832, 64, 1424, 16};
    if (IsSeriesController(id.controller))
        return {48, 96, 96, 736, 64, 144, 16};
    return {176, 64, 0, 240, 192, 96, 32};
}

Bytes BlankImage(const SimSettingsLayout& layout, int mode, int modeCount)
{
    // Without a mode count offset the image stays all zeros.
    Bytes image(static_cast<size_t>(layout.imageSize), 0);
    if (layout.modeCountOffset < 0)
        return image;
    const size_t so = static_cast<size_t>(layout.writeOffset);
    if (so < image.size())
        image[so] = static_cast<uint8_t>(mode);
    // Mode 0 gets the name "MODE 1"; the byte at modeCountOffset holds the count minus one.
    PutModeName(image, layout, "MODE " + std::to_string(mode + 1));
    if (static_cast<size_t>(layout.modeCountOffset) < image.size())
        image[static_cast<size_t>(layout.modeCountOffset)] = static_cast<uint8_t>(modeCount - 1);
    return image;
}

namespace {

void PutByte(Bytes& image, int offset, uint8_t value)
{
    // Offsets outside the image are skipped without notice.
    if (offset >= 0 && static_cast<size_t>(offset) < image.size())
        image[static_cast<size_t>(offset)] = value;
}

} // namespace

void PutItem(Bytes& image, const SimSettingsLayout& layout, int item, uint8_t value, uint8_t def, uint8_t max)
{
    PutByte(image, layout.valueOffset + item, value);
    if (layout.defaultOffset >= 0)
        PutByte(image, layout.defaultOffset + item, def);
    if (layout.maxOffset >= 0)
        PutByte(image, layout.maxOffset + item, max);
}

void PutItemCount(Bytes& image, const SimSettingsLayout& layout, int count)
{
    // The item count sits in the byte after the mode count.
    if (layout.modeCountOffset >= 0)
        PutByte(image, layout.modeCountOffset + 1, static_cast<uint8_t>(count));
}

void PutModeName(Bytes& image, const SimSettingsLayout& layout, const std::string& name)
{
    const size_t at = static_cast<size_t>(layout.writeOffset) + 1;
    // The name takes the 15 bytes after writeOffset, padded with spaces and cut at 15 characters.
    if (layout.modeCountOffset < 0 || at + 15 > image.size())
        return;
    std::fill_n(image.begin() + static_cast<long>(at), 15, 0x20);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 15), image.begin() + static_cast<long>(at));
}

} // namespace sim
