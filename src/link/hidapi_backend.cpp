/*
 * Implements the HID seam on hidapi. Enumeration copies every device into records and fills in
 * report lengths read from each hidraw node's sysfs report descriptor; OpenPath wraps a handle in
 * a port that closes it when destroyed; Reinit restarts the library. A failed read becomes
 * HidReadFailure when the device node has disappeared, so the link can tell removal from an
 * ordinary error.
 */
#include "link/hidapi_backend.h"

#include "core/capacities.h"

#include "link/link_log.h"

#include <hidapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The kernel never publishes a descriptor longer than this.
constexpr std::size_t kMaxDescriptorSize = 4096;

class HidapiPort : public HidPort {
public:
    HidapiPort(hid_device* device, std::string path) : FDevice(device), FPath(std::move(path)) {}
    // The port owns the handle and closes it when destroyed.
    ~HidapiPort() override { hid_close(FDevice); }

    int ReadTimeout(uint8_t* buf, size_t length, int timeoutMs) override
    {
        const int result = hid_read_timeout(FDevice, buf, length, timeoutMs);
        if (result < 0) {
            // An error with the node gone means the device left under the
            // handle: that is the link's lost-device case, not a read error.
            std::error_code ec;
            // The error_code overload of exists does not throw; when the check itself fails it
            // returns false, so that case also raises HidReadFailure.
            if (!std::filesystem::exists(FPath, ec))
                throw HidReadFailure("HID device removed: " + FPath);
        }
        return result;
    }

    int Write(const uint8_t* data, size_t length) override { return hid_write(FDevice, data, length); }

private:
    hid_device* FDevice;
    std::string FPath;
};

} // namespace

ReportLengths ReportLengthsForHidraw(const std::string& devicePath, const std::string& sysfsRoot)
{
    // The node name is the last path component: "/dev/hidraw3" gives "hidraw3". An empty path, as
    // from an enumeration entry without one, gives an empty name and the full-length fallback.
    const std::string node = std::filesystem::path(devicePath).filename().string();
    std::ifstream file(std::filesystem::path(sysfsRoot) / node / "device" / "report_descriptor", std::ios::binary);
    if (node.empty() || !file)
        return {esc::kMaxReportLength, esc::kMaxReportLength};
    std::vector<uint8_t> descriptor;
    descriptor.reserve(kMaxDescriptorSize);
    char c = 0;
    // Reads byte by byte up to kMaxDescriptorSize; a longer file is cut there and the parser keeps
    // what it got.
    while (descriptor.size() < kMaxDescriptorSize && file.get(c))
        descriptor.push_back(static_cast<uint8_t>(c));
    return ReportLengthsFromDescriptor(descriptor);
}

HidapiBackend::HidapiBackend() { hid_init(); }

HidapiBackend::~HidapiBackend() { hid_exit(); }

std::vector<HidDeviceRecord> HidapiBackend::Enumerate()
{
    std::vector<HidDeviceRecord> records;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        HidDeviceRecord record;
        record.path = info->path ? info->path : "";
        record.vendorId = info->vendor_id;
        record.productId = info->product_id;
        if (info->product_string)
            record.product = QString::fromWCharArray(info->product_string);
        const ReportLengths lengths = ReportLengthsForHidraw(record.path);
        record.inputReportLength = lengths.input;
        record.outputReportLength = lengths.output;
        records.push_back(std::move(record));
    }
    // Freed only after every field has been copied into the records, so no record points into the
    // list.
    hid_free_enumeration(list);
    return records;
}

std::unique_ptr<HidPort> HidapiBackend::OpenPath(const std::string& path)
{
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        // With a null device, hid_error reports the library-wide error, which here is that of the
        // failed open.
        const wchar_t* reason = hid_error(nullptr);
        qCWarning(lcLink) << "Cannot open HID device" << QString::fromStdString(path)
                          << (reason ? QString::fromWCharArray(reason) : QString());
        return nullptr;
    }
    return std::make_unique<HidapiPort>(device, path);
}

void HidapiBackend::Reinit()
{
    hid_exit();
    hid_init();
}
