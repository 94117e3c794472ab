#include "link/qt_waiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

QtClock::QtClock() { FTimer.start(); }

uint32_t QtClock::TickCount() const { return static_cast<uint32_t>(FTimer.elapsed()); }

void QtWaiter::RunEventsFor(uint32_t ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms == 0)
        return;
    // A nested loop that sleeps in the event dispatcher until an event comes
    // or the timer ends it.
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

void QtWaiter::Pump()
{
    const bool waitedForNothing = FSinceLastPump.isValid() && FSinceLastPump.nsecsElapsed() < kBusyPumpGapNs;
    FBusyPumps = waitedForNothing ? FBusyPumps + 1 : 0;
    RunEventsFor(FBusyPumps >= kBusyPumpRun ? 1 : 0);
    FSinceLastPump.start();
}

void QtWaiter::PumpBetweenWork()
{
    // Not a wait: it neither counts towards nor breaks a run of busy pumps.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtWaiter::Delay(uint32_t ms)
{
    if (ms == 0)
        return;
    const uint32_t start = FClock.TickCount();
    for (;;) {
        const uint32_t passed = FClock.TickCount() - start;
        if (passed >= ms)
            return;
        RunEventsFor(std::min(ms - passed, kSliceMs * 20));
    }
}

bool QtWaiter::WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs)
{
    const uint32_t start = FClock.TickCount();
    for (;;) {
        if (done())
            return true;
        const uint32_t passed = FClock.TickCount() - start;
        if (passed >= timeoutMs)
            return done();
        RunEventsFor(std::min(timeoutMs - passed, kSliceMs));
    }
}
