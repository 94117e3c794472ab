#pragma once

#include "core/capacities.h"

#include <array>
#include <cstdint>

// The speed controller's governor table: which throttle step holds which
// electrical speed. Rows 0-104 are the low range, rows 105-209 the high
// range; row i stands for the throttle step n = 152 + (i mod 105).
struct GovernorRow {
    int32_t key = 0;      // electrical rpm
    double percent = 0;   // throttle, one decimal, at least 60.0
};

using GovernorRows = std::array<GovernorRow, esc::kGovernorRows>;

inline constexpr int kGovernorLowRows = esc::kGovernorRows / 2;
// The highest electrical rpm the low range serves: nearer to its last key
// (44910) than to the high range's first (45113).
inline constexpr int32_t kGovernorLowLimit = 45011;

// The table, built once.
const GovernorRows& GovernorTable();

// The row between lo and hi whose key is nearest to key, the lower row of
// two equally near; a key below row lo's gives lo, one above row hi's gives
// hi. lo and hi are kept within the table.
int FindGovernorRow(int32_t key, int lo, int hi);
