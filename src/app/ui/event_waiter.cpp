#include "app/ui/event_waiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

void EventWaiter::Pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents returns at once when nothing is pending; a short sleep
    // keeps a loop around Pump from spinning a core.
    QThread::msleep(1);
}

void EventWaiter::Delay(uint32_t ms)
{
    if (ms == 0)
        return;
    const uint32_t start = FClock.TickCount();
    // Unsigned difference: a wrap of the tick count neither ends nor
    // lengthens the wait.
    while (static_cast<uint32_t>(FClock.TickCount() - start) < ms)
        Pump();
}

bool EventWaiter::WaitUntil(const std::function<bool()>& done, uint32_t timeoutMs)
{
    const uint32_t start = FClock.TickCount();
    while (!done()) {
        if (static_cast<uint32_t>(FClock.TickCount() - start) >= timeoutMs)
            return done();
        Pump();
    }
    return true;
}
