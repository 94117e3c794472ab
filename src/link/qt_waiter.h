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
// turn of a wait blocks in the event loop until the next event or a short
// slice has passed, so a wait lets the window live and never spins a core.
// Pump() runs the pending events and returns: the device loops around it
// block in their reads, and a millisecond of idling per pump would stretch a
// transfer of hundreds of blocks by as many milliseconds. A few pumps in a
// row are normal (a loop pumps, then the read inside it pumps again); a long
// run of pumps with no wait between them is a loop that waits for nothing,
// and from then on each pump idles for a millisecond, so it cannot spin a
// core. A loop that does work between its pumps and waits for nothing
// (decoding records) pumps with PumpBetweenWork(), which never idles.
class QtWaiter : public Waiter {
public:
    // The longest one turn of a wait blocks for the next event.
    static constexpr uint32_t kSliceMs = 5;
    // Pumps closer together than this waited for nothing in between ...
    static constexpr qint64 kBusyPumpGapNs = 200'000;
    // ... and this many of them in a row make a loop that would spin.
    static constexpr int kBusyPumpRun = 16;

    void Pump() override;
    void PumpBetweenWork() override;
    void Delay(uint32_t ms) override;
    bool WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs) override;
    Clock& GetClock() override { return FClock; }

private:
    // Runs events until ms passed (at most), blocking in between.
    void RunEventsFor(uint32_t ms);

    QtClock FClock;
    QElapsedTimer FSinceLastPump;
    int FBusyPumps = 0;
};
