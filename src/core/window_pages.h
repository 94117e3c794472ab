#pragma once

// The window's pages tabLayout1..13 and side-bar entries ListBoxItem1..11,
// by what they show. Several subsystems open them by number.

inline constexpr int kSideBarEntries = 11;
inline constexpr int kPageCount = 13;

enum class PageId : int {
    About = 1,
    FirstParameter = 2, // parameter pages 2..7, one per tab of the model
    LastParameter = 7,
    Device = 8, // identity and firmware upgrade
    Recorder = 9,
    SpeedCalculator = 10,
    Governor = 11,
    BoxUpgrade = 12,
    Channel = 13, // the interface box's channel settings
};

enum class SideBarEntry : int {
    About = 1,
    FirstParameter = 2, // entries 2..7 show parameter pages 2..7
    Device = 8,
    Recorder = 9,
    Calculator = 10,
    Channel = 11,
};

constexpr int Number(PageId page) { return static_cast<int>(page); }
constexpr int Number(SideBarEntry entry) { return static_cast<int>(entry); }

// Where the help browser "web" sits: beside a page with help, or parked.
inline constexpr int kWebHelpLeft = 563;
inline constexpr int kWebParkedLeft = 1800;
