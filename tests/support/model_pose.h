#pragma once

#include "core/model.h"
#include "sim/sim_identity.h"
#include "sim/sim_speed_controller.h"

#include <QString>
#include <optional>
#include <vector>

// Makes a simulated speed controller pose as one model section of
// "lang.ini": its stored-mode images (and factory images) carry an item
// count and, per item, a value, default and maximum that the model's
// controls can show, each at the place the device's own layout gives. A
// program that identifies such a device reads and shows its settings with
// nothing out of range.
//
//     const VERSION model = support::LoadModelFromFile(langIniPath, id);
//     const support::ModelPose pose(model, framing, id);
//     pose.Apply(esc);                 // stored and factory images alike
//     pose.ApplyDifferentFactory(esc); // factory images with other values
//
// The values a device keeps are chosen from the definition alone: a list's
// default entry, its entry count - 1 as maximum, a percentage list by its
// percentages, a track bar's value inside its range; the factory variant
// picks another entry or value wherever the definition offers one.

namespace support {

// The byte map the device itself uses for its settings, from its identity.
enum class PoseFamily { Airplane, Car, Series, Generic };
PoseFamily PoseFamilyOf(const sim::SimIdentity& identity);

// A model section read through the program's loader: from a "lang.ini"
// text or file, the section chosen by the device identity as the program
// would choose it.
VERSION LoadModelFromText(const QString& iniText, const sim::SimIdentity& identity);
VERSION LoadModelFromFile(const QString& path, const sim::SimIdentity& identity);

// One item as the device keeps it in one variant (stored or factory).
struct PosedItem {
    int item = 0;
    int mode = 0;
    // The list the item shows (modes with a list): entries, default entry and
    // the entry the device value selects.
    int entries = 0;
    int defaultEntry = 0;
    int selectedEntry = 0;
    bool percent = false; // entries "N%": value, default and maximum are percentages
    // The bytes at value, default and maximum offset + item.
    uint8_t value = 0;
    uint8_t def = 0;
    uint8_t max = 0;
    // Track bar (modes 5 and 6): its range and the value the device holds.
    std::optional<int> track;
    int trackMin = 0, trackMax = 0;
    // Generic own value of a mode-1/2 item, in device words (tenths for mode 2).
    std::optional<int> customValue;
    int customMin = 0, customMax = 0;
    // Car and series tables: offset relative to the value offset and length.
    int tableOffset = -1;
    int tableLength = 0;
};

class ModelPose {
public:
    ModelPose(VERSION model, sim::Framing framing, sim::SimIdentity identity);

    const VERSION& Model() const { return FModel; }
    PoseFamily Family() const { return FFamily; }
    const sim::SimSettingsLayout& Layout() const { return FLayout; }
    // The stored modes the device keeps: one per stored-mode entry of the
    // model, or one when the model has no stored modes.
    int ModeCount() const { return FModeCount; }

    // Every item the device holds, in the stored or the factory variant.
    std::vector<PosedItem> Items(bool factory = false) const;
    std::optional<PosedItem> Item(int item, bool factory = false) const;

    // The value byte the device keeps when entry `entry` of the item's list is
    // chosen: the entry index (plus the item's minimum where the family adds
    // it), or the entry's percentage.
    uint8_t EntryByte(int item, int entry) const;

    // One image of stored mode `mode` by the device's layout.
    sim::Bytes Image(int mode, bool factory = false) const;
    // The table bytes the device keeps for a table item.
    sim::Bytes Table(const PosedItem& item, bool factory = false) const;

    // Sets the device's layout, its stored modes and its factory images (both
    // the stored variant).
    void Apply(sim::SimSpeedController& esc) const;
    // Replaces only the factory images by the factory variant.
    void ApplyDifferentFactory(sim::SimSpeedController& esc) const;

private:
    PosedItem Pose(int index, bool factory) const;
    // What car and series devices add to a list index: the item's minimum.
    int ValueShift(const ITEM& item) const;

    VERSION FModel;
    sim::Framing FFraming;
    sim::SimIdentity FIdentity;
    PoseFamily FFamily;
    sim::SimSettingsLayout FLayout;
    int FModeCount = 1;
};

} // namespace support
