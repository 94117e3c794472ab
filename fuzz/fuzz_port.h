#pragma once

// A HID device that says what the fuzzer says: each read takes the next
// record of the input, as a real device's reports arrive whatever was asked
// of it. Time is the test rig's virtual clock, so time-outs cost nothing.
//
// A record is one kind byte, then for a report its length byte and bytes:
//   0x00-0xEF  a report of the given length (report id first), cut to the
//              length the read asked for
//   0xF0-0xF7  nothing arrives within the read's time-out
//   0xF8-0xFB  the read fails (-1)
//   0xFC-0xFF  the read throws, as hidapi does when the device vanished
// When the records run out, every read times out.

#include "core/app_state.h"
#include "fuzz_support.h"
#include "link/device_link.h"
#include "sim/virtual_clock.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace fuzz {

struct ScriptedReads {
    FuzzedDataProvider* in = nullptr;
    sim::VirtualClock* clock = nullptr;
    uint32_t failedWrites = 0; // bit n: write n fails
    int writes = 0;
    int readsAfterEnd = 0;     // reads once the records had run out
    uint64_t endedAt = 0;      // virtual time when they ran out
    bool ended = false;
};

class ScriptedPort : public HidPort {
public:
    explicit ScriptedPort(ScriptedReads& script) : FScript(script) {}

    int ReadTimeout(uint8_t* buf, size_t length, int timeoutMs) override
    {
        FuzzedDataProvider& in = *FScript.in;
        if (in.remaining_bytes() == 0) {
            if (!FScript.ended) {
                FScript.ended = true;
                FScript.endedAt = FScript.clock->Now();
            }
            ++FScript.readsAfterEnd;
            FScript.clock->Advance(static_cast<uint64_t>(std::max(timeoutMs, 0)));
            return 0;
        }
        const uint8_t kind = in.ConsumeBytes<uint8_t>(1)[0];
        if (kind >= 0xFC)
            throw HidReadFailure("device gone");
        if (kind >= 0xF8)
            return -1;
        if (kind >= 0xF0) {
            FScript.clock->Advance(static_cast<uint64_t>(std::max(timeoutMs, 0)));
            return 0;
        }
        const std::vector<uint8_t> lengthByte = in.ConsumeBytes<uint8_t>(1);
        const std::size_t n = lengthByte.empty() ? 0 : lengthByte[0];
        const std::vector<uint8_t> report = in.ConsumeBytes<uint8_t>(n);
        const std::size_t count = std::min(report.size(), length);
        std::copy_n(report.begin(), count, buf);
        FScript.clock->Advance(1);
        return static_cast<int>(count);
    }

    int Write(const uint8_t*, size_t length) override
    {
        const int n = FScript.writes++;
        if (n < 32 && (FScript.failedWrites >> n & 1))
            return -1;
        return static_cast<int>(length);
    }

private:
    ScriptedReads& FScript;
};

class ScriptedBackend : public HidBackend {
public:
    explicit ScriptedBackend(ScriptedReads& script) : FScript(script) {}
    std::vector<HidDeviceRecord> Enumerate() override { return {}; }
    std::unique_ptr<HidPort> OpenPath(const std::string&) override { return std::make_unique<ScriptedPort>(FScript); }
    void Reinit() override {}

private:
    ScriptedReads& FScript;
};

// A link to a speed controller in either framing over the scripted port.
struct LinkRig {
    LinkRig(FuzzedDataProvider& in, bool linkFraming, int inputLength)
    {
        script.in = &in;
        script.clock = &clock;
        waiter.SetPumpStep(0);
        // Nothing runs between the steps of a wait here: coarse steps cost less.
        waiter.SetWaitStep(50);
        state->ApplyStartValues();
        state->FLinkFraming = linkFraming;
        state->FConnected = true;
        state->FBusy = true;
        link.SelectDevice(HidDeviceRecord{"/dev/hidraw0", 0x10C4, 0x82CD, "ESC", 65, inputLength});
        link.OpenSelectedPort();
    }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    sim::VirtualClock clock;
    sim::VirtualWaiter waiter{clock};
    ScriptedReads script;
    ScriptedBackend backend{script};
    DeviceLink link{*state, backend, waiter};
};

} // namespace fuzz
