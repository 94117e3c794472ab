#pragma once

#include "link/hid_backend.h"
#include "sim/sim_device.h"
#include "sim/transcript.h"
#include "sim/virtual_clock.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// HidBackend over simulated devices and the virtual clock. A read with time-
// out t returns the device's next reply when it is ready within t (the
// clock moves to that moment), otherwise the clock moves by t and the read
// returns 0. Every report both ways lands in the transcript.
//
// The backend must outlive the ports it opened.

namespace sim {

class SimBackend : public HidBackend {
public:
    explicit SimBackend(VirtualClock& clock);
    ~SimBackend() override;

    // Adds a device (plugged in unless told otherwise); returns it typed.
    template <class D>
    D& Add(std::shared_ptr<D> device, bool plugged = true)
    {
        D& ref = *device;
        AddDevice(std::move(device), plugged);
        return ref;
    }
    void AddDevice(std::shared_ptr<SimDevice> device, bool plugged = true);
    // A HID record of something that is not ours (a mouse, a keyboard):
    // enumerated, never openable.
    void AddForeignRecord(const HidDeviceRecord& record);
    SimDevice* Find(const std::string& path) const;

    // Plugging; the listener hears every change (path, arrived).
    void Unplug(const std::string& path);
    void Plug(const std::string& path);
    void UnplugAt(const std::string& path, uint64_t virtualMs);
    // Unplugs when the device receives its nth report from now.
    void UnplugAtRequest(const std::string& path, int nth);
    void SetPlugListener(std::function<void(const std::string& path, bool arrived)> listener)
    {
        FPlugListener = std::move(listener);
    }

    // How a read on a port whose device was unplugged fails.
    enum class LostRead { ReturnError, Throw };
    void SetLostRead(LostRead behaviour) { FLostRead = behaviour; }
    void SetOpenFails(const std::string& path, bool fails);

    // HidBackend
    std::vector<HidDeviceRecord> Enumerate() override;
    std::unique_ptr<HidPort> OpenPath(const std::string& path) override;
    void Reinit() override;

    VirtualClock& GetClock() { return FClock; }
    Transcript& GetTranscript() { return FTranscript; }
    const Transcript& GetTranscript() const { return FTranscript; }
    int ReinitCount() const { return FReinits; }
    int EnumerateCount() const { return FEnumerations; }
    int OpenCount() const { return FOpens; }
    int OpenPorts() const { return FOpenPorts; }
    // Every violation of every device, one a line (empty when all was well),
    // followed by the transcript when there were any.
    std::string Problems() const;
    bool Clean() const;

private:
    class Port;
    struct Slot {
        std::shared_ptr<SimDevice> device;
        bool failOpen = false;
    };
    Slot* FindSlot(const std::string& path);

    VirtualClock& FClock;
    Transcript FTranscript;
    std::vector<Slot> FSlots;
    std::vector<HidDeviceRecord> FForeign;
    std::function<void(const std::string&, bool)> FPlugListener;
    LostRead FLostRead = LostRead::ReturnError;
    int FReinits = 0;
    int FEnumerations = 0;
    int FOpens = 0;
    int FOpenPorts = 0;
};

} // namespace sim
