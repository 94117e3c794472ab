/*
 * Fixed lookup tables between payload sizes and report ids in both directions, plus the
 * 0..kMaxReportLength clamp used for report lengths.
 */
#include "link/hid_reports.h"

#include "core/capacities.h"

#include <algorithm>

uint8_t OutputReportIdTable(int n)
{
    switch (n) {
    case 4: return 1;
    case 8: return 2;
    case 9: return 3;
    case 10: return 10;
    case 12: return 11;
    case 24: return 4;
    case 26: return 24;
    case 27: return 12;
    case 31: return 14;
    case 32: return 23;
    case 47: return 13;
    case 62: return 254;
    // Any payload size not listed takes id 4, the same id a 24-byte payload gets.
    default: return 4;
    }
}

int InputReportLengthTable(uint8_t reportId)
{
    switch (reportId) {
    case 1: case 5: return 4;
    case 2: case 6: return 8;
    case 3: case 7: return 9;
    case 4: case 8: return 24;
    case 15: return 10;
    case 16: return 11;
    case 17: return 12;
    case 18: return 32;
    case 19: return 41;
    case 20: return 42;
    case 21: return 26;
    case 22: return 58;
    case 255: return 62;
    // Ids not listed, including 0, are taken as 48-byte payloads.
    default: return 48;
    }
}

int ClampReportLength(int length) { return std::clamp(length, 0, esc::kMaxReportLength); }
