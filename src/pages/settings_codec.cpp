#include "pages/settings_codec.h"

#include "core/utils.h"
#include "pages/page_plan.h"
#include "pages/settings_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

// Reads and writes that would leave the image are dropped rather than
// trusted: the offsets come from the device's layout.
class Image {
public:
    explicit Image(std::span<const uint8_t> bytes)
        : FBytes(bytes)
    {
    }
    int Byte(long k) const { return k >= 0 && k < static_cast<long>(FBytes.size()) ? FBytes[static_cast<std::size_t>(k)] : 0; }
    int Word(long k) const { return (Byte(k) << 8) | Byte(k + 1); }
    bool Holds(long k, long length) const { return k >= 0 && length >= 0 && k + length <= static_cast<long>(FBytes.size()); }

private:
    std::span<const uint8_t> FBytes;
};

void Put(std::span<uint8_t> image, long k, int value)
{
    if (k >= 0 && k < static_cast<long>(image.size()))
        image[static_cast<std::size_t>(k)] = static_cast<uint8_t>(value & 0xFF);
}

// The stored-mode name whose 15 bytes start at `at`.
QString ModeNameAt(const Image& image, long at)
{
    std::array<uint8_t, kModeNameLength> name{};
    for (int k = 0; k < kModeNameLength; ++k)
        name[static_cast<std::size_t>(k)] = static_cast<uint8_t>(image.Byte(at + k));
    return DecodeModeName(name.data());
}

int ItemLimit(const VERSION& model) { return std::clamp(model.itemcount, 0, static_cast<int>(model.items.size())); }

// The map only stores the value of items 0..6 (0..7 for the V2
// controllers); a further list was never read from the device, so writing
// it would send a value the device did not give.
int AirplaneItemCount(bool v2) { return static_cast<int>(AirplaneBytes(v2).size()); }

// The items the device reports, as its image says (CO + 1), and at most
// the model's. The map gives the value bytes of further items to other
// things: in car and series images items 32-39 lie on the first bytes of the
// first curve table (and in the series layout on the stored-mode and item
// counts), in generic images items from 16 on lie on the own-value words.
// Encoding reads the count before it writes anything.
int ReportedItems(const VERSION& model, const SettingsLayout& layout, std::span<const uint8_t> bytes)
{
    return std::min(ItemLimit(model), Image(bytes).Byte(layout.FModeCountOffset + 1));
}

std::map<int, TablePlace> TablesByItem(const VERSION& model)
{
    std::map<int, TablePlace> byItem;
    for (const TablePlace& place : TablePlaces(model))
        byItem[place.item] = place;
    return byItem;
}

// The fixed bytes are read where encoding writes them, at the value offset
// (byte 7 in the LINK layout), so both agree in either framing.
DecodedSettings DecodeAirplane(bool v2, const SettingsLayout& layout, const Image& image)
{
    DecodedSettings out;
    const std::vector<AirplaneByte> bytes = AirplaneBytes(v2);
    for (int k = 0; k < static_cast<int>(bytes.size()); ++k) {
        ItemValues item;
        item.item = k;
        item.reported = true;
        item.list = ListValues{false, bytes[k].def, true, bytes[k].max, image.Byte(layout.FValueOffset + k)};
        out.items.push_back(item);
    }
    return out;
}

} // namespace

CodecFamily CodecFamilyOf(const DeviceIdentity& identity)
{
    return {GetSettingsFamily(identity.FController, identity.FHardware), IsAirplaneV2Controller(identity.FController)};
}

