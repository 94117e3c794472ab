/*
 * Implements the HID backend over simulated devices. Devices sit in slots keyed by their USB path;
 * Enumerate lists the plugged ones plus foreign records, and OpenPath hands out a Port bound to
 * one device. A Port's reads push the shared virtual clock forward until a queued reply is ready
 * or the time-out has passed, and its writes go to the device's TakeWrite. Each port keeps the
 * backend's re-init count and the device's plug generation from when it was opened, so a later
 * Reinit makes it stale and a replug makes it gone. Plug changes, opens and failures are noted in
 * the transcript, and plug changes also reach the plug listener.
 */
#include "sim/sim_backend.h"

#include <algorithm>
#include <cstring>

namespace sim {

// One open handle. It belongs to the library generation it was opened in:
// after Reinit it is dead, as a real handle would be after hid_exit.
class SimBackend::Port : public HidPort {
public:
    // Captures both generations at open time for Stale and Gone to compare later; FOpenPorts
    // counts live ports for OpenPorts().
    Port(SimBackend& backend, std::shared_ptr<SimDevice> device)
        : FBackend(backend), FDevice(std::move(device)), FGeneration(backend.FReinits),
          FPlugGeneration(FDevice->PlugGeneration())
    {
        ++FBackend.FOpenPorts;
    }
    ~Port() override { --FBackend.FOpenPorts; }

    int ReadTimeout(uint8_t* buf, size_t length, int timeoutMs) override;
    int Write(const uint8_t* data, size_t length) override;

private:
    bool Stale();
    bool Gone() const;
    int Lost();

