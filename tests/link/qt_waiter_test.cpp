#include "link/qt_waiter.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Only what needs no real waiting: events run inside a wait, and a wait
// that is already satisfied returns at once.
TEST(QtWaiter, EventsRunInsideAWait)
{
    QtWaiter waiter;
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_TRUE(waiter.WaitUntil([&] { return fired; }, 5000));
}

TEST(QtWaiter, SatisfiedAndEmptyWaitsReturnAtOnce)
{
    QtWaiter waiter;
    const uint32_t start = waiter.GetClock().TickCount();
    EXPECT_TRUE(waiter.WaitUntil([] { return true; }, 5000));
    waiter.Delay(0);
    EXPECT_LT(waiter.GetClock().TickCount() - start, 1000u);
}

// A loop that works between its pumps (decoding records) waits for
// nothing: however long the run, its pumps never idle. A run of plain pumps
// this long would idle a millisecond in each after the first few.
TEST(QtWaiter, PumpsBetweenWorkNeverIdle)
{
    QtWaiter waiter;
    int events = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 2000; ++i) {
        QTimer::singleShot(0, [&] { ++events; });
        waiter.PumpBetweenWork();
    }
    EXPECT_EQ(events, 2000) << "each turn runs the events pending";
    EXPECT_LT(timer.elapsed(), 1000);
}

} // namespace
