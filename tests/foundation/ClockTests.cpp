/*
 * Checks the two process clocks, a millisecond tick and a time in seconds, and the pins that
 * replace them with fixed values. A pin holds until it is released, by the end of a scope or by an
 * explicit call, and pinning one clock leaves the other running.
 */
#include "foundation/Clock.h"

#include <ctime>

#include <gtest/gtest.h>

using namespace pando::Utility;

TEST(Clock, PinnedValuesReplaceBothClocksUntilReleased)
{
    {
        ScopedClockPin pin(123456789, 1709640000);
        EXPECT_EQ(GetMilliseconds(), 123456789);
        EXPECT_EQ(CurrentTime(), 1709640000);
    }
    // Reading the system time on both sides keeps the test stable when the second changes between
    // the calls.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = CurrentTime();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_NE(GetMilliseconds(), 123456789);
}

TEST(Clock, PinsOfOneClockLeaveTheOtherRunning)
{
    PinMilliseconds(42);
    EXPECT_EQ(GetMilliseconds(), 42);
    EXPECT_GT(CurrentTime(), 1700000000);
    UnpinMilliseconds();

    PinCurrentTime(7);
    EXPECT_EQ(CurrentTime(), 7);
    EXPECT_NE(GetMilliseconds(), 42);
    UnpinCurrentTime();
}

TEST(Clock, MillisecondTickNeverGoesBack)
{
    int64_t previous = GetMilliseconds();
    for (int i = 0; i < 10000; ++i) {
        const int64_t now = GetMilliseconds();
        // Equal values are fine, as many calls fall within one millisecond.
        ASSERT_GE(now, previous);
        previous = now;
    }
}
