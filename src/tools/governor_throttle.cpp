/*
 * Formats the governor page's throttle readings. ThrottleAt places the percent and speed labels
 * beside the thumb by the PercentLabelY table. ThrottleFor turns a required rotor speed into a
 * percentage label through GeneralText3, which keeps three significant digits. Both take their tip
 * from TipFor's 60 and 90 thresholds.
 */
#include "tools/governor_throttle.h"

#include "core/numbers.h"

#include <cmath>

namespace {

QString General(double v) { return QString::number(v, 'g', 15); }

// Zeros are stripped only after a point, so "100" stays while "85.30" becomes "85.3" and "7.00"
// becomes "7".
QString WithoutTrailingZeros(QString text)
{
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

GovernorSetup::Tip TipFor(double percent)
{
    if (percent > 90)
        return GovernorSetup::Tip::High;
    if (percent < 60)
        return GovernorSetup::Tip::Low;
    return GovernorSetup::Tip::None;
}

} // namespace

const std::array<int32_t, kPercentLabelRows>& PercentLabelY()
{
    static const auto table = [] {
        std::array<int32_t, kPercentLabelRows> y{};
        for (int i = 0; i < kPercentLabelRows; ++i)
            y[static_cast<std::size_t>(i)] = 424 - 20 * (i / 3) - 6 * (i % 3);
        return y;
    }();
    return table;
}

TrackThrottle ThrottleAt(double percent, int32_t maxRotorRpm)
{
    TrackThrottle t;
    t.percent = General(percent) + QStringLiteral("%-->");
    t.rotorRpm = QStringLiteral("<-- ") + General(maxRotorRpm * (percent / 100));
    // Below 43 the labels stay at row 0. For 50.7, trunc(8.7) gives row 8, and above 97 the last
    // row, 56, is used.
    int row = 0;
    if (percent > 97)
        row = kPercentLabelRows - 1;
    else if (percent >= 43)
        row = static_cast<int>(std::trunc(percent - 42));
    t.labelY = PercentLabelY()[static_cast<std::size_t>(row)];
    t.tip = TipFor(percent);
    t.tipOffset = t.tip == GovernorSetup::Tip::High ? 20 : t.tip == GovernorSetup::Tip::Low ? -20 : 0;
    return t;
}

RequiredThrottle ThrottleFor(double requiredRpm, int32_t maxRotorRpm)
{
    // Guards the division below.
    if (maxRotorRpm == 0)
        return {QStringLiteral("-->0%"), GovernorSetup::Tip::None};
    const double share = esc::RoundHalfEven(requiredRpm) / maxRotorRpm * 100;
    // A non-finite or huge share becomes 0; the tip compares this float before GeneralText3 rounds
    // it.
    const float percent = std::isfinite(share) && std::fabs(share) < 1e30 ? static_cast<float>(share) : 0.0f;
    return {QStringLiteral("-->") + GeneralText3(percent) + u'%', TipFor(percent)};
}

QString GeneralText3(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // For 99.96 the exponent is 1, 9.996 rounds to "10.00", the exponent becomes 2, and
    // FormatFixed(99.96, 0) gives "100".
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Rounding may carry into the next digit (99.96 gives 100).
    const QString rounded = esc::FormatFixed(value / std::pow(10.0, exponent), 2);
    if (rounded.startsWith(QLatin1String("10")) || rounded.startsWith(QLatin1String("-10")))
        ++exponent;
    if (exponent >= 3)
        return WithoutTrailingZeros(esc::FormatFixed(value / std::pow(10.0, exponent), 2)) + u'E' + QString::number(exponent);
    // Decimals = 2 - exponent: 7.8125 gives "7.81", 85.34 gives "85.3", and 0.0123 (exponent -2)
    // keeps 4 decimals.
    return WithoutTrailingZeros(esc::FormatFixed(value, std::max(0, 2 - exponent)));
}
