/*
 * Tests EventWaiter: WaitUntil runs queued events until its condition holds, and a zero delay or
 * zero timeout returns without blocking.
 */
#include "app/ui/event_waiter.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(EventWaiter, WaitLetsQueuedEventsRunUntilDone)
{
    EventWaiter waiter;
    bool done = false;
    // A zero-delay timer only fires from the event loop, so done turns true only if WaitUntil
    // processes events.
    QTimer::singleShot(0, [&] { done = true; });
    EXPECT_TRUE(waiter.WaitUntil([&] { return done; }, 60000));
}

TEST(EventWaiter, NothingToWaitForReturnsAtOnce)
{
    EventWaiter waiter;
    const uint32_t start = waiter.GetClock().TickCount();
    waiter.Delay(0);
    EXPECT_TRUE(waiter.WaitUntil([] { return true; }, 0));
    EXPECT_FALSE(waiter.WaitUntil([] { return false; }, 0));
    // A zero delay and zero timeouts must finish within a second of the clock.
    EXPECT_LT(waiter.GetClock().TickCount() - start, 1000u);
}

} // namespace
