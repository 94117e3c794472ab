#pragma once

#include "core/window_pages.h"

#include <array>
#include <string_view>

// Which page a side-bar entry shows. Entries ListBoxItem1..11 carry Tags
// 0..10; pages are tabLayout1..13.

// The help callout panel Panel2 after every page change.
inline constexpr int kHelpCalloutLength = 0;
inline constexpr int kHelpPanelLeft = 4;
inline constexpr int kHelpPanelWidth = 215;
// The help topic of the governor page; -1 empties the help panel.
inline constexpr int kGovernorHelpIndex = 105;
inline constexpr int kNoHelpIndex = -1;

// A controller of the governor family: its third entry shows the governor
// page instead of parameter page 3 (substring test, 8-bit text).
bool IsGovernorModel(std::string_view controller);

struct SideBarContext {
    std::string_view controller; // FController
    bool relayBoxUpgrade = false; // RELAYBOX2, RELAYBOX3 or RELAYBOX4 checked
    bool relayBoxParams = false;  // RELAYBOX5 checked
};

// The tabLayout number (1..13) the entry with this Tag shows, 0 for none.
int PageForTag(int tag, const SideBarContext& context);

// Visibility of tabLayout1..13 (index 0 is tabLayout1): exactly the page of
// PageForTag shown.
std::array<bool, kPageCount> PageVisibility(int tag, const SideBarContext& context);

// Tags 1..7 and 9 show the help panel Panel6 with "web" at kWebHelpLeft;
// the others hide it and park "web".
bool TagShowsHelp(int tag);
