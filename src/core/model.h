#pragma once

#include "core/capacities.h"

#include <QString>
#include <array>
#include <cstdint>

// The definition of one device model as "lang.ini" describes it. Texts with a
// "c" prefix are Simplified Chinese, those with "e" English.

// What an item is, from its "_mode" key. Values from the file that name no
// kind here still occur (13 and above are plain lists, like 0 and 11).
enum class ItemMode : int32_t {
    List = 0,
    ListOwnValue = 1,       // list whose last entry opens a whole-number box
    ListOwnTenths = 2,      // the same with tenths
    BarTable = 3,           // 64-point speed table, bar-table editor
    Table = 4,              // 256-byte table
    Track = 5,              // track bar
    TrackAlternate = 6,     // track bar
    Hidden = 7,             // no control
    Curve = 8,              // 256-point curve
    SpeedCurve = 9,         // 64-point speed curve
    Display = 10,           // read-only display
    ListAlternate = 11,
    FrequencyCurve = 12,
    PercentList = 13,       // "N%" entries
};

struct ITEM {
    QString chelp, cname, cvalue, ehelp, ename, evalue;
    QString min, max;
    QString link, locklink, minlink, maxlink;
    QString cunit, eunit, cunit1, eunit1, cunit2, eunit2;
    QString mincustom, maxcustom;
    QString cdetail, edetail;
    int32_t mode = 0;    // the item kind; selects controls, encoding and editor
    int32_t maxnode = 0; // the most nodes of a curve

    ItemMode Mode() const { return static_cast<ItemMode>(mode); }
};

struct TAB {
    QString cname, cdetail, ename, edetail;
    QString icon;
    // Comma-separated 0-based item indexes; "-" opens a group box.
    QString group;
};

struct SITE {
    bool enabled = false; // page 1 carries the stored-mode row
    QString cvalue, evalue, link, chelp, ehelp;
};

struct VERSION {
    int32_t tabcount = 0;
    int32_t itemcount = 0;
    int32_t max = 0; // the most items a device may report
    int32_t addon = 0;
    SITE site;
    std::array<TAB, esc::kMaxTabs> tabs;
    std::array<ITEM, esc::kMaxItems> items;
};
