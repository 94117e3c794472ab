/*
 * Implements the rig's virtual time and the waiter that drives it. VirtualClock keeps FNow in
 * milliseconds and a multimap of actions keyed by due time. AdvanceTo runs the due actions in time
 * order, then sets the clock to its target. VirtualWaiter moves the clock in slices of at most
 * FWaitStep, running queued Qt events and due actions between slices, so scheduled events fire
 * while the code under test waits.
 */
#include "sim/virtual_clock.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>
#include <thread>

namespace sim {

VirtualClock::VirtualClock(uint32_t startTick) : FStartTick(startTick) {}

uint32_t VirtualClock::TickCount() const
{
    // The cast lets the 32-bit tick wrap: with startTick 0xFFFFFF00 it reaches 0 after 256 ms.
    return static_cast<uint32_t>(FStartTick + Now());
}

uint64_t VirtualClock::Now() const
{
    if (!FReal)
        return FNow;
    // In real-time mode the result is the later of the stored time and the real time elapsed since
    // FollowRealTime, so it never goes back.
    return std::max(FNow, FRealBase + static_cast<uint64_t>(FRealTimer.elapsed()));
}

void VirtualClock::FollowRealTime()
{
    FRealBase = FNow;
    FRealTimer.start();
    FReal = true;
}

void VirtualClock::Advance(uint64_t ms)
{
    AdvanceTo(Now() + ms);
}

void VirtualClock::AdvanceTo(uint64_t t)
{
    if (FReal) {
        const uint64_t now = Now();
        if (t > now)
            std::this_thread::sleep_for(std::chrono::milliseconds(t - now));
        FNow = std::max(FNow, Now());
    }
    // An action may itself schedule more or move the clock; take them one
    // at a time from the front.
    while (!FActions.empty() && FActions.begin()->first <= t) {
        auto it = FActions.begin();
        // Actions due at the same time run in the order they were scheduled; the clock moves
        // forward to each one's time and never back.
        FNow = std::max(FNow, it->first);
        // The callable is moved out and its entry erased before it runs, so an action that
        // schedules or cancels others leaves no stale iterator.
        auto run = std::move(it->second.run);
        FActions.erase(it);
        run();
    }
    // Ends at t when the actions left the clock earlier, and stays later when an action moved it
    // past t.
    FNow = std::max(FNow, t);
}

int VirtualClock::ScheduleAt(uint64_t t, std::function<void()> action)
{
    const int id = FNextId++;
    FActions.emplace(t, Action{id, std::move(action)});
    return id;
}

void VirtualClock::Cancel(int id)
{
    // Linear search by id; an unknown id, or one whose action already ran, does nothing.
    for (auto it = FActions.begin(); it != FActions.end(); ++it) {
        if (it->second.id == id) {
            FActions.erase(it);
            return;
        }
    }
}

uint64_t VirtualClock::NextActionTime() const
{
    return FActions.empty() ? std::numeric_limits<uint64_t>::max() : FActions.begin()->first;
}

void VirtualClock::RunDue()
{
    AdvanceTo(Now());
}

void VirtualWaiter::RunEvents()
{
    ++FPumps;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    FClock.RunDue();
}

void VirtualWaiter::Pump()
{
    RunEvents();
    if (FPumpStep)
        FClock.Advance(FPumpStep);
}

void VirtualWaiter::Delay(uint32_t ms)
{
    const uint64_t end = FClock.Now() + ms;
    RunEvents();
    while (FClock.Now() < end) {
        // Steps of at most FWaitStep that never pass end; e.g. Delay(5) with step 2 moves 2, 2 and
        // 1 ms, running events after each.
        FClock.AdvanceTo(std::min<uint64_t>(end, FClock.Now() + FWaitStep));
        RunEvents();
    }
}

bool VirtualWaiter::WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs)
{
    const uint64_t end = FClock.Now() + timeoutMs;
    for (;;) {
        RunEvents();
        if (done())
            return true;
        // At the time-out the condition is checked once more, after the last events ran.
        if (FClock.Now() >= end)
            return done();
        FClock.AdvanceTo(std::min<uint64_t>(end, FClock.Now() + FWaitStep));
    }
}

void VirtualWaiter::WaitForWorker(const std::function<bool()>& done)
{
    for (;;) {
        RunEvents();
        if (done() || !QCoreApplication::instance())
            return;
        // Blocks in real time until an event arrives; the clock does not move here.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace sim
