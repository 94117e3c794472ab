#pragma once

#include "link/clock.h"
#include "sim/virtual_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

// The waits of a web client talking to a server in this process. Sockets
// need real turns of the event loop, so each turn lets events run for a
// short real slice (or until the wait is over); the virtual clock moves on
// by a larger step per slice, so a three-second time-out costs a fraction
// of a second of real time and is measured on the rig's clock.

namespace support {

class RealTurnWaiter : public Waiter {
public:
    explicit RealTurnWaiter(sim::VirtualClock& clock, int realSliceMs = 10, uint32_t virtualStepMs = 100)
        : FClock(clock)
        , FSliceMs(realSliceMs)
        , FStepMs(virtualStepMs)
    {
    }

    void Pump() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void Delay(uint32_t ms) override
    {
        WaitUntil([] { return false; }, ms);
    }
    bool WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs) override
    {
        const uint64_t end = FClock.Now() + timeoutMs;
        for (;;) {
            if (done())
                return true;
            if (FClock.Now() >= end)
                return done();
            Turn(done);
            if (done())
                return true;
            FClock.AdvanceTo(std::min<uint64_t>(end, FClock.Now() + FStepMs));
        }
    }
    Clock& GetClock() override { return FClock; }
    int Turns() const { return FTurns; }

private:
    void Turn(const std::function<bool()>& done)
    {
        ++FTurns;
        QElapsedTimer slice;
        slice.start();
        // Wakes the blocking wait below when nothing else comes.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        while (!done() && slice.elapsed() < FSliceMs) {
            wake.start(static_cast<int>(FSliceMs - slice.elapsed()) + 1);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    sim::VirtualClock& FClock;
    int FSliceMs;
    uint32_t FStepMs;
    int FTurns = 0;
};

} // namespace support
