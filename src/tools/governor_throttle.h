#pragma once

#include "tools/governor_setup.h"

#include <QString>
#include <array>
#include <cstdint>

// The governor page's throttle readings: the label pair beside the track
// bar's thumb and the throttle each required rotor speed needs.

inline constexpr int kPercentLabelRows = 57;

// The heights (y on the page) of the throttle labels, entry i for the
// throttle 42 + i: 424 - 20 (i div 3) - 6 (i mod 3).
const std::array<int32_t, kPercentLabelRows>& PercentLabelY();

struct TrackThrottle {
    QString percent;     // lblPercent: "40%-->"
    QString rotorRpm;    // lblRightRPM: "<-- 5120"
    int labelY = 0;      // both labels' height
    GovernorSetup::Tip tip = GovernorSetup::Tip::None;
    int tipOffset = 0;   // lblTips' height = labelY + this, when there is a tip
};

// The track bar at `percent` (40-100) with the rotor speed at 100 %.
TrackThrottle ThrottleAt(double percent, int32_t maxRotorRpm);

struct RequiredThrottle {
    QString label;       // lblRP1..3: "-->85.3%"
    GovernorSetup::Tip tip = GovernorSetup::Tip::None;
};

// The throttle a required rotor speed needs: its rounded speed as a share
// of the speed at 100 %, as a single-precision percentage shown with at most
// three significant digits; the tip compares the unrounded share. A rotor
// speed of 0 at 100 % (too few pole pairs for the limit, a huge ratio) gives
// "-->0%" and no tip.
RequiredThrottle ThrottleFor(double requiredRpm, int32_t maxRotorRpm);

// The general form with at most three significant digits (85.3, 100, 7.81).
QString GeneralText3(double value);