    SimBackend& FBackend;
    std::shared_ptr<SimDevice> FDevice;
    int FGeneration;
    int FPlugGeneration;
};

// A replug between two calls still kills the handle even though Plugged() is true again, because
// each plug-in raises the plug generation.
bool SimBackend::Port::Gone() const
{
    return !FDevice->Plugged() || FDevice->PlugGeneration() != FPlugGeneration;
}

// Use across a Reinit is recorded as a device violation, not just failed, so the test reports it.
bool SimBackend::Port::Stale()
{
    if (FGeneration == FBackend.FReinits)
        return false;
    FDevice->Violation("a handle opened before the library was re-initialised is used");
    return true;
}

// The note is added before any throw. SetLostRead chooses per backend whether the read throws or
// returns -1.
int SimBackend::Port::Lost()
{
    FBackend.FTranscript.AddNote(FBackend.FClock.Now(), FDevice->Name(), "read on an unplugged device");
    if (FBackend.FLostRead == LostRead::Throw)
        throw HidReadFailure("device unplugged");
    return -1;
}

// Checks run in order: stale handle, then unplug, then an injected read fault, and only then the
// clock. Example: with now 100 and a time-out of 5, a reply ready at 103 moves the clock to 103
// and is returned. A reply ready at 106 is not returned: due clock actions run, the clock ends at
// 105 and the read returns 0.
int SimBackend::Port::ReadTimeout(uint8_t* buf, size_t length, int timeoutMs)
{
    if (Stale())
        return -1;
    if (Gone())
        return Lost();
    switch (FDevice->TakeReadFault()) {
    case -1: return -1;
    case -2: throw HidReadFailure("read failed");
    default: break;
    }
    if (timeoutMs < 0) {
        // A blocking read would hang the program on a silent device.
        FDevice->Violation("blocking read (time-out " + std::to_string(timeoutMs) + ")");
        // From here on the read is a non-blocking poll.
        timeoutMs = 0;
    }
    VirtualClock& clock = FBackend.FClock;
    const uint64_t deadline = clock.Now() + static_cast<uint64_t>(timeoutMs);
    // Each pass rechecks Gone because moving the clock can run scheduled actions such as UnplugAt.
    for (;;) {
        if (Gone())
            return Lost();
        if (FDevice->HasReply() && FDevice->FrontReply().readyAt <= deadline) {
            // max keeps the clock from going backwards for a reply that was already ready. Moving
            // the clock can unplug the device, which clears its queue, hence the recheck.
            clock.AdvanceTo(std::max(clock.Now(), FDevice->FrontReply().readyAt));
            if (Gone() || !FDevice->HasReply())
                continue;
            SimDevice::QueuedReport reply = FDevice->PopReply();
            // A buffer shorter than the report gets a truncated copy; the return value is the
            // number of bytes copied.
            const size_t count = std::min(length, reply.report.size());
            std::memcpy(buf, reply.report.data(), count);
            TranscriptEntry entry;
            entry.ms = clock.Now();
            entry.direction = Direction::ToHost;
            entry.device = FDevice->Name();
            entry.reportId = reply.reportId;
            // The transcript gets only the frame: the report id byte and the zero padding after
            // frameLength are left out.
            entry.frame.assign(reply.report.begin() + 1,
                               reply.report.begin() + 1 + static_cast<long>(reply.frameLength));
            FBackend.FTranscript.Add(std::move(entry));
            return static_cast<int>(count);
        }
        // No reply is ready in time, so the clock jumps to the next scheduled action if it falls
        // within the deadline, since that action may queue a reply or unplug the device.
        const uint64_t next = clock.NextActionTime();
        if (next <= deadline) {
            clock.AdvanceTo(std::max(next, clock.Now()));
            continue;
        }
        // Nothing more happens before the deadline, so the whole time-out passes on the virtual
        // clock.
        clock.AdvanceTo(deadline);
        return 0;
    }
}

int SimBackend::Port::Write(const uint8_t* data, size_t length)
{
    if (Stale())
        return -1;
    if (Gone()) {
        FBackend.FTranscript.AddNote(FBackend.FClock.Now(), FDevice->Name(), "write to an unplugged device");
        return -1;
    }
    // Checked after the unplug test, so a write to an unplugged device is noted even when it is
    // empty.
    if (!data || length == 0)
        return -1;
    // TakeWrite fails the write for an injected write fault or when a step action unplugs the
    // device.
    return FDevice->TakeWrite(data, length) ? static_cast<int>(length) : -1;
}

SimBackend::SimBackend(VirtualClock& clock) : FClock(clock) {}

// Devices are shared and may outlive the backend, so their pointers to its transcript are cleared.
SimBackend::~SimBackend()
{
    for (auto& slot : FSlots)
        slot.device->Attach(nullptr, nullptr);
}

void SimBackend::AddDevice(std::shared_ptr<SimDevice> device, bool plugged)
{
    // Attached before plugging so that OnPowerUp and the plug note already have the clock and
    // transcript.
    device->Attach(&FClock, &FTranscript);
    FSlots.push_back({device, false});
    if (plugged)
        Plug(device->Usb().path);
}

void SimBackend::AddForeignRecord(const HidDeviceRecord& record)
{
    FForeign.push_back(record);
}

SimBackend::Slot* SimBackend::FindSlot(const std::string& path)
{
    for (auto& slot : FSlots) {
        if (slot.device->Usb().path == path)
            return &slot;
    }
    return nullptr;
}

SimDevice* SimBackend::Find(const std::string& path) const
{
    for (const auto& slot : FSlots) {
        if (slot.device->Usb().path == path)
            return slot.device.get();
    }
    return nullptr;
}

void SimBackend::Unplug(const std::string& path)
{
    Slot* slot = FindSlot(path);
    // Unknown paths and repeats of the current state do nothing, so the listener hears only real
    // changes.
    if (!slot || !slot->device->Plugged())
        return;
    slot->device->SetPlugged(false);
    FTranscript.AddNote(FClock.Now(), slot->device->Name(), "unplugged");
    if (FPlugListener)
        FPlugListener(path, false);
}

void SimBackend::Plug(const std::string& path)
{
    Slot* slot = FindSlot(path);
    if (!slot || slot->device->Plugged())
        return;
    slot->device->SetPlugged(true);
    FTranscript.AddNote(FClock.Now(), slot->device->Name(), "plugged in");
    if (FPlugListener)
        FPlugListener(path, true);
}

void SimBackend::UnplugAt(const std::string& path, uint64_t virtualMs)
{
    // The action captures this, so it must not fire after the backend is destroyed.
    FClock.ScheduleAt(virtualMs, [this, path] { Unplug(path); });
}

void SimBackend::UnplugAtRequest(const std::string& path, int nth)
{
    if (SimDevice* device = Find(path))
        device->AtRequest(nth, [this, path] { Unplug(path); });
}

void SimBackend::SetOpenFails(const std::string& path, bool fails)
{
    if (Slot* slot = FindSlot(path))
        slot->failOpen = fails;
}

std::vector<HidDeviceRecord> SimBackend::Enumerate()
{
    ++FEnumerations;
    std::vector<HidDeviceRecord> records;
    for (const auto& slot : FSlots) {
        if (slot.device->Plugged())
            records.push_back(slot.device->Usb());
    }
    // Foreign records come after the simulated devices; OpenPath searches only FSlots, so they
    // cannot be opened.
    records.insert(records.end(), FForeign.begin(), FForeign.end());
    return records;
}

std::unique_ptr<HidPort> SimBackend::OpenPath(const std::string& path)
{
    Slot* slot = FindSlot(path);
    if (!slot || !slot->device->Plugged() || slot->failOpen) {
        // Noted under the raw path. Failed opens do not count in FOpens.
        FTranscript.AddNote(FClock.Now(), path, "open failed");
        return nullptr;
    }
    ++FOpens;
    FTranscript.AddNote(FClock.Now(), slot->device->Name(), "opened");
    return std::make_unique<Port>(*this, slot->device);
}

void SimBackend::Reinit()
{
    // Existing ports are not touched here; each one finds out on its next use through Stale.
    ++FReinits;
    FTranscript.AddNote(FClock.Now(), "", "library re-initialised");
}

bool SimBackend::Clean() const
{
    return std::all_of(FSlots.begin(), FSlots.end(),
                       [](const Slot& slot) { return slot.device->Violations().empty(); });
}

std::string SimBackend::Problems() const
{
    std::string text;
    for (const auto& slot : FSlots)
        text += slot.device->ViolationText();
    // The transcript is attached only when there are violations, so a clean run yields an empty
    // string.
    if (!text.empty())
        text += "transcript:\n" + FTranscript.Text();
    return text;
}

} // namespace sim
