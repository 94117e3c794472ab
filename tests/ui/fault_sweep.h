#pragma once

// The sweep of one device operation against a device that spoils one reply:
// an undisturbed run counts the replies and requests, then for each reply k
// and each fault the simulated device offers, and for each request k the
// device being pulled out there, the operation runs once more.
#include "sim/sim_backend.h"
#include "sim/sim_device.h"
#include "sim/virtual_clock.h"

#include <QWidget>
#include <functional>
#include <span>
#include <gtest/gtest.h>
#include <string>

namespace sweep {

// A NAK and an exception reply are the same fault in each framing (a NAK in
// the LINK framing, an exception reply in the register framing and on the
// Modbus pass-through), so they are one entry here: the device acted on the
// request and its answer became a NAK. A refusal is the NAK of a device
// that did not act on the request; it and the pull strike requests, the
// others replies.
enum class Fault { Drop, NakOrException, BadCrc, Refuse, Unplug };
inline constexpr Fault kFaults[] = {Fault::Drop, Fault::NakOrException, Fault::BadCrc, Fault::Refuse, Fault::Unplug};

inline bool StrikesRequests(Fault f) { return f == Fault::Refuse || f == Fault::Unplug; }

inline const char* FaultName(Fault f)
{
    switch (f) {
    case Fault::Drop: return "drop";
    case Fault::NakOrException: return "NAK/exception";
    case Fault::BadCrc: return "bad CRC";
    case Fault::Refuse: return "refusal";
    case Fault::Unplug: return "unplug";
    }
    return "?";
}

// One disturbed run: the fault and where it strikes.
struct Case {
    Fault fault;
    int k; // the spoilt reply, or the request refused or at which the device was pulled out
    std::string Describe() const { return std::string(FaultName(fault)) + " at " + std::to_string(k); }
};

// The replies and requests of one undisturbed run of an operation.
struct Counts {
    int replies = 0;
    int requests = 0;
};

inline Counts CountRun(const sim::SimDevice& device, const std::function<void()>& operation)
{
    const int replies = device.RepliesSent();
    const int requests = device.ReportsReceived();
    operation();
    return {device.RepliesSent() - replies, device.ReportsReceived() - requests};
}

// Arms the fault for the next run: on the device's replies or requests, or
// the pull of the device at `path` from the backend.
inline void Arm(sim::SimDevice& device, sim::SimBackend& backend, const std::string& path, const Case& run)
{
    switch (run.fault) {
    case Fault::Drop: device.FailReply(sim::ReplyFault::Drop, run.k); break;
    case Fault::NakOrException: device.FailReply(sim::ReplyFault::Nak, run.k); break;
    case Fault::BadCrc: device.FailReply(sim::ReplyFault::BadCrc, run.k); break;
    case Fault::Refuse: device.RefuseRequest(run.k); break;
    case Fault::Unplug: backend.UnplugAtRequest(path, run.k); break;
    }
}

// The operation under a guard: should it not end by itself within the
// bound, the window is closed, which every device loop takes for a lost
// device, and the case fails instead of hanging.
inline void Bounded(sim::VirtualClock& clock, QWidget& window, uint64_t boundMs, const std::function<void()>& operation)
{
    const uint64_t start = clock.Now();
    const int guard = clock.ScheduleAt(start + boundMs, [&window, boundMs] {
        ADD_FAILURE() << "still running after " << boundMs << " ms of virtual time";
        window.close();
    });
    operation();
    clock.Cancel(guard);
    EXPECT_LT(clock.Now() - start, boundMs);
}

// Every case of a sweep in turn, each reply with each reply fault, each
// request with the refusal and the pull; stops at the first case that fails, since one
// broken case tells enough. Returns the number of runs.
// `faults` narrows the sweep to some faults, so that a long one can run in
// parts side by side.
inline int ForEachCase(const Counts& counts, const std::function<void(const Case&)>& run,
                       std::span<const Fault> faults = kFaults)
{
    int runs = 0;
    for (const Fault fault : faults) {
        const int last = StrikesRequests(fault) ? counts.requests : counts.replies;
        for (int k = 1; k <= last; ++k) {
            const Case one{fault, k};
            SCOPED_TRACE(one.Describe() + " of " + std::to_string(counts.replies) + " replies, "
                         + std::to_string(counts.requests) + " requests");
            run(one);
            ++runs;
            if (::testing::Test::HasFailure())
                return runs;
        }
    }
    return runs;
}

} // namespace sweep
