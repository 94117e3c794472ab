/*
 * Turns a loaded model definition into the byte images a simulated speed controller keeps for it.
 * Pose works out one PosedItem per item from its mode and value list: a list entry, a track bar
 * value, a generic own value or a table place. Items and Item bound this by the model's item
 * count. Image lays down the tables first, then the blank image's write bytes and mode count, the
 * item count and each item's bytes, all at the layout's offsets. The family, fixed at construction
 * from the identity, decides the minimum shift, the tables and whether the count is written; only
 * Apply sets the device's layout.
 */
#include "support/model_pose.h"

#include "core/ini_document.h"
#include "core/numbers.h"
#include "core/utils.h"
#include "pages/model_definitions.h"
#include "pages/settings_map.h"

#include <algorithm>
#include <cmath>

namespace support {

namespace {

// Table lengths by mode (see TableLength): 64 bytes for mode 12, 256 for modes 4 and 8, 128 for
// modes 3 and 9.
constexpr int kSmallTable = 64;
constexpr int kSpeedTable = 128;
constexpr int kCurveTable = 256;
// Where the device keeps its tables, relative to the value offset.
constexpr int kCurveTablesAt = 32;
// 544 is 32 + 2 × 256, so two curve tables fit before the other tables begin.
constexpr int kOtherTablesAt = 544;

DeviceIdentity ProgramIdentity(const sim::SimIdentity& id)
{
    DeviceIdentity identity;
    identity.FController = id.controller;
    identity.FHardware = id.hardware;
    identity.FFirmware = id.firmware;
    return identity;
}

VERSION LoadModel(const IniDocument& ini, const sim::SimIdentity& id)
{
    VERSION model;
    // The section is picked by the same candidate choice the program makes for this identity, so
    // the tests see the model the program would show.
    LoadModelDefinition(ini, ChooseCandidates(ini, QString(), ProgramIdentity(id)), model);
    return model;
}

// Pose handles modes 5 and 6 before it asks this, so in practice it is modes 7 and 10 that come
// back with only item and mode set.
bool HasList(int mode)
{
    return mode != 5 && mode != 6 && mode != 7 && mode != 10;
}

bool IsTableMode(int mode)
{
    return mode == 3 || mode == 4 || mode == 8 || mode == 9 || mode == 12;
}

int TableLength(int mode)
{
    if (mode == 4 || mode == 8)
        return kCurveTable;
    return mode == 12 ? kSmallTable : kSpeedTable;
}

int WholeNumber(const QString& text, int fallback)
{
    // Empty or blank text reads as 0, not as the fallback; only unparseable text gives the
    // fallback. Fractions round half away from zero, e.g. "-1.5" gives -2.
    const auto value = esc::ParseDecimal(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
    return value ? static_cast<int>(std::lround(*value)) : fallback;
}

uint8_t Byte(int value)
{
    // Keeps the low 8 bits: -1 becomes 0xFF and 300 becomes 44.
    return static_cast<uint8_t>(value & 0xFF);
}

void PutAt(sim::Bytes& image, int offset, uint8_t value)
{
    // Writes outside the image are dropped silently, so a table that runs past the end is cut
    // short rather than failing.
    if (offset >= 0 && static_cast<std::size_t>(offset) < image.size())
        image[static_cast<std::size_t>(offset)] = value;
}

void PutWord(sim::Bytes& image, int offset, int value)
{
    // High byte first: 0x0123 puts 0x01 at offset and 0x23 after it.
    PutAt(image, offset, Byte(value >> 8));
    PutAt(image, offset + 1, Byte(value));
}

// Another entry than `entry` among `count`, or `entry` when there is none.
int OtherEntry(int entry, int count)
{
    // E.g. entry 2 of 3 gives 0; with one entry or none the entry stays.
    return count > 1 ? (entry + 1) % count : entry;
}

} // namespace

PoseFamily PoseFamilyOf(const sim::SimIdentity& id)
{
    // Tested in this order: an airplane controller wins even if its hardware looks like a car's,
    // and a car needs both the "CAR_ESC" controller and car hardware.
    if (sim::IsAirplaneController(id.controller))
        return PoseFamily::Airplane;
    if (id.controller == "CAR_ESC" && sim::IsCarHardware(id.hardware))
        return PoseFamily::Car;
    if (sim::IsSeriesController(id.controller))
        return PoseFamily::Series;
    return PoseFamily::Generic;
}

VERSION LoadModelFromText(const QString& iniText, const sim::SimIdentity& id)
{
    return LoadModel(IniDocument::FromText(iniText), id);
}

VERSION LoadModelFromFile(const QString& path, const sim::SimIdentity& id)
{
    return LoadModel(IniDocument::FromFile(path), id);
}

ModelPose::ModelPose(VERSION model, sim::Framing framing, sim::SimIdentity identity)
    : FModel(std::move(model))
    , FFraming(framing)
    , FIdentity(std::move(identity))
    , FFamily(PoseFamilyOf(FIdentity))
    , FLayout(sim::LayoutFor(framing, FIdentity))
{
    // Airplanes always keep one mode; other families get one per entry of the site's value list,
    // but never fewer than one.
    if (FModel.site.enabled && FFamily != PoseFamily::Airplane)
        FModeCount = std::max<int>(1, static_cast<int>(ExpandValueList(FModel.site.evalue).size()));
}

int ModelPose::ValueShift(const ITEM& item) const
{
    // E.g. a car item with minimum "1" stores entry 0 as 1; airplane and generic items store the
    // bare index.
    return FFamily == PoseFamily::Car || FFamily == PoseFamily::Series ? WholeNumber(item.min, 0) : 0;
}

PosedItem ModelPose::Pose(int index, bool factory) const
{
    const ITEM& item = FModel.items[static_cast<std::size_t>(index)];
    PosedItem p;
    p.item = index;
    p.mode = item.mode;
    const bool tables = FFamily == PoseFamily::Car || FFamily == PoseFamily::Series;

    // A track bar's range comes from min and max unless max is exactly "0"; then it comes from the
    // first and last list entries. With neither, the range stays 0..0.
    if (item.mode == 5 || item.mode == 6) {
        const QStringList options = ExpandValueList(item.evalue);
        if (item.max != QStringLiteral("0")) {
            p.trackMin = WholeNumber(item.min, 0);
            p.trackMax = WholeNumber(item.max, 0);
        } else if (!options.isEmpty()) {
            p.trackMin = WholeNumber(options.first(), 0);
            p.trackMax = WholeNumber(options.last(), 0);
        }
        // Inside the range: the marked entry of a value list, the middle of
        // a plain range; the factory keeps the low end (or the high end when
        // the stored value already is the low end).
        int value = (p.trackMin + p.trackMax) / 2;
        // For a list range the entry marked "(*)" replaces the middle once its marker is stripped;
        // if it does not parse, the middle stays.
        if (item.max == QStringLiteral("0") && !options.isEmpty())
            value = WholeNumber(QString(options[FindDefaultIndex(options)]).remove(QStringLiteral("(*)")), value);
        value = std::clamp(value, p.trackMin, p.trackMax);
        // E.g. range 0..100 keeps 50 and the factory 0; a stored 0 makes the factory 100, so the
        // two variants always differ when the range is not one value.
        if (factory)
            value = value != p.trackMin ? p.trackMin : p.trackMax;
        // Only car and series devices report the full track value; the others see just its low
        // byte.
        if (FFamily == PoseFamily::Car || FFamily == PoseFamily::Series)
            p.track = value;
        p.value = Byte(value);
        return p;
    }
    if (!HasList(item.mode))
        return p;

    const QStringList entries = ExpandValueList(item.evalue);
    p.entries = static_cast<int>(entries.size());
    p.defaultEntry = FindDefaultIndex(entries);
    // The factory takes the next entry, wrapping at the end, so it differs from the stored one
    // whenever there are two entries or more.
    p.selectedEntry = factory ? OtherEntry(p.defaultEntry, p.entries) : p.defaultEntry;
    p.percent = item.mode == 13;
    const int m = ValueShift(item);

    p.value = EntryByte(index, p.selectedEntry);
    if (p.percent) {
        p.def = EntryByte(index, p.defaultEntry);
        p.max = EntryByte(index, p.entries - 1);
    } else {
        // Only the car family stores its defaults shifted by the minimum.
        p.def = Byte(p.defaultEntry + (FFamily == PoseFamily::Car ? m : 0));
        p.max = Byte(p.entries - 1);
    }

    // E.g. mincustom 10 and maxcustom 30 store 20, and the factory stores 10.
    if (FFamily == PoseFamily::Generic && (item.mode == 1 || item.mode == 2)) {
        p.customMin = WholeNumber(item.mincustom, 0);
        p.customMax = WholeNumber(item.maxcustom, 0);
        const int middle = (p.customMin + p.customMax) / 2;
        p.customValue = factory ? (middle != p.customMin ? p.customMin : p.customMax) : middle;
    }
    // Position counts only earlier table items of the same length. E.g. modes 4, 3, 8 in that
    // order: item 2 sits at 32 + 256 = 288, item 1 at 544.
    if (tables && IsTableMode(item.mode)) {
        p.tableLength = TableLength(item.mode);
        // Each kind runs on from its own start, in item order.
        int position = item.mode == 4 || item.mode == 8 ? kCurveTablesAt : kOtherTablesAt;
        for (int k = 0; k < index; ++k) {
            const int other = FModel.items[static_cast<std::size_t>(k)].mode;
            if (IsTableMode(other) && TableLength(other) == p.tableLength)
                position += p.tableLength;
        }
        p.tableOffset = position;
    }
    return p;
}

std::vector<PosedItem> ModelPose::Items(bool factory) const
{
    std::vector<PosedItem> items;
    // Clamping keeps a negative or oversized item count from indexing past the loaded items.
    const int count = std::clamp(FModel.itemcount, 0, static_cast<int>(FModel.items.size()));
    for (int i = 0; i < count; ++i)
        items.push_back(Pose(i, factory));
    return items;
}

std::optional<PosedItem> ModelPose::Item(int item, bool factory) const
{
    if (item < 0 || item >= std::clamp(FModel.itemcount, 0, static_cast<int>(FModel.items.size())))
        return std::nullopt;
    return Pose(item, factory);
}

uint8_t ModelPose::EntryByte(int item, int entry) const
{
    // at() throws std::out_of_range for an index outside the items.
    const ITEM& it = FModel.items.at(static_cast<std::size_t>(item));
    if (it.mode == 13)
        return Byte(PercentOf(QString(ExpandValueList(it.evalue).value(entry)).remove(QStringLiteral("(*)"))).value_or(0));
    return Byte(entry + ValueShift(it));
}

sim::Bytes ModelPose::Table(const PosedItem& item, bool factory) const
{
    // A negative length gives an empty table.
    sim::Bytes table(static_cast<std::size_t>(std::max(item.tableLength, 0)));
    for (std::size_t k = 0; k < table.size(); ++k)
        table[k] = Byte(static_cast<int>(k) * 3 + item.item * 17 + (factory ? 101 : 0));
    return table;
}

sim::Bytes ModelPose::Image(int mode, bool factory) const
{
    const std::vector<PosedItem> items = Items(factory);
    sim::Bytes image(static_cast<std::size_t>(FLayout.imageSize), 0);
    // Tables first: where the byte map lets a table run over the counts,
    // defaults or maxima (a series model's curve tables), those win, as the
    // device keeps them there.
    for (const PosedItem& p : items) {
        if (p.tableOffset < 0)
            continue;
        const sim::Bytes table = Table(p, factory);
        for (std::size_t k = 0; k < table.size(); ++k)
            PutAt(image, FLayout.valueOffset + p.tableOffset + static_cast<int>(k), table[k]);
    }
    // Only layouts with a mode-count byte take the blank image's 16 bytes from the write offset
    // and its mode count.
    const sim::Bytes blank = sim::BlankImage(FLayout, mode, FModeCount);
    if (FLayout.modeCountOffset >= 0) {
        for (int k = 0; k <= 15; ++k)
            PutAt(image, FLayout.writeOffset + k, blank[static_cast<std::size_t>(FLayout.writeOffset + k)]);
        PutAt(image, FLayout.modeCountOffset, blank[static_cast<std::size_t>(FLayout.modeCountOffset)]);
    }
    // Airplane images carry no item count.
    if (FFamily != PoseFamily::Airplane)
        sim::PutItemCount(image, FLayout, FModel.itemcount);
    for (const PosedItem& p : items) {
        sim::PutItem(image, FLayout, p.item, p.value, p.def, p.max);
        if (p.customValue) {
            // Each generic own value takes three big-endian words: minimum at maxOffset + 16 + 2i,
            // maximum at maxOffset + 48 + 2i, value at valueOffset + 16 + 2i; e.g. item 3 uses
            // maxOffset + 22, maxOffset + 54 and valueOffset + 22.
            PutWord(image, FLayout.maxOffset + 16 + 2 * p.item, p.customMin);
            PutWord(image, FLayout.maxOffset + 48 + 2 * p.item, p.customMax);
            PutWord(image, FLayout.valueOffset + 16 + 2 * p.item, *p.customValue);
        }
    }
    return image;
}

void ModelPose::Apply(sim::SimSpeedController& esc) const
{
    esc.SetLayout(FLayout);
    std::vector<sim::Bytes> images;
    for (int mode = 0; mode < FModeCount; ++mode)
        images.push_back(Image(mode, false));
    esc.SetStoredModes(images);
}

void ModelPose::ApplyDifferentFactory(sim::SimSpeedController& esc) const
{
    // The layout is not set here; the images are sized and placed by this pose's layout all the
    // same.
    std::vector<sim::Bytes> images;
    for (int mode = 0; mode < FModeCount; ++mode)
        images.push_back(Image(mode, true));
    esc.SetFactoryModes(images);
}

} // namespace support
