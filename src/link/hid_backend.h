#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The one seam between the link and the USB HID library. Production uses
// hidapi's hidraw backend; tests use the simulated device behind the same
// interface, so the link code is the same in both.

// What the link keeps of one enumerated device. Everything is copied out of
// the library's list, so a record stays valid after the next enumeration.
struct HidDeviceRecord {
    std::string path;          // e.g. "/dev/hidraw3"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString product;           // the product string
    int32_t outputReportLength = 0; // report id included, at most 65
    int32_t inputReportLength = 0;  // report id included, at most 65
};

// Raised by a read that fails in a way the library reports as broken
// rather than as an error count (the device vanished under the handle).
class HidReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One open device.
class HidPort {
public:
    virtual ~HidPort() = default;
    // Reads one input report (report id first) into buf, waiting at most
    // timeoutMs. Returns the byte count, 0 when nothing arrived in time and
    // a negative value on error. May throw HidReadFailure.
    virtual int ReadTimeout(uint8_t* buf, size_t length, int timeoutMs) = 0;
    // Writes one output report (report id first). Returns the byte count
    // written, 0 or negative on failure.
    virtual int Write(const uint8_t* data, size_t length) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every HID device the system offers, unfiltered.
    virtual std::vector<HidDeviceRecord> Enumerate() = 0;
    // Opens a device by its path; nullptr when it cannot be opened.
    virtual std::unique_ptr<HidPort> OpenPath(const std::string& path) = 0;
    // Stops and starts the library again (after a lost device).
    virtual void Reinit() = 0;
};
