#pragma once

#include "link/clock.h"

#include <QElapsedTimer>

// The real clock: milliseconds since the clock was made, wrapping like a
// 32-bit tick count.
class ElapsedClock : public Clock {
public:
    ElapsedClock() { FTimer.start(); }
    uint32_t TickCount() const override { return static_cast<uint32_t>(FTimer.elapsed()); }

private:
    QElapsedTimer FTimer;
};

// Waits on the user-interface thread while events keep running. Each turn
// blocks for the next event for a few milliseconds at most, so a wait never
// spins a core.
class EventWaiter : public Waiter {
public:
    void Pump() override;
    void Delay(uint32_t ms) override;
    bool WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs) override;
    Clock& GetClock() override { return FClock; }

private:
    ElapsedClock FClock;
};
