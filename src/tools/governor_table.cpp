#include "tools/governor_table.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The controller's period curve Q(n) is linear between these throttle steps.
// Values are doubled so that the high range's half steps stay whole.
struct Curve {
    std::array<int64_t, 5> twiceQ;
};
constexpr std::array<int, 5> kNodeSteps = {152, 160, 192, 224, 256};
constexpr Curve kLowCurve = {{600000, 524000, 332000, 210400, 133600}};
constexpr Curve kHighCurve = {{133000, 116200, 73960, 47080, 29960}};

int64_t TwiceQ(const Curve& curve, int n)
{
    std::size_t segment = 0;
    while (segment + 2 < kNodeSteps.size() && n > kNodeSteps[segment + 1])
        ++segment;
    const int64_t n0 = kNodeSteps[segment];
    const int64_t n1 = kNodeSteps[segment + 1];
    const int64_t q0 = curve.twiceQ[segment];
    const int64_t q1 = curve.twiceQ[segment + 1];
    // Every segment's fall per step is whole in doubled units.
    return q0 - (q0 - q1) / (n1 - n0) * (n - n0);
}

GovernorRow MakeRow(const Curve& curve, int n)
{
    GovernorRow row;
    // key = 3,000,000,000 / Q rounded half up = 6e9 / 2Q rounded half up.
    const int64_t twiceQ = TwiceQ(curve, n);
    row.key = static_cast<int32_t>((2 * 6'000'000'000LL + twiceQ) / (2 * twiceQ));
    // Tenths of 100 n / 256 = 125 n / 32, rounded half up.
    const int64_t tenths = (2 * 125LL * n + 32) / 64;
    row.percent = std::max<int64_t>(600, tenths) / 10.0;
    return row;
}

GovernorRows BuildTable()
{
    GovernorRows rows{};
    for (int i = 0; i < esc::kGovernorRows; ++i) {
        const int n = kNodeSteps.front() + i % kGovernorLowRows;
        rows[static_cast<std::size_t>(i)] = MakeRow(i < kGovernorLowRows ? kLowCurve : kHighCurve, n);
    }
    return rows;
}

} // namespace

const GovernorRows& GovernorTable()
{
    static const GovernorRows rows = BuildTable();
    return rows;
}

int FindGovernorRow(int32_t key, int lo, int hi)
{
    const GovernorRows& rows = GovernorTable();
    lo = std::clamp(lo, 0, esc::kGovernorRows - 1);
    hi = std::clamp(hi, lo, esc::kGovernorRows - 1);
    // Keys ascend strictly: the first row at or above the key, or the one
    // before it when that is nearer (or as near).
    const auto first = rows.begin() + lo;
    const auto last = rows.begin() + hi + 1;
    const auto above = std::lower_bound(first, last, key, [](const GovernorRow& r, int32_t k) { return r.key < k; });
    if (above == first)
        return lo;
    if (above == last)
        return hi;
    const auto below = above - 1;
    const int64_t downDistance = static_cast<int64_t>(key) - below->key;
    const int64_t upDistance = static_cast<int64_t>(above->key) - key;
    return static_cast<int>((upDistance < downDistance ? above : below) - rows.begin());
}
