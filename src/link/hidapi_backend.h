#pragma once

#include "link/hid_backend.h"
#include "link/hid_descriptor.h"

#include <string>

// The production HID backend: hidapi over Linux hidraw.
//
// hidraw tells no report lengths in the enumeration; they come from the
// report descriptor the kernel publishes in sysfs. hidapi has no timed write
// either: a write blocks until the kernel has handed the report to the
// device (for USB the kernel gives up after its own control time-out of a
// few seconds), so a write can take longer than the 300 ms the link allows
// for one. A device that stops reading its reports therefore stalls the
// window for that long once; the following reads fail and the link drops it.
class HidapiBackend : public HidBackend {
public:
    HidapiBackend();
    ~HidapiBackend() override;

    std::vector<HidDeviceRecord> Enumerate() override;
    std::unique_ptr<HidPort> OpenPath(const std::string& path) override;
    // hid_exit, then hid_init. Ports still open are closed by their owners.
    void Reinit() override;
};

// The report lengths of a hidraw device node such as "/dev/hidraw3", from
// /sys/class/hidraw/hidraw3/device/report_descriptor; 65 for each when the
// descriptor cannot be read. sysfsRoot lets tests point at a fake tree.
ReportLengths ReportLengthsForHidraw(const std::string& devicePath, const std::string& sysfsRoot = "/sys/class/hidraw");
