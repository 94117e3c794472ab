#pragma once

#include "core/device_state.h"
#include "core/model.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Where every row of a parameter page goes, worked out from the model alone so
// the widget builder only has to create what the plan says.

inline constexpr int kGroupBoxX = 9;
inline constexpr int kGroupBoxWidth = 390;
inline constexpr int kGroupBoxStartHeight = 20;
inline constexpr int kRowHeight = 40;
inline constexpr int kControlHeight = 26; // of every control in a row
inline constexpr int kModeRowHeight = 80;
inline constexpr int kPageRowX = 25;
inline constexpr int kBoxRowX = 10;

inline int RowY(int row) { return kRowHeight * row + 22; }

struct PlannedBox {
    int y = 0;
    int height = kGroupBoxStartHeight;
};

struct PlannedRow {
    int box = -1;   // index into PagePlan::boxes, -1 on the page itself
    int item = -1;  // item index; -1 for the stored-mode row
    int row = 0;    // row number within its container
    int x0 = kPageRowX;
    int Y() const { return RowY(row); }
};

struct PagePlan {
    std::vector<PlannedBox> boxes;
    std::vector<PlannedRow> rows; // in creation order; mode-7 items take no row
    // Set when an entry is neither "-" nor a whole number: the plan ends
    // before it, and building what it holds ends with this conversion error.
    std::string conversionError;
};

// The accepted item indexes of a group list, in order: "-", entries that
// are no index of this model and entries that are no number are passed over.
std::vector<int> GroupItems(const QString& group, int itemcount);

// Plans page `page`; `modeRowMade` carries across the pages of one build so
// the stored-mode row appears once. An entry that is no number ends the plan
// (see PagePlan::conversionError).
PagePlan PlanPage(const VERSION& model, int page, bool& modeRowMade);

bool IsListMode(ItemMode mode);  // 0, 11, 13 and above: a plain list
bool HasList(ItemMode mode);     // every mode with a cbItem list
bool IsTableMode(ItemMode mode); // 3, 4, 8, 9, 12: a hidden table box
int DefaultTableLength(ItemMode mode);

// The default table of a mode-4/8 (0..255) or mode-12 (all 4) item.
std::vector<uint8_t> DefaultTable(ItemMode mode);
// A 64-point speed table from lo to hi rpm, big-endian words.
std::vector<uint8_t> SpeedTable(int lo, int hi);
// The whole number written before the first "rpm" of a list entry.
std::optional<int> RpmOfEntry(const QString& entry);
// The same, where the number is needed: an entry without a whole number
// before "rpm" (or without "rpm") throws ConversionError.
int ConvertRpm(const QString& entry);

struct TrackRange {
    double min = 0;
    double max = 0;
    double step = 1;
    double value = 0;
};
// The range of a mode-5/6 track bar. A first, second or last entry of the
// list (or the item's min or max) that is no number throws ConversionError
// ("'x' is not a valid floating point value"), as does an empty list; a
// range beyond any double gives nullopt.
std::optional<TrackRange> PlanTrackBar(const ITEM& item, const QStringList& options);

// The text of a mode-10 display; empty for captions it does not know.
struct DisplayInputs {
    bool chinese = false;
    bool demo = false;
    std::span<const uint8_t> deviceBuffer;
    int valueOffset = 0;
    InfoBlock infoBlockA{};
};
QString DisplayText(const ITEM& item, int n, const DisplayInputs& in);

// Which side-bar entries the builder offers, and where.
struct SideBarInputs {
    int tabcount = 0;
    bool esc = false;          // ESCSpeedController1 checked
    bool motorChecker = false;
    bool lcdProgramCard = false;
    std::array<bool, 5> relaybox{}; // RELAYBOX1..5 checked
    bool demo = false;
    bool connected = false;
    QString controller;
};
struct SideBarPlan {
    // visible[k] for ListBoxItem(k + 1), k = 0..10; ListBoxItem1 always.
    std::array<bool, 11> visible{};
    // Position in the visible list for ListBoxItem8..11 (index 7..10), -1 unset.
    std::array<int, 11> position{};
};
SideBarPlan PlanSideBar(const SideBarInputs& in);
