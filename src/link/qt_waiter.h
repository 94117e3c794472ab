#pragma once

#include "link/clock.h"

#include <QElapsedTimer>

// Production clock: milliseconds since the program started, monotonic.
class QtClock : public Clock {
public:
    QtClock();
    uint32_t TickCount() const override;

private:
    QElapsedTimer FTimer;
};

// Production waiter: runs the event loop of the calling (UI) thread. Every
// turn blocks in the event loop until the next event or a short slice has
// passed, so a wait lets the window live and never spins a core.
class QtWaiter : public Waiter {
public:
    // The longest a Pump() or one turn of a wait blocks for the next event.
    static constexpr uint32_t kSliceMs = 5;

    void Pump() override;
    void Delay(uint32_t ms) override;
    bool WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs) override;
    Clock& GetClock() override { return FClock; }

private:
    // Runs events until ms passed (at most), blocking in between.
    void RunEventsFor(uint32_t ms);

    QtClock FClock;
};
