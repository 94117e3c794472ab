/*
 * Gives gtest names for the link's result enums so failed comparisons print names instead of raw
 * numbers.
 */
#pragma once

// Names instead of numbers when a test of the link's results fails.

#include "link/device_link.h"
#include "link/link_frames.h"

#include <ostream>

inline void PrintTo(AckResult result, std::ostream* os)
{
    // Indexed by the enum's value, so the order must follow the enum's declaration.
    static constexpr const char* kNames[] = {"Expected", "OtherReply", "NoReply", "RestartRequested"};
    *os << "AckResult::" << kNames[static_cast<int>(result)];
}

inline void PrintTo(FirmwareWriteResult result, std::ostream* os)
{
    static constexpr const char* kNames[] = {"Failed", "RestartRequested", "Written"};
    *os << "FirmwareWriteResult::" << kNames[static_cast<int>(result)];
}

inline void PrintTo(ReplyState state, std::ostream* os) { *os << "ReplyState " << static_cast<int>(state); }
