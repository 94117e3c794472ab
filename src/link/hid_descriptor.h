#pragma once

#include <cstdint>
#include <span>

// hidapi on Linux does not tell the report lengths of a device; the link
// takes them from the device's HID report descriptor instead.
struct ReportLengths {
    int input = 0;  // report id included
    int output = 0; // report id included
};

// The largest input and the largest output report of the descriptor, in
// bytes, plus one for the report id. A direction without any report (or a
// descriptor that does not parse) gets the full 65 bytes; nothing exceeds 65.
ReportLengths ReportLengthsFromDescriptor(std::span<const uint8_t> descriptor);
