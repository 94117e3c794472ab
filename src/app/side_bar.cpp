/*
 * Maps a side-bar entry's Tag to the tabLayout page it shows. Tags 3, 7 and 10 also depend on the
 * controller text and the relay-box checks. PageVisibility turns that page number into an array
 * with one true entry, and TagShowsHelp picks the tags that show the help panel.
 */
#include "app/side_bar.h"

bool IsGovernorModel(std::string_view controller)
{
    static constexpr std::string_view kFamilies[] = {
        "Quorvane_HV_V4.1", "Quorvane_HV_V4", "Quorvane_V4", "ZORVIK_V5",
        "K.NET2 Adapter",   "Velmor ESC",     "Velmor HV ESC"};
    for (const std::string_view family : kFamilies)
        if (controller.find(family) != std::string_view::npos)
            return true;
    return false;
}

int PageForTag(int tag, const SideBarContext& context)
{
    switch (tag) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return IsGovernorModel(context.controller) ? 11 : 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 7;
    case 7:
        if (context.relayBoxUpgrade)
            return 12;
        // The upgrade check comes first: with RELAYBOX2 and RELAYBOX5 both checked, tag 7 gives
        // page 12. With only RELAYBOX5 checked it gives 0, so no page shows.
        return context.relayBoxParams ? 0 : 8;
    case 8: return 9;
    case 9: return 10;
    case 10:
        return context.relayBoxParams && context.controller.find("RELAYBOX") != std::string_view::npos ? 13 : 0;
    default: return 0;
    }
}

std::array<bool, kPageCount> PageVisibility(int tag, const SideBarContext& context)
{
    std::array<bool, kPageCount> visible{};
    const int page = PageForTag(tag, context);
    // Page 0, for no page, leaves every entry false.
    if (page >= 1 && page <= kPageCount)
        visible[static_cast<size_t>(page - 1)] = true;
    return visible;
}

bool TagShowsHelp(int tag) { return (tag >= 1 && tag <= 7) || tag == 9; }
