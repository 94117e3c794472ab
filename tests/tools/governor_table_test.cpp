/*
 * Checks the governor table, two runs of rows whose keys rise strictly, and FindGovernorRow, which
 * returns the row whose key lies nearest a given key within the bounds it is given.
 */
#include "tools/governor_table.h"

#include <gtest/gtest.h>

namespace {

// Keys and percentages worked out with exact fractions (Python) from the
// controller's period curve, not by this code.
TEST(GovernorTable, RowsFromTheControllersCurve)
{
    const struct {
        int row;
        int32_t key;
        double percent;
    } cases[] = {
        {0, 10000, 60.0},   {1, 10161, 60.0},   {2, 10327, 60.2},   {8, 11450, 62.5},
        {24, 14019, 68.8},  {60, 23438, 82.8},  {103, 44118, 99.6}, {104, 44910, 100.0},
        {105, 45113, 60.0}, {106, 45837, 60.0}, {151, 87057, 77.3}, {152, 88132, 77.7},
        {153, 89233, 78.1}, {200, 172538, 96.5}, {208, 196754, 99.6}, {209, 200267, 100.0},
    };
    // Rows 0 to 104 climb from 60% to 100%, and rows 105 to 209 start again at 60%, while the keys
    // keep rising across the join.
    const GovernorRows& rows = GovernorTable();
    for (const auto& c : cases) {
        EXPECT_EQ(rows[c.row].key, c.key) << "row " << c.row;
        EXPECT_DOUBLE_EQ(rows[c.row].percent, c.percent) << "row " << c.row;
    }
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].key, rows[i].key) << "row " << i;
}

TEST(GovernorTable, FindsTheNearestRowTheLowerOnTies)
{
    // Key 10080 lies 80 from row 0 and 81 from row 1, so it takes row 0; for 10081 the distances
    // turn round. Keys beyond the ends take the first or the last row.
    const struct {
        int32_t key;
        int row;
    } cases[] = {
        {-5, 0},       {9999, 0},     {10000, 0},    {10080, 0},    {10081, 1},
        {10244, 1},    // 83 from rows 1 and 2: the lower
        {10245, 2},    {10259, 2},    {45011, 104},  {45012, 105},  {87594, 151},
        {87595, 152},  {88132, 152},  {200267, 209}, {200268, 209}, {INT32_MAX, 209},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindGovernorRow(c.key, 0, 209), c.row) << c.key;
}

TEST(GovernorTable, SearchStaysWithinItsBounds)
{
    EXPECT_EQ(FindGovernorRow(10000, 105, 209), 105); // below row lo's key
    EXPECT_EQ(FindGovernorRow(200267, 0, 104), 104);  // above row hi's key
    // Bounds outside 0 to 209 give the same row as the full table for this key.
    EXPECT_EQ(FindGovernorRow(50000, -3, 400), FindGovernorRow(50000, 0, 209));
}

} // namespace
