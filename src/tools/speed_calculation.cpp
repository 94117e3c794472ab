/*
 * Turns the six number boxes and three cell-voltage texts of the speed calculator into the texts
 * of its output boxes. CalculateSpeeds returns nothing when any number box is empty and throws
 * ConversionError when one holds no number, before any output is set. After that it runs the
 * governor unit once and the column unit once for each cell voltage, all into one SpeedCalcResult.
 * Each unit rounds with RoundTo, narrows to float through ToSingle and returns at the first value
 * that does not fit, leaving its remaining fields unset. All shown numbers are formatted by
 * CalcFixed.
 */
#include "tools/speed_calculation.h"

#include "core/ini_document.h"
#include "core/numbers.h"
#include "core/utils.h"
#include "tools/governor_table.h"

#include <cmath>
#include <limits>

namespace {

// Parses with ParseIniInteger. Throwing here, rather than returning a default, makes
// CalculateSpeeds stop before any unit runs.
int32_t ToInteger(const QString& text)
{
    if (const auto value = ParseIniInteger(text))
        return *value;
    throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
}

// The pinion box is the only number box read as a decimal.
double ToFloat(const QString& text)
{
    if (const auto value = esc::ParseDecimal(text))
        return *value;
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
}

// The calculator holds its speeds and voltages in single precision; a value
// that does not fit is an overflow, which ends its unit.
std::optional<float> ToSingle(double value)
{
    // Rejects NaN, both infinities and any magnitude above the float maximum. Smaller values are
    // narrowed and may lose precision.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

// The parsed boxes in their box order: desired rotor rpm, main gear, pinion, pole pairs, KV,
// cells.
struct Numbers {
    int32_t rpm, gear;
    double pinion;
    int32_t pairs, kv, cells;
};

// Motor rpm, eRPM, governor range and throttle, all or nothing.
void GovernorUnit(const Numbers& n, SpeedCalcResult& out)
{
    float motor = 0;
    std::optional<QString> motorText;
    // With a pinion of zero or less, motor stays 0 and the motor rpm box keeps its text. Example:
    // rpm 2000, gear 100, pinion 10 gives 20000.0; with 5 pole pairs the eRPM is 100000.0.
    if (n.pinion > 0) {
        // The product is formed in 64 bits: both boxes take up to 300000.
        const auto m = ToSingle(RoundTo(static_cast<double>(int64_t{n.rpm} * n.gear) / n.pinion, 2));
        if (!m)
            return;
        motor = *m;
        motorText = CalcFixed(motor, 1);
    }
    const auto e = ToSingle(RoundTo(n.pairs * static_cast<double>(motor), 2));
    if (!e)
        return;
    // Set only after both values fit, so an overflow in either leaves both boxes untouched.
    out.motorRpm = motorText;
    out.eRpm = CalcFixed(*e, 1);
    // A zero or negative eRPM still shows its value but sets no range, row or throttle.
    if (!(*e > 0))
        return;
    const double r = RoundTo(*e, 0);
    // Clamped to the int32 maximum first so that the conversion is defined for large float values.
    const auto key = static_cast<int32_t>(std::min<double>(r, std::numeric_limits<int32_t>::max()));
    // The governor row for the rounded eRPM, searched over the whole table.
    const int row = FindGovernorRow(key, 0, esc::kGovernorRows - 1);
    out.governorRow = row;
    // Strictly greater: an eRPM equal to kGovernorLowLimit counts as Governor_Low.
    out.range = r > kGovernorLowLimit ? QStringLiteral("Governor_High") : QStringLiteral("Governor_Low");
    // The row's percent is cut to a half step before formatting: 77.8 gives "77.5%" and 77.3 gives
    // "77.0%".
    out.throttle = CalcFixed(RoundDownToHalf(GovernorTable()[static_cast<std::size_t>(row)].percent), 1) + u'%';
}

SpeedColumn ColumnUnit(const Numbers& n, const QString& cellText)
{
    SpeedColumn column;
    QString text = cellText;
    // "Other" is computed as 0 V and reported back through cellText. Pack and reach then come out
    // as 0, and belowDesired is false.
    if (text == QLatin1String("Other")) {
        text = QStringLiteral("0V");
        column.cellText = text;
    }
    // A main gear of zero or less would be a divisor in the reach formula below.
    if (text.isEmpty() || n.gear <= 0)
        return column;
    const auto volts = CellVoltage(text);
    if (!volts)
        return column;
    const auto pack = ToSingle(RoundTo(n.cells * static_cast<double>(*volts), 2));
    if (!pack)
        return column;
    // Reachable rotor rpm = KV × pack × pinion / gear, rounded to a whole number. Example: KV 500,
    // pack 39.6, pinion 10, gear 100 gives 1980.
    const auto reach = ToSingle(RoundTo(n.kv * static_cast<double>(*pack) * n.pinion / n.gear, 0));
    if (!reach)
        return column;
    column.pack = CalcFixed(*pack, 1) + u'V';
    column.rotor = CalcFixed(*reach, 0);
    // A reach of 0 is never marked as below the desired speed.
    column.belowDesired = *reach != 0 && static_cast<double>(*reach) < n.rpm;
    return column;
}

} // namespace

// Halves go to even: RoundTo(2.5, 0) is 2. A huge x can become infinite here, and ToSingle then
// rejects it.
double RoundTo(double x, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    return esc::RoundHalfEven(x * factor) / factor;
}

double RoundDownToHalf(double x)
{
    const double t = std::trunc(x);
    // A fraction of exactly one half does not count: 3.5 gives 3.0 and 3.7 gives 3.5. For negative
    // x, -3.7 gives -3.
    return x - t > 0.5 ? t + 0.5 : t;
}

std::optional<float> CellVoltage(const QString& text)
{
    QString number = text;
    // Only one trailing "V" is removed.
    if (number.endsWith(u'V'))
        number.chop(1);
    const auto value = esc::ParseDecimal(number);
    if (!value)
        return std::nullopt;
    return ToSingle(*value);
}

QString CalcFixed(double value, int decimals)
{
    if (std::fabs(value) < 1e12)
        return esc::FormatFixed(value, decimals, 12);
    // Too many digits before the point for the fixed form.
    const QString text = QString::number(value, 'e', 11);
    // Example: 1.5e12 prints as "1.50000000000e+12". The zeros and the point are stripped, and
    // reading the exponent as an int drops its "+" and leading zeros, giving "1.5E12".
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u'.'))
        mantissa.chop(1);
    return mantissa + u'E' + QString::number(text.mid(e + 1).toInt());
}

std::optional<SpeedCalcResult> CalculateSpeeds(const SpeedCalcInputs& in)
{
    // Checked before any parsing, so an empty box gives nullopt rather than an exception.
    for (const QString& text : in.numbers)
        if (text.isEmpty())
            return std::nullopt;
    const Numbers n{ToInteger(in.numbers[0]), ToInteger(in.numbers[1]), ToFloat(in.numbers[2]),
                    ToInteger(in.numbers[3]), ToInteger(in.numbers[4]), ToInteger(in.numbers[5])};
    SpeedCalcResult out;
    GovernorUnit(n, out);
    // The columns are computed even when the governor unit stopped early.
    for (int k = 0; k < kCellVoltageBoxes; ++k)
        out.columns[static_cast<std::size_t>(k)] = ColumnUnit(n, in.cells[static_cast<std::size_t>(k)]);
    return out;
}
