#pragma once

#include "core/capacities.h"

#include <QString>
#include <array>
#include <cstdint>

// The definition of one device model as "lang.ini" describes it. Texts with a
// "c" prefix are Simplified Chinese, those with "e" English.

struct ITEM {
    QString chelp, cname, cvalue, ehelp, ename, evalue;
    QString min, max;
    QString link, locklink, minlink, maxlink;
    QString cunit, eunit, cunit1, eunit1, cunit2, eunit2;
    QString mincustom, maxcustom;
    QString cdetail, edetail;
    int32_t mode = 0;    // the item kind; selects controls, encoding and editor
    int32_t maxnode = 0; // the most nodes of a curve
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
