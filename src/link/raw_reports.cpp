/*
 * Passes raw HID reports between a caller and the open device, each call holding a Conversation
 * for its whole length. Writes return true only when the device reports a positive byte count.
 * Reads fill at most one input report, and a read that throws drops the device and returns -1.
 */
#include "link/device_link.h"

#include "link/link_log.h"

#include <algorithm>
#include <exception>

bool DeviceLink::WriteRawReport(std::span<const uint8_t> report)
{
    const Conversation conversation(*this);
    if (!FHidDevice || report.empty() || report.size() > static_cast<std::size_t>(FOutputReportLength))
        return false;
    return FHidDevice->Write(report.data(), report.size()) > 0;
}

int DeviceLink::ReadRawReport(std::span<uint8_t> buffer, uint32_t timeoutMs)
{
    const Conversation conversation(*this);
    if (!FHidDevice)
        return -1;
    // A negative input report length counts as zero, so such a read asks for no bytes.
    const std::size_t length = std::min(buffer.size(), static_cast<std::size_t>(std::max(FInputReportLength, 0)));
    try {
        return FHidDevice->ReadTimeout(buffer.data(), length, static_cast<int>(timeoutMs));
    } catch (const std::exception& e) {
        qCWarning(lcLink) << "HID read failed, the device is dropped:" << e.what();
        HandleReadFailure();
        return -1;
    }
}
