// The status bar's texts: index, volume and turnover, server clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "shell/bars/StatusBarTexts.h"

namespace {

// Compares false with everything, so a formatter that asks only "is it close to zero" would let it
// through and print it as a number. Both the index and the turnover table use it to demand dashes.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct IndexCase {
    double index;
    float change;
    const wchar_t* expected;
};

TEST(StatusBarTextsTest, IndexShowsDashesWhileThereIsNone)
{
    // The value 0.000009 already counts as no index, but a negative one does not: -3.456 is shown,
    // rounded to -3.46. The change is printed even beside the dashes, and an infinite change
    // becomes 0.00%. The padding is part of the expected text.
    const IndexCase cases[] = {
        {0.0, 0.0f, L"----       0.00%"},
        {0.000009, -1.5f, L"----       -1.50%"},
        {210.72, 0.97f, L"210.72        0.97%"},
        {-3.456, 12.0f, L"-3.46        12.00%"},
        {kNaN, 1.0f, L"----       1.00%"},
        {1.0, std::numeric_limits<float>::infinity(), L"1.00        0.00%"},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(Views::Bars::FormatIndexText(c.index, c.change), c.expected) << c.index;
}

struct TurnoverCase {
    uint64_t volume;
    double turnover;
    const wchar_t* expected;
};

TEST(StatusBarTextsTest, TurnoverOfZeroShowsDashesWhateverTheVolume)
{
    // The turnover alone decides. A volume of 2490284 with turnover 0.0 is hidden, while a
    // negative turnover is shown. The largest volume, 2^64 - 1, would come out wrong if it passed
    // through a signed integer or a double.
    const TurnoverCase cases[] = {
        {0, 0.0, L"-----      ----万"},
        {2490284, 0.0, L"-----      ----万"},
        {1, 0.000009, L"-----      ----万"},
        {5, kNaN, L"-----      ----万"},
        {2490284, 33748.09, L"2490284        33748.09万"},
        {1, -3.5, L"1        -3.50万"},
        {18446744073709551615ull, 1.0, L"18446744073709551615        1.00万"},
    };
    for (const TurnoverCase& c : cases)
        EXPECT_EQ(Views::Bars::FormatTurnoverText(c.volume, c.turnover), c.expected) << c.volume;
}

struct ClockCase {
    int64_t seconds;
    const wchar_t* expected;
};

TEST(StatusBarTextsTest, ClockShowsTheTimeOfDayOfTheServerSeconds)
{
    // The remainder by 86400 must end up in 0..86399: 1700000000 leaves 80000, which is 22:13:20,
    // and -1 leaves -1, which wraps to 86399. The two extremes fail if anything is added or
    // negated before the remainder is taken.
    const ClockCase cases[] = {
        {0, L"00:00:00"},          {1700000000, L"22:13:20"}, {86399, L"23:59:59"},
        {86400, L"00:00:00"},      {-1, L"23:59:59"},         {34200 + 86400 * 3, L"09:30:00"},
        {INT64_MIN, L"08:29:52"},  {INT64_MAX, L"15:30:07"},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(Views::Bars::FormatServerClock(c.seconds), c.expected) << c.seconds;
}

}  // namespace
