#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The helicopter speed calculator: from the desired rotor speed, the gears,
// the motor and the battery to the motor's and the controller's speeds, the
// governor range and throttle, and for three cell voltages the pack voltage
// and the rotor speed reachable at full throttle.

inline constexpr int kSpeedInputBoxes = 6;   // calcTextBox1..6
inline constexpr int kCellVoltageBoxes = 3;  // calcTextBox7..9
// The largest value a number box of the calculator takes.
inline constexpr int kCalcBoxLimit = 300000;

// x rounded to `decimals` decimals: x x 10^d to the nearest whole number,
// halves to even, divided again.
double RoundTo(double x, int decimals);

// The whole part of x, plus 0.5 when its fraction is above one half.
double RoundDownToHalf(double x);

// A cell-voltage box's text without one trailing "V", read as a number;
// nullopt when that is no number ("LiPo 3.7V" until an item is chosen).
std::optional<float> CellVoltage(const QString& text);

// Fixed with `decimals` decimals, the last rounded half away from zero, at
// most 12 significant digits; longer whole parts in exponent form.
QString CalcFixed(double value, int decimals);

struct SpeedCalcInputs {
    std::array<QString, kSpeedInputBoxes> numbers; // rpm, gear, pinion, pole pairs, KV, cells
    std::array<QString, kCellVoltageBoxes> cells;  // normal, maximum, minimum cell voltage
};

// One voltage column. Nothing is set when the column is not calculated (no
// text, no main gear, a voltage that is no number): its boxes stay.
struct SpeedColumn {
    std::optional<QString> cellText; // "0V" in place of "Other"
    std::optional<QString> pack;     // "39.6V"
    std::optional<QString> rotor;    // "3064"
    std::optional<bool> belowDesired; // the reachable speed stays below the desired one (shown red)
};

// What the outputs become; a box whose field is empty keeps its text.
struct SpeedCalcResult {
    std::optional<QString> motorRpm;   // calcTextBox18
    std::optional<QString> eRpm;       // calcTextBox19
    std::optional<QString> range;      // calcTextBox16: "Governor_High" / "Governor_Low"
    std::optional<QString> throttle;   // calcTextBox17: "77.5%"
    std::optional<int> governorRow;
    std::array<SpeedColumn, kCellVoltageBoxes> columns;
};

// Nothing when one of the six number boxes is empty. Throws ConversionError
// when one of them holds no number; nothing is computed then. A unit whose
// values leave what the boxes can show (overflowing, not finite) changes
// none of its boxes.
std::optional<SpeedCalcResult> CalculateSpeeds(const SpeedCalcInputs& in);
