#pragma once

#include "core/device_type.h"
#include "link/hid_backend.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Which HID devices the program talks to, how they are listed, and which
// LINK address pair a device type uses.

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

struct AddressPair {
    uint8_t head = 0;
    uint8_t tail = 0;
};

// The LINK address pair an arrival gives the device type of the menu.
AddressPair AddressPairFor(DeviceType type);

// The interface box itself; a lost motor checker falls back to it.
inline constexpr AddressPair kInterfaceBoxPair{0xD2, 0x2D};
