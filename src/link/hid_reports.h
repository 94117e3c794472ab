#pragma once

#include <cstdint>

// How payloads map onto HID reports. The device chooses its input report ids
// itself, so the two tables are not inverses: an outgoing 10-byte frame goes
// with id 10, an incoming id 10 carries 48 bytes.

// Report id of an outgoing report carrying n payload bytes.
uint8_t OutputReportIdTable(int n);

// Payload length of an incoming report with this id (at most 62).
int InputReportLengthTable(uint8_t reportId);

// Reports are one id byte and at most 64 payload bytes; a device that
// claims more (or less than nothing) is held to 0..65.
int ClampReportLength(int length);