DecodedSettings DecodeSettings(CodecFamily kind, const VERSION& model, const SettingsLayout& layout,
                               std::span<const uint8_t> bytes)
{
    const Image image(bytes);
    const SettingsFamily family = kind.family;
    if (family == SettingsFamily::Airplane)
        return DecodeAirplane(kind.airplaneV2, layout, image);

    DecodedSettings out;
    const int SO = layout.FSettingsOffset;
    const int VO = layout.FValueOffset;
    const int CO = layout.FModeCountOffset;
    const int XO = layout.FMaxOffset;
    const int DO = layout.FDefaultOffset;

    if (model.site.enabled) {
        StoredModeValues mode;
        mode.count = image.Byte(CO) + 1;
        mode.index = image.Byte(SO);
        mode.name = ModeNameAt(image, SO + 1);
        out.storedMode = mode;
    }

    const int count = image.Byte(CO + 1);
    out.tooManyItems = model.max < count;

    const bool car = family == SettingsFamily::Car;
    const bool generic = family == SettingsFamily::Generic;
    const std::map<int, TablePlace> tables = TablesByItem(model);

    for (int i = 0; i < ItemLimit(model); ++i) {
        const ITEM& def = model.items[static_cast<std::size_t>(i)];
        const ItemMode mode = def.Mode();
        ItemValues item;
        item.item = i;
        if (i >= count) {
            // The device does not have this item; its bytes belong to
            // something else (see ReportedItems), so nothing is read there.
            if (HasList(mode) || mode == ItemMode::Track || mode == ItemMode::TrackAlternate)
                out.items.push_back(item);
            continue;
        }
        constexpr bool enabled = true; // the device reports the item
        const int d = image.Byte(DO + i);
        const int x = image.Byte(XO + i);
        const int v = image.Byte(VO + i);
        item.reported = true;
        if (mode == ItemMode::PercentList) {
            item.list = ListValues{true, d, enabled, x, v};
        } else if (IsListMode(mode) || mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths) {
            // Car and series devices count their list values from ITEM.min;
            // car devices their defaults too.
            const std::optional<int> m = generic ? std::optional<int>(0) : ItemMinimum(def);
            if (!m) {
                item.unusable = true;
            } else {
                const bool plain = IsListMode(mode);
                item.list = ListValues{false, (car && plain) ? d - *m : d, enabled, x, v - *m};
            }
            if (generic && (mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths)) {
                const double scale = mode == ItemMode::ListOwnTenths ? 10.0 : 1.0;
                item.custom = CustomValues{image.Word(XO + 16 + 2 * i) / scale, image.Word(XO + 48 + 2 * i) / scale,
                                           image.Word(VO + 16 + 2 * i) / scale};
            }
        } else if (IsTableMode(mode)) {
            item.list = ListValues{false, d, enabled, x, v};
            const auto place = tables.find(i);
            if (!generic && place != tables.end()) {
                const long at = VO + place->second.offset;
                const long length = place->second.length;
                if (image.Holds(at, length))
                    item.tableHex = QString::fromLatin1(BytesToHex(bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length))));
            }
        } else if (mode == ItemMode::Track || mode == ItemMode::TrackAlternate) {
            if (!generic)
                item.track = v;
        }
        if (item.list || item.track || item.custom || item.tableHex || item.unusable)
            out.items.push_back(item);
    }
    return out;
}

