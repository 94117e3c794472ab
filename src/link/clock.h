#pragma once

#include <cstdint>
#include <functional>

// Every pause, tick count and "let other events run" of the program goes
// through these two seams, so that tests run device conversations in virtual
// time and the program never spins a core while it waits.

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds; wraps like a 32-bit tick count, so callers
    // compare with unsigned differences.
    virtual uint32_t TickCount() const = 0;
};

class Waiter {
public:
    virtual ~Waiter() = default;
    // Lets pending events run once. In production it may block briefly for
    // the next event (a few milliseconds at most), so loops around it idle.
    virtual void Pump() = 0;
    // Lets pending events run once between two pieces of work (a loop that
    // works through its data and waits for nothing): never blocks.
    virtual void PumpBetweenWork() { Pump(); }
    // Waits until the clock has advanced by ms, letting events run meanwhile.
    virtual void Delay(uint32_t ms) = 0;
    // Waits, letting events run, until done() is true or timeoutMs passed.
    // Returns done()'s last answer.
    virtual bool WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs) = 0;
    // Waits, letting events run, until done() is true, without a time-out:
    // for work on another thread whose end comes to this thread as an event
    // (done() turns true in its handler). That work takes the machine's
    // time, not the device's, so a waiter that keeps device time may stand
    // its clock still meanwhile; by default it waits on its own clock.
    virtual void WaitForWorker(const std::function<bool()>& done)
    {
        while (!WaitUntil(done, UINT32_MAX)) {
        }
    }
    virtual Clock& GetClock() = 0;
};
