// The stretches of missing trades that the tick list asks for: each once per
// code until forgotten (the next connection, a new day).
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "views/detail/TickGapRequests.h"

namespace {

using Requests = std::vector<std::pair<int, int>>;

// Ticks holding the sequences of each (first, last) stretch.
Views::TickMap Holding(std::initializer_list<std::pair<uint32_t, uint32_t>> stretches)
{
    Views::TickMap ticks;
    for (const auto& [first, last] : stretches)
        for (uint32_t sequence = first; sequence <= last; ++sequence)
            ticks[sequence] = Core::TickRecord{36000 + sequence, 10.0, 1};
    return ticks;
}

TEST(TickGapRequestsTest, GapsBetweenTheTicksHeldAreAskedByStartAndCount)
{
    const struct {
        const char* name;
        Views::TickMap ticks;
        Requests asked;
    } cases[] = {
        {"none held", {}, {}},
        {"one held", Holding({{500, 500}}), {}},
        {"no gap", Holding({{300, 600}}), {}},
        {"an outage", Holding({{1, 200}, {401, 600}}), {{201, 200}}},
        {"one left out", Holding({{1, 99}, {101, 150}}), {{100, 1}}},
        {"two", Holding({{10, 20}, {25, 30}, {40, 40}}), {{21, 4}, {31, 9}}},
    };
    for (const auto& c : cases) {
        Views::TickGapRequests gaps;
        EXPECT_EQ(gaps.Take(L"200003", c.ticks), c.asked) << c.name;
        EXPECT_EQ(gaps.Take(L"200003", c.ticks), Requests{}) << c.name << ", again";
    }
}

// What an answer leaves missing lies inside a stretch asked: not asked again.
// A new gap is; so is everything after Forget or for another code.
TEST(TickGapRequestsTest, EachGapIsAskedOnceUntilForgottenOrAnotherCode)
{
    Views::TickGapRequests gaps;
    ASSERT_EQ(gaps.Take(L"200003", Holding({{1, 200}, {401, 600}})), (Requests{{201, 200}}));
    const Views::TickMap answered = Holding({{1, 299}, {301, 600}, {603, 603}});
    EXPECT_EQ(gaps.Take(L"200003", answered), (Requests{{601, 2}}));
    EXPECT_EQ(gaps.Take(L"200003", answered), Requests{});

    EXPECT_EQ(gaps.Take(L"200004", answered), (Requests{{300, 1}, {601, 2}}));
    EXPECT_EQ(gaps.Take(L"200004", answered), Requests{});

    gaps.Forget();
    EXPECT_EQ(gaps.Take(L"200004", answered), (Requests{{300, 1}, {601, 2}}));
}

// Trades pushed after the ticks looked at bring their own gaps; a page scrolled
// back brings the gap between it and the ticks held.
TEST(TickGapRequestsTest, TicksAddedOnEitherSideBringTheirGaps)
{
    Views::TickGapRequests gaps;
    ASSERT_EQ(gaps.Take(L"200003", Holding({{401, 500}, {502, 600}})), (Requests{{501, 1}}));
    EXPECT_EQ(gaps.Take(L"200003", Holding({{401, 500}, {502, 600}, {605, 610}})), (Requests{{601, 4}}));
    EXPECT_EQ(gaps.Take(L"200003", Holding({{150, 300}, {401, 500}, {502, 600}, {605, 612}})), (Requests{{301, 100}}));
    EXPECT_EQ(gaps.Take(L"200003", Holding({{700, 710}, {712, 720}})), (Requests{{711, 1}}));
}

// A day of ticks held with one gap asked that the server never fills, then a
// stream of frames of one older tick each (a trickle scrolled back), then
// frames adding newer ticks, older and newer ones at once, and trades inside
// what was walked: each frame walks at most the ticks it adds, whatever the
// ticks held, and still asks the gaps it brings.
TEST(TickGapRequestsTest, AFrameWalksNoMoreTicksThanItAdds)
{
    Views::TickMap ticks = Holding({{100'000, 149'999}, {150'010, 250'000}});
    Views::TickGapRequests gaps;
    ASSERT_EQ(gaps.Take(L"200003", ticks), (Requests{{150'000, 10}}));

    for (uint32_t older = 99'999; older >= 99'000; --older) {
        ticks[older] = Core::TickRecord{36000, 10.0, 1};
        ASSERT_EQ(gaps.Take(L"200003", ticks), Requests{}) << older;
        ASSERT_LE(gaps.TicksWalked(), 1u) << older;
    }

    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> added;
        Requests asked;
    } frames[] = {
        {"one newer", {{250'001, 250'001}}, {}},
        {"newer after a gap", {{250'005, 250'007}}, {{250'002, 3}}},
        {"older and newer, each after a gap", {{98'990, 98'990}, {250'010, 250'010}}, {{98'991, 9}, {250'008, 2}}},
        {"a page older", {{98'000, 98'989}}, {}},
        {"inside the gap asked", {{150'003, 150'004}}, {}},
        {"older after a gap and inside", {{97'000, 97'000}, {150'006, 150'006}}, {{97'001, 999}}},
    };
    for (const auto& frame : frames) {
        size_t added = 0;
        for (const auto& [first, last] : frame.added)
            for (uint32_t sequence = first; sequence <= last; ++sequence, ++added)
                ticks[sequence] = Core::TickRecord{36000, 10.0, 1};
        EXPECT_EQ(gaps.Take(L"200003", ticks), frame.asked) << frame.name;
        EXPECT_LE(gaps.TicksWalked(), added) << frame.name;
    }
}

// Ticks with every other sequence missing: only the first kMaxGapsAsked
// gaps are asked, one request each, and then nothing more for the code until
// Forget or another code.
TEST(TickGapRequestsTest, AtMostAFewGapsAreAskedForACodeAndConnection)
{
    constexpr size_t kBound = Views::TickGapRequests::kMaxGapsAsked;
    Views::TickMap riddled;
    for (uint32_t sequence = 1; sequence < 200'000; sequence += 2)
        riddled[sequence] = Core::TickRecord{36000, 10.0, 1};
    Requests first;
    for (uint32_t gap = 0; gap < kBound; ++gap)
        first.emplace_back(static_cast<int>(2 * gap + 2), 1);

    Views::TickGapRequests gaps;
    EXPECT_EQ(gaps.Take(L"200003", riddled), first);
    riddled[200'005] = Core::TickRecord{36001, 10.0, 1};
    EXPECT_EQ(gaps.Take(L"200003", riddled), Requests{}) << "a later push";
    EXPECT_EQ(gaps.Take(L"200004", riddled), first) << "another code";
    gaps.Forget();
    EXPECT_EQ(gaps.Take(L"200004", riddled), first) << "the next connection";

    // Gaps asked one at a time count as well.
    Views::TickGapRequests oneByOne;
    size_t asked = 0;
    for (uint32_t last = 3; last < 200; last += 2)
        asked += oneByOne.Take(L"200003", Views::TickMap(riddled.begin(), riddled.upper_bound(last))).size();
    EXPECT_EQ(asked, kBound);
}

}  // namespace
