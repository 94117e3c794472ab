#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace esc {

namespace {

template <typename T>
std::optional<T> Parse(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars takes a "-" but no "+"; one sign at most, so "+-1" is no number.
    if (*first == '+') {
        ++first;
        if (first != last && (*first == '-' || *first == '+'))
            return std::nullopt;
    }
    // from_chars also takes "inf" and "nan"; a number here must be finite.
    T value{};
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Rounds the decimal digit string (no sign, no point) at `keep` digits, half
// away from zero. Returns the carry-adjusted digits, possibly one longer.
std::string RoundDigits(const std::string& digits, std::size_t keep)
{
    if (keep >= digits.size())
        return digits;
    std::string kept = digits.substr(0, keep);
    if (digits[keep] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    return kept;
}

// The fractional digits that write a finite, non-negative double exactly:
// one per binary place after the point (2^-k has k decimal places), and at
// least one. The tie test of FormatFixed needs the true value, and asking
// printf for only these digits keeps ordinary values cheap (0.1f needs 27,
// where the smallest double would need 1,074).
int ExactFractionDigits(double magnitude)
{
    double fraction = magnitude - std::floor(magnitude);
    int digits = 0;
    while (fraction != 0.0) {
        fraction *= 2; // exact: only the exponent changes
        fraction -= std::floor(fraction);
        ++digits;
    }
    return std::max(digits, 1);
}

} // namespace

std::optional<double> ParseDecimal(const QString& text) { return Parse<double>(text); }
std::optional<float> ParseDecimalFloat(const QString& text) { return Parse<float>(text); }

QString FormatFixed(double value, int decimals, int significant)
{
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = std::max(decimals, 0);
    const double magnitude = std::fabs(value);
    const int exactDigits = ExactFractionDigits(magnitude);
    // At most 309 integer digits, the point and the fraction.
    std::string text(static_cast<std::size_t>(exactDigits) + 320, '\0');
    const int n = std::snprintf(text.data(), text.size(), "%.*f", exactDigits, magnitude);
    text.resize(static_cast<std::size_t>(n));
    const std::size_t point = text.find('.');
    std::string intPart = text.substr(0, point);
    const std::string fracPart = text.substr(point + 1);
    if (intPart == "0")
        intPart.clear();

    std::string digits = intPart + fracPart;
    const std::size_t intLen = intPart.size();
    std::size_t keep = intLen + static_cast<std::size_t>(decimals);
    if (significant > 0) {
        const std::size_t firstNonZero = digits.find_first_not_of('0');
        if (firstNonZero != std::string::npos)
            keep = std::min(keep, firstNonZero + static_cast<std::size_t>(significant));
    }
    std::string rounded = RoundDigits(digits, keep);
    std::size_t newIntLen = intLen + (rounded.size() > keep ? 1 : 0);
    // Pad the digits dropped by the significant-digit limit back with zeros.
    rounded.resize(newIntLen + static_cast<std::size_t>(decimals), '0');

    std::string out = newIntLen ? rounded.substr(0, newIntLen) : std::string("0");
    if (decimals > 0)
        out.append(1, '.').append(rounded, newIntLen, static_cast<std::size_t>(decimals));
    const bool isZero = out.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(value) && !isZero)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

} // namespace esc
