#pragma once

// A small scripted HID device for the link's own tests of what the simulated
// devices do not do on purpose (odd report counts, hand-made replies, exact
// pacing). Replies are input reports (report id first) queued by the test or
// by a responder that sees every written report. A read with nothing queued
// costs its whole time-out in the rig's virtual time; a write costs nothing.

#include "link/hid_backend.h"
#include "sim/virtual_clock.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace linktest {

using Bytes = std::vector<uint8_t>;

// Independent checksums for building device replies in tests.
inline uint16_t Xmodem(const Bytes& data)
{
    uint16_t crc = 0;
    for (uint8_t b : data) {
        crc ^= static_cast<uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

inline uint16_t Modbus(const Bytes& data)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

// An input report: id, then the frame.
inline Bytes Report(uint8_t id, const Bytes& frame)
{
    Bytes report;
    report.reserve(frame.size() + 1);
    report.push_back(id);
    report.insert(report.end(), frame.begin(), frame.end());
    return report;
}

inline Bytes ShortReply(uint8_t head, uint8_t code, uint8_t tail)
{
    return Report(1, {head, code, static_cast<uint8_t>(code ^ 0xFF), tail});
}

// A LINK data block as the device sends it: id 4 (24 bytes) for a full block,
// id 2 (8 bytes) for an empty one.
inline Bytes BlockReport(uint8_t head, uint8_t code, uint16_t index, const Bytes& data, uint8_t tail)
{
    Bytes frame{head, code, static_cast<uint8_t>(data.size()), static_cast<uint8_t>(index & 0xFF),
                static_cast<uint8_t>(index >> 8)};
    frame.insert(frame.end(), data.begin(), data.end());
    const uint16_t crc = Xmodem(frame);
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(tail);
    // The device's own report ids for these lengths; other lengths have none
    // and go in a 24-byte report.
    const std::map<std::size_t, uint8_t> ids{{8, 2}, {9, 3}, {10, 15}, {11, 16}, {12, 17}, {24, 4}};
    const auto id = ids.find(frame.size());
    return Report(id == ids.end() ? 4 : id->second, frame);
}

// A register reply in a report of the given id: the bytes, padded with zeros
// to the id's payload length less two, then the CRC-16/MODBUS.
inline Bytes RegisterReply(uint8_t id, int payloadLength, Bytes bytes, bool breakCrc = false)
{
    bytes.resize(static_cast<std::size_t>(payloadLength - 2), 0);
    uint16_t crc = Modbus(bytes);
    if (breakCrc)
        crc ^= 0xFFFF;
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    return Report(id, bytes);
}

// A register read reply (41 bytes, id 19) for 16 registers at address.
inline Bytes RegisterReadReply(uint16_t address, const Bytes& data32, uint8_t function = 0x03)
{
    Bytes bytes{0x71, 0x01, 0x00, function, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF),
                0x20};
    bytes.insert(bytes.end(), data32.begin(), data32.end());
    return RegisterReply(19, 41, bytes);
}

// What the scripted device saw and what it will answer.
struct ScriptedDevice {
    explicit ScriptedDevice(sim::VirtualClock& c) : clock(c) {}

    sim::VirtualClock& clock;
    std::vector<Bytes> writes;          // whole reports as written
    std::vector<uint32_t> writeTimes;   // virtual time of each write
    std::vector<int> readTimeouts;      // time-out of each read
    std::deque<Bytes> inbox;            // input reports still to deliver
    // Sees each written report; may queue replies.
    std::function<void(const Bytes& report)> respond;
    // Decides whether a write fails (by its 0-based number); default: never.
    std::function<bool(std::size_t n)> failWrite;
    // The next read returns this raw result once (e.g. -1, 0, 1, 65).
    std::deque<int> rawResults;
    bool throwOnRead = false;

    void Queue(Bytes report) { inbox.push_back(std::move(report)); }

    // The payload of write i: bytes 1..n of the report.
    Bytes Payload(std::size_t i, std::size_t n) const
    {
        const Bytes& r = writes.at(i);
        return Bytes(r.begin() + 1, r.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    }
};

class ScriptedPort : public HidPort {
public:
    explicit ScriptedPort(ScriptedDevice& device) : FDevice(device) {}

    int ReadTimeout(uint8_t* buf, size_t length, int timeoutMs) override
    {
        FDevice.readTimeouts.push_back(timeoutMs);
        if (FDevice.throwOnRead)
            throw HidReadFailure("device gone");
        if (!FDevice.rawResults.empty()) {
            const int raw = FDevice.rawResults.front();
            FDevice.rawResults.pop_front();
            return raw;
        }
        if (FDevice.inbox.empty()) {
            FDevice.clock.Advance(static_cast<uint32_t>(timeoutMs));
            return 0;
        }
        Bytes report = std::move(FDevice.inbox.front());
        FDevice.inbox.pop_front();
        const std::size_t n = std::min(report.size(), length);
        std::copy_n(report.begin(), n, buf);
        FDevice.clock.Advance(1);
        return static_cast<int>(n);
    }

    int Write(const uint8_t* data, size_t length) override
    {
        const std::size_t number = FDevice.writes.size();
        FDevice.writes.emplace_back(data, data + length);
        FDevice.writeTimes.push_back(FDevice.clock.TickCount());
        if (FDevice.failWrite && FDevice.failWrite(number))
            return -1;
        if (FDevice.respond)
            FDevice.respond(FDevice.writes.back());
        return static_cast<int>(length);
    }

private:
    ScriptedDevice& FDevice;
};

class ScriptedBackend : public HidBackend {
public:
    explicit ScriptedBackend(ScriptedDevice& device) : FDevice(device) {}

    std::vector<HidDeviceRecord> Enumerate() override { return records; }
    std::unique_ptr<HidPort> OpenPath(const std::string& path) override
    {
        ++opens;
        if (path.empty() || refuseOpen)
            return nullptr;
        return std::make_unique<ScriptedPort>(FDevice);
    }
    void Reinit() override { ++reinits; }

    std::vector<HidDeviceRecord> records;
    bool refuseOpen = false;
    int opens = 0;
    int reinits = 0;

private:
    ScriptedDevice& FDevice;
};

} // namespace linktest

#include "core/app_state.h"
#include "link/device_link.h"
#include "link_printers.h"

namespace linktest {

// A link over the scripted device, with a speed controller opened in the
// LINK framing. Members are built in order: state, time, device, link.
struct LinkRig {
    LinkRig()
    {
        state->ApplyStartValues();
        link.SelectDevice(HidDeviceRecord{"/dev/hidraw0", 0x10C4, 0x82CD, "ESC", 65, 65});
        link.OpenSelectedPort();
    }

    // Pumps take no time here, so the pacing of the link shows exactly.
    static sim::VirtualWaiter MakeWaiter(sim::VirtualClock& c)
    {
        sim::VirtualWaiter w(c);
        w.SetPumpStep(0);
        return w;
    }

    // The payload of every write, cut to n bytes.
    Bytes Sent(std::size_t i, std::size_t n) const { return device.Payload(i, n); }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    sim::VirtualClock clock;
    sim::VirtualWaiter waiter = MakeWaiter(clock);
    ScriptedDevice device{clock};
    ScriptedBackend backend{device};
    DeviceLink link{*state, backend, waiter};
};

} // namespace linktest
