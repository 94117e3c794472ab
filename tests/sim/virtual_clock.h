#pragma once

#include "link/clock.h"

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <map>

// Time in the rig moves only when the rig moves it: a wait, a read that gets
// no reply, or a test that advances it. Things can be scheduled at virtual
// times ("unplug at t = 1234"); they run when the clock passes that time.

namespace sim {

class VirtualClock : public Clock {
public:
    // startTick lets a test place the 32-bit tick count near its wrap.
    explicit VirtualClock(uint32_t startTick = 1000);

    uint32_t TickCount() const override;
    // Milliseconds since the clock was made; never wraps.
    uint64_t Now() const;

    // From now on the clock follows the real clock: time passes by itself,
    // and moving it forward sleeps until the real time has come, as a
    // device read with a time-out blocks. For runs on real time (the
    // simulated-device program, benchmarks); tests never use it.
    void FollowRealTime();

    // Moves time forward, running every scheduled action whose time is
    // reached, in time order, with the clock standing at that action's time.
    void Advance(uint64_t ms);
    void AdvanceTo(uint64_t t);

    // Runs action when the clock reaches t (at once on the next advance when
    // t is already past). Returns an id for Cancel.
    int ScheduleAt(uint64_t t, std::function<void()> action);
    int ScheduleAfter(uint64_t ms, std::function<void()> action) { return ScheduleAt(FNow + ms, std::move(action)); }
    void Cancel(int id);
    // Time of the next scheduled action, or UINT64_MAX when none.
    uint64_t NextActionTime() const;
    // Runs the actions that are due now.
    void RunDue();

private:
    struct Action {
        int id;
        std::function<void()> run;
    };
    uint32_t FStartTick;
    uint64_t FNow = 0;
    bool FReal = false;
    uint64_t FRealBase = 0;
    QElapsedTimer FRealTimer;
    int FNextId = 1;
    std::multimap<uint64_t, Action> FActions;
};

// The Waiter of the tests: every wait advances the virtual clock in small
// steps and lets queued Qt events and scheduled actions run between them.
class VirtualWaiter : public Waiter {
public:
    explicit VirtualWaiter(VirtualClock& clock) : FClock(clock) {}

    // Runs pending Qt events (never blocking) and due actions, then moves
    // the clock by the pump step (1 ms unless set), as a production pump
    // may idle briefly; so a loop around Pump() cannot spin for ever.
    void Pump() override;
    void Delay(uint32_t ms) override;
    bool WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs) override;
    // The clock stands while another thread works: between turns the wait
    // sleeps in the event dispatcher (real time) until the thread's event
    // comes, so a slow thread costs no virtual time and shows in no
    // device time-out.
    void WaitForWorker(const std::function<bool()>& done) override;
    Clock& GetClock() override { return FClock; }

    VirtualClock& Virtual() { return FClock; }
    void SetPumpStep(uint32_t ms) { FPumpStep = ms; }
    // Granularity of Delay and WaitUntil (default 1 ms).
    void SetWaitStep(uint32_t ms) { FWaitStep = ms ? ms : 1; }
    int PumpCount() const { return FPumps; }

private:
    void RunEvents();

    VirtualClock& FClock;
    uint32_t FPumpStep = 1;
    uint32_t FWaitStep = 1;
    int FPumps = 0;
};

} // namespace sim
