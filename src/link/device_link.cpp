/*
 * Implements the port side of DeviceLink: choosing and opening the HID device, sending a frame in
 * one output report, and reading until a frame of either framing arrives. Every wait pumps events
 * through the Waiter, so handlers run inside a read and may close the port; the read loop checks
 * for that after each pump. A read that throws drops the device and signals DeviceLost rather than
 * passing the exception on.
 */
#include "link/device_link.h"

#include "link/crc_functions.h"
#include "link/hid_reports.h"
#include "link/link_log.h"

#include <algorithm>
#include <exception>

DeviceLink::DeviceLink(AppState& state, HidBackend& backend, Waiter& waiter)
    : FState(state), FBackend(backend), FWaiter(waiter)
{
}

bool DeviceLink::Listed() const { return hooks.DeviceListed ? hooks.DeviceListed() : FHidDevice != nullptr; }

DeviceType DeviceLink::Selected() const { return hooks.SelectedDevice ? hooks.SelectedDevice() : DeviceType::SpeedController; }

bool DeviceLink::Closing() const { return hooks.WindowClosing && hooks.WindowClosing(); }

bool DeviceLink::Active() const { return FState.FBusy && !Closing(); }

void DeviceLink::WaitSince(uint32_t start, uint32_t ms)
{
    // Unsigned subtraction survives the tick wrap: start 0xFFFFFFF0 and now 0x10 give 32 passed,
    // so a 100 ms wait delays 68 more.
    const uint32_t passed = Now() - start;
    if (passed < ms)
        FWaiter.Delay(ms - passed);
}

void DeviceLink::SelectDevice(const HidDeviceRecord& record)
{
    FDevicePath = record.path;
    FInputReportLength = ClampReportLength(record.inputReportLength);
    FOutputReportLength = ClampReportLength(record.outputReportLength);
}

bool DeviceLink::OpenSelectedPort()
{
    // Closing first means a failed open leaves no handle from an earlier device.
    ClosePort();
    if (!FDevicePath.empty())
        FHidDevice = FBackend.OpenPath(FDevicePath);
    if (!FHidDevice) {
        FInputReportLength = 0;
        FOutputReportLength = 0;
        return false;
    }
    return true;
}

void DeviceLink::ClosePort() { FHidDevice.reset(); }

void DeviceLink::ReinitLibrary()
{
    ClosePort();
    FBackend.Reinit();
}

void DeviceLink::DropDevice()
{
    ReinitLibrary();
    FDevicePath.clear();
}

bool DeviceLink::SendReport(std::span<const uint8_t> payload)
{
    if (!FHidDevice || payload.size() > 64)
        return false;
    std::array<uint8_t, esc::kMaxReportLength> report{};
    report[0] = OutputReportIdTable(static_cast<int>(payload.size()));
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    // The whole clamped output report length is written, with zeros after the payload, not just
    // the payload's bytes.
    const auto length = static_cast<std::size_t>(ClampReportLength(FOutputReportLength));
    return FHidDevice->Write(report.data(), length) > 0;
}

bool DeviceLink::ReceiveReport(ReceivedFrame& frame, uint32_t timeoutMs)
{
    // Counts the read as a conversation, so handlers pumped inside it see InConversation true.
    const Conversation conversation(*this);
    frame = ReceivedFrame{};
    if (!FHidDevice)
        return false;
    const uint32_t start = Now();
    while (Now() - start <= timeoutMs) {
        FWaiter.Pump();
        // A handler that ran in the pump may have closed the port.
        if (!FHidDevice)
            return false;
        std::array<uint8_t, esc::kMaxReportLength> report{};
        const auto length = static_cast<std::size_t>(ClampReportLength(FInputReportLength));
        int result = 0;
        try {
            result = FHidDevice->ReadTimeout(report.data(), length, static_cast<int>(timeoutMs));
        } catch (const std::exception& e) {
            qCWarning(lcLink) << "HID read failed, the device is dropped:" << e.what();
            HandleReadFailure();
            return false;
        }
        // An error of -1 becomes 65535, which is above 64, so an error ends the read just as a
        // count of 0 or 1 does.
        const auto count = static_cast<uint16_t>(result);
        if (count < 2 || count > 64)
            return false;

        // The frame length comes from the report id, not from count, and the frame starts after
        // the id byte.
        const int L = InputReportLengthTable(report[0]);
        const uint8_t* bytes = report.data() + 1;
        if (bytes[0] == FState.FFrameHead && bytes[L - 1] == FState.FFrameTail) {
            std::copy_n(bytes, L, frame.bytes.begin());
            frame.length = L;
            return true;
        }
        // A register frame ends in its CRC over the first L - 2 bytes, low byte first. Anything
        // matching neither framing ends the read.
        if (bytes[0] == kRegisterReplyHead) {
            const uint16_t crc = Crc16Modbus(bytes, L - 2);
            if (bytes[L - 2] == (crc & 0xFF) && bytes[L - 1] == (crc >> 8)) {
                std::copy_n(bytes, L, frame.bytes.begin());
                frame.length = L;
                return true;
            }
            continue; // a damaged register frame: read again while time remains
        }
        return false;
    }
    return false;
}

void DeviceLink::HandleReadFailure()
{
    // The device vanished under the handle. Mark it lost now, so nothing
    // talks to a dead port; the window runs its reset and the rediscovery
    // later, outside of whatever wait this read belongs to.
    DropDevice();
    // The state is marked lost and moved to the interface box before the hook runs, so the hook
    // already sees the new state.
    FState.MarkDeviceLost();
    FState.FallBackToInterfaceBox();
    if (hooks.DeviceLost)
        hooks.DeviceLost();
}
