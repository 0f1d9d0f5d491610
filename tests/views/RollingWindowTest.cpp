/*
 * Checks a window that keeps the newest values of a stream: what it retains, the order in which it
 * adds, and its answers when it holds nothing. The tests build their windows by pushing values one
 * at a time, so they cover the state after old values were displaced.
 */
#include "views/indicators/RollingWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Views::Indicators::PushRollingWindow;
using Views::Indicators::RollingWindow;
using Views::Indicators::SumOfSquaredDifferences;

// The last value listed is the newest. Listing more values than the length makes the window
// displace its oldest ones.
RollingWindow WindowOf(double length, std::initializer_list<double> values)
{
    RollingWindow window(length);
    for (double value : values) {
        PushRollingWindow(window, value);
    }
    return window;
}

TEST(RollingWindowTest, KeepsTheNewestValuesUpToItsTruncatedLength)
{
    const RollingWindow window = WindowOf(3.9, {1, 2, 3, 4, 5});
    ASSERT_EQ(window.Length(), 3u);
    ASSERT_EQ(window.Size(), 3u);
    EXPECT_EQ(window.At(0), 3);
    EXPECT_EQ(window.At(1), 4);
    EXPECT_EQ(window.At(2), 5);
    EXPECT_EQ(window.Oldest(), 3);
    EXPECT_EQ(window.Smallest(), 3);
    EXPECT_EQ(window.Largest(), 5);
    EXPECT_TRUE(window.Holds(3.0));
    EXPECT_FALSE(window.Holds(3.9));  // the count is compared as a double
}

TEST(RollingWindowTest, SumsFromTheOldestValueAfterTheRingWrapped)
{
    // 1 + 1e16 rounds back to 1e16, so the order of the additions shows: in
    // age order the sum is 0, any other order gives 1 or 2.
    const RollingWindow wrapped = WindowOf(3, {7, 1, 1e16, -1e16});
    EXPECT_EQ(wrapped.Sum(), 0.0);
    // A ring of three slots filled in turn would now store 1e16, -1e16, 1. Adding in storage order
    // would give 1 here.
    const RollingWindow wrappedElsewhere = WindowOf(3, {7, 8, 1, 1e16, -1e16});
    EXPECT_EQ(wrappedElsewhere.Sum(), 0.0);
    EXPECT_EQ(wrappedElsewhere.Mean(), 0.0);
}

TEST(RollingWindowTest, MeanWithoutOldestLeavesTheOldestValueOut)
{
    // The 100 has left and 2 is the oldest, so the mean is (4 + 6 + 8) / 3. A single value leaves
    // nothing to average.
    EXPECT_EQ(WindowOf(4, {100, 2, 4, 6, 8}).MeanWithoutOldest(), 6.0);
    EXPECT_EQ(WindowOf(4, {5}).MeanWithoutOldest(), 0.0);
}

TEST(RollingWindowTest, EmptyWindowsAnswerZero)
{
    const RollingWindow empty(5);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(empty.Sum(), 0.0);
    EXPECT_EQ(empty.Mean(), 0.0);
    EXPECT_EQ(empty.Oldest(), 0.0);
}

TEST(RollingWindowTest, UnusableLengthsGiveAWindowThatStaysEmpty)
{
    // 0.5 truncates to no places at all, while NaN has no integer value to convert to. Pushing
    // into such windows must leave them empty.
    for (double length : {0.0, 0.5, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        const RollingWindow window = WindowOf(length, {1, 2});
        EXPECT_EQ(window.Size(), 0u) << length;
        EXPECT_EQ(window.Mean(), 0.0) << length;
        EXPECT_EQ(window.Oldest(), 0.0) << length;
    }
}

TEST(RollingWindowTest, SquaredDifferencesPairTheOldestValuesUntilEitherWindowEnds)
{
    const RollingWindow a = WindowOf(3, {0, 1, 2, 4});  // 1, 2, 4
    const RollingWindow b = WindowOf(5, {1, 1});         // 1, 1
    // The pairs are (1, 1) and (2, 1); the 4 has no partner. Pairing from the newest end would
    // give 1 + 9 instead.
    EXPECT_EQ(SumOfSquaredDifferences(a, b), 0.0 + 1.0);
    EXPECT_EQ(SumOfSquaredDifferences(b, a), 1.0);
}

}  // namespace
