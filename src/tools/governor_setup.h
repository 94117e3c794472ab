#pragma once

#include "core/device_state.h"

#include <QString>

// The values the governor page shows each time it is opened, from the
// device's motor-speed limit and the gear set-up typed on the page.

struct GovernorInputs {
    bool demo = false;      // Demo1 checked: a fixed limit of 512
    InfoBlock infoBlockB{}; // bytes 3 (high) and 4: thousands of electrical rpm
    bool byTeeth = false;   // rbDJC checked: ratio from the teeth counts
    double mainTeeth = 0;   // nbZC
    double motorTeeth = 0;  // nbDJC
    double ratio = 0;       // nbCB
    double poles = 0;       // nbPoles
    double percent = 0;     // tbPercent
};

struct GovernorSetup {
    enum class Tip { None, High, Low };

    int maxERpm = 0;     // FMaxERpm
    float gearRatio = 0; // FGearRatio
    int poles = 0;       // FPoles
    int maxRotorRpm = 0; // FMaxRotorRpm
    QString highRpm;     // lblHighRPM
    QString lowRpm;      // lblLowRPM
    QString rightRpm;    // lblRightRPM ("<-- " + value)
    Tip tip = Tip::None; // above 90 %: High, below 60 %: Low
    int tipOffset = 0;   // lblTips' top = lblRightRPM's top + this
};

// Texts of the tips (LangKey keys and their one default).
inline const char* const kTipHighKey = "ThHigh";
inline const char* const kTipHighDefault = "TH is too high";
inline const char* const kTipLowKey = "ThLow";
inline const char* const kTipLowDefault = "TH is too low";

// How the rotor speeds at 40 % and at the track bar's throttle are written:
// the page set-up and the poles box in the shortest general form (12801 x
// 0.4 shows 5120.4), the other set-up boxes truncated (5120).
enum class RpmForm { General, Truncated };

// FMaxRotorRpm = (FMaxERpm div (poles div 2)) * 1000 / ratio, truncated.
// Zero pole pairs or a zero ratio (the page's limits rule both out) give 0
// instead of a division by zero. The maximum of nbRPM1..3 is maxRotorRpm.
GovernorSetup ComputeGovernorSetup(const GovernorInputs& in);
// The same from the limit the page set-up found, for a change on the page;
// in.demo and in.infoBlockB are not read.
GovernorSetup ComputeGovernorRange(const GovernorInputs& in, int maxERpm, RpmForm form);