namespace {

const ItemReading& ReadingOf(const PageReadings& readings, int i)
{
    static const ItemReading kNothing;
    return i < static_cast<int>(readings.items.size()) ? readings.items[static_cast<std::size_t>(i)] : kNothing;
}

// Whole numbers far outside a byte's or word's range cannot come from the
// controls; the clamp only keeps the conversion defined.
int Truncated(double value) { return static_cast<int>(std::trunc(std::clamp(value, -1e9, 1e9))); }

void PutWord(std::span<uint8_t> image, long k, int value)
{
    Put(image, k, value >> 8);
    Put(image, k + 1, value);
}

void EncodeStoredMode(bool trimBlanks, const SettingsLayout& layout, const PageReadings& readings, std::span<uint8_t> image)
{
    if (readings.modeIndex)
        Put(image, layout.FSettingsOffset, *readings.modeIndex);
    // A name as the image holds it is left alone: written again it would
    // lose its zero padding, its blanks (car and series) or bytes that are
    // no UTF-8, though nobody changed it.
    if (readings.modeName && *readings.modeName != ModeNameAt(Image(image), layout.FSettingsOffset + 1)) {
        const auto name = EncodeModeName(*readings.modeName, trimBlanks);
        for (int k = 0; k < kModeNameLength; ++k)
            Put(image, layout.FSettingsOffset + 1 + k, name[static_cast<std::size_t>(k)]);
    }
}

// A percent list stores the number of its chosen entry.
void PutPercent(std::span<uint8_t> image, long k, const ItemReading& r)
{
    if (!r.selected)
        return;
    if (const auto percent = PercentOf(r.selectedText))
        Put(image, k, *percent);
}

// Only a text that gives the table's full length is copied: anything else
// would leave part of the table as it was and part new.
void PutTable(std::span<uint8_t> image, long at, int length, const ItemReading& r)
{
    if (!r.tableText || at < 0 || at + length > static_cast<long>(image.size()))
        return;
    std::vector<uint8_t> table(static_cast<std::size_t>(length));
    if (HexToBytes(r.tableText->toStdString(), table) != length)
        return;
    std::copy(table.begin(), table.end(), image.begin() + at);
}

void EncodeCarOrSeries(const VERSION& model, const SettingsLayout& layout, const PageReadings& readings, std::span<uint8_t> image)
{
    const int VO = layout.FValueOffset;
    const std::map<int, TablePlace> tables = TablesByItem(model);
    const int reported = ReportedItems(model, layout, image);
    for (int i = 0; i < reported; ++i) {
        const ITEM& def = model.items[static_cast<std::size_t>(i)];
        const ItemMode mode = def.Mode();
        const ItemReading& r = ReadingOf(readings, i);
        if (mode == ItemMode::PercentList) {
            PutPercent(image, VO + i, r);
        } else if (IsListMode(mode) || mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths) {
            const std::optional<int> m = ItemMinimum(def);
            if (m && r.selected)
                Put(image, VO + i, *m + *r.selected);
        } else if (IsTableMode(mode)) {
            if (r.selected)
                Put(image, VO + i, *r.selected);
            const auto place = tables.find(i);
            if (place != tables.end())
                PutTable(image, VO + place->second.offset, place->second.length, r);
        } else if (mode == ItemMode::Track || mode == ItemMode::TrackAlternate) {
            if (r.track)
                Put(image, VO + i, Truncated(*r.track));
        }
    }
}

void EncodeGeneric(const VERSION& model, const SettingsLayout& layout, const PageReadings& readings, std::span<uint8_t> image)
{
    const int VO = layout.FValueOffset;
    const int reported = ReportedItems(model, layout, image);
    for (int i = 0; i < reported; ++i) {
        const ItemMode mode = model.items[static_cast<std::size_t>(i)].Mode();
        const ItemReading& r = ReadingOf(readings, i);
        if (!HasList(mode))
            continue;
        if (mode == ItemMode::PercentList)
            PutPercent(image, VO + i, r);
        else if (r.selected)
            Put(image, VO + i, *r.selected);
        // The own value counts only while the list's last entry ("custom") is chosen.
        if ((mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths) && r.lastSelected && r.number) {
            const int word = mode == ItemMode::ListOwnTenths ? Truncated(std::nearbyint(*r.number * 10.0)) : Truncated(*r.number);
            PutWord(image, VO + 16 + 2 * i, word);
        }
    }
}

void EncodeAirplane(bool v2, const VERSION& model, const SettingsLayout& layout, const PageReadings& readings, std::span<uint8_t> image)
{
    const int n = std::min(ItemLimit(model), AirplaneItemCount(v2));
    for (int i = 0; i < n; ++i) {
        const ItemReading& r = ReadingOf(readings, i);
        if (model.items[static_cast<std::size_t>(i)].Mode() != ItemMode::Hidden && r.selected)
            Put(image, layout.FValueOffset + i, *r.selected);
    }
}

} // namespace

void EncodeSettings(CodecFamily kind, const VERSION& model, const SettingsLayout& layout, const PageReadings& readings,
                    std::span<uint8_t> image)
{
    switch (kind.family) {
    case SettingsFamily::Airplane: EncodeAirplane(kind.airplaneV2, model, layout, readings, image); return;
    case SettingsFamily::Car:
    case SettingsFamily::Series:
        if (model.site.enabled)
            EncodeStoredMode(true, layout, readings, image);
        EncodeCarOrSeries(model, layout, readings, image);
        return;
    case SettingsFamily::Generic:
        if (model.site.enabled)
            EncodeStoredMode(false, layout, readings, image);
        EncodeGeneric(model, layout, readings, image);
        return;
    }
}

ShownPage PageAfterDecode(const ShownPageInputs& in)
{
    static constexpr std::array<std::string_view, 12> kParameterControllers{
        "AIRPLANE_ESC", "Quorvane_V3", "Quorvane_V4", "Quorvane_HV_V4", "Quorvane_HV_V4.1", "ZORVIK_V5",
        "BOAT_ESC", "MOTOR_CHECKER", "CAR_ESC", "K.NET2 Adapter", "Velmor ESC", "Velmor HV ESC"};
    const bool known = std::any_of(kParameterControllers.begin(), kParameterControllers.end(),
                                   [&](std::string_view name) { return in.controller.find(name) != std::string_view::npos; });
    if (in.speedControllerSelected && in.readFailCount != 3 && in.hardware != "0" && known)
        return ShownPage::FirstParameterPage;
    return in.relaybox5Selected ? ShownPage::ChannelPage : ShownPage::DevicePage;
}
