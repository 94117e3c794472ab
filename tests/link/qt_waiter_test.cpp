#include "link/qt_waiter.h"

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

} // namespace
