#pragma once

#include "link/hid_backend.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Which HID devices the program talks to and how they are listed. The LINK
// address pair of each device type is in core/device_type.h.

// Only these two vendor/product pairs are ever opened.
bool IsAcceptedDevice(uint16_t vendorId, uint16_t productId);

// The picker's line for a device: the last component of its path
// ("hidraw3"), four blanks, the product string.
QString DeviceLine(const HidDeviceRecord& record);

// The accepted devices of an enumeration, in enumeration order, at most
// twelve (the link clamps their report lengths when one is chosen).
std::vector<HidDeviceRecord> AcceptedDevices(const std::vector<HidDeviceRecord>& all);

// The picker shows each device line with the kind of device behind it.
QStringList PickerLines(const QStringList& deviceLines);
