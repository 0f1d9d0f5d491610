// The K-line page's bar labels kept up to date: a change costs the labels of
// the bars it reached, and the labels always read as if written afresh.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/CommodityData.h"
#include "views/chart/BarLabelList.h"
#include "views/chart/ChartTexts.h"

namespace {

// 2026-12-14 00:00 UTC.
constexpr int64_t kMonday = 1'797'206'400;
constexpr int64_t kNow = kMonday + 36000;
constexpr int kHeld = 100;

class BarLabelListTest : public ::testing::Test {
public:
    // Five-minute bars from Friday 09:30 up to Monday 09:55: labels with
    // dates, then Monday's with times only.
    BarLabelListTest()
    {
        data.barPeriod = 300;
        for (int i = 0; i < kHeld - 6; ++i)
            Append(kMonday - 3 * 86400 + 34200 + 300 * i);
        for (int i = 0; i < 6; ++i)
            Append(kMonday + 34200 + 300 * i);
        list.Rebuild(data, kNow, labels);
    }
    // A bar after the newest, as a tick opens it.
    void Append(int64_t time, bool timed = true)
    {
        Core::KLineBar bar;
        bar.time = timed ? time : 0;
        data.bars[time] = bar;
    }
    int64_t Newest() const { return data.bars.rbegin()->first; }
    // The newest bar moves to a later close, as a tick past it moves it.
    void MoveNewest(int64_t seconds)
    {
        auto node = data.bars.extract(std::prev(data.bars.end()));
        node.key() += seconds;
        node.mapped().time += seconds;
        data.bars.insert(std::move(node));
    }
    std::vector<std::wstring> Fresh(int64_t now) const
    {
        std::vector<std::wstring> fresh;
        for (const auto& [key, bar] : data.bars) {
            if (bar.time != 0)
                fresh.push_back(Views::ChartTexts::BarLabel(bar.time, data.barPeriod, now));
        }
        return fresh;
    }

    Core::CommodityData data;
    Views::BarLabelList list;
    std::vector<std::wstring> labels;
};

struct LabelStep {
    const char* name;
    void (*change)(BarLabelListTest&);
    int64_t now;
    // Labels written by the refresh after the change.
    int written;
};

class BarLabelStepTest : public BarLabelListTest, public ::testing::WithParamInterface<LabelStep> {};

TEST_P(BarLabelStepTest, WritesWhatTheChangeReachedAndReadsAsIfWrittenAfresh)
{
    ASSERT_EQ(labels, Fresh(kNow));
    ASSERT_EQ(labels.size(), static_cast<size_t>(kHeld));
    const LabelStep& step = GetParam();
    step.change(*this);
    const uint64_t before = list.written;

    const int count = list.Refresh(data, step.now, labels);

    EXPECT_EQ(count, step.written);
    EXPECT_EQ(list.written - before, static_cast<uint64_t>(step.written));
    EXPECT_EQ(labels, Fresh(step.now));
    // And the next refresh, with nothing changed, writes nothing.
    EXPECT_EQ(list.Refresh(data, step.now, labels), 0);
    EXPECT_EQ(labels, Fresh(step.now));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BarLabelStepTest,
    ::testing::Values(
        LabelStep{"Nothing", [](BarLabelListTest&) {}, kNow, 0},
        LabelStep{"OneNewBar", [](BarLabelListTest& t) { t.Append(t.Newest() + 300); }, kNow, 1},
        LabelStep{"ThreeNewBars",
                  [](BarLabelListTest& t) {
                      for (int i = 0; i < 3; ++i)
                          t.Append(t.Newest() + 300);
                  },
                  kNow, 3},
        LabelStep{"NewestMoved", [](BarLabelListTest& t) { t.MoveNewest(300); }, kNow, 1},
        LabelStep{"NewestMovedThenANewBar",
                  [](BarLabelListTest& t) {
                      t.MoveNewest(300);
                      t.Append(t.Newest() + 300);
                  },
                  kNow, 2},
        LabelStep{"NewBarWithoutTime", [](BarLabelListTest& t) { t.Append(t.Newest() + 300, false); }, kNow, 0},
        LabelStep{"BarWithoutTimeThenATimedOne",
                  [](BarLabelListTest& t) {
                      t.Append(t.Newest() + 300, false);
                      t.Append(t.Newest() + 300);
                  },
                  kNow, 1},
        LabelStep{"BarsRewritten", [](BarLabelListTest& t) { t.data.NoteBarsRewritten(); }, kNow, kHeld},
        LabelStep{"BarsEmptied", [](BarLabelListTest& t) { t.data.ClearBars(); }, kNow, 0},
        LabelStep{"OtherPeriod", [](BarLabelListTest& t) { t.data.barPeriod = 600; }, kNow, kHeld},
        // Monday's bars take their dates.
        LabelStep{"NextDay", [](BarLabelListTest&) {}, kNow + 86400, kHeld},
        LabelStep{"LaterTheSameDay", [](BarLabelListTest&) {}, kNow + 3600, 0},
        LabelStep{"ListShortenedElsewhere", [](BarLabelListTest& t) { t.labels.pop_back(); }, kNow, kHeld}),
    [](const auto& info) { return std::string(info.param.name); });

// Daily labels name dates only: a new day leaves them as they are.
TEST_F(BarLabelListTest, DailyLabelsStayOverANewDay)
{
    data.barPeriod = 86400;
    labels.clear();
    list.Rebuild(data, kNow, labels);
    const uint64_t before = list.written;
    EXPECT_EQ(list.Refresh(data, kNow + 86400, labels), 0);
    EXPECT_EQ(list.written, before);
    EXPECT_EQ(labels, Fresh(kNow + 86400));
}

// A newest bar without time had no label: moved, it gains one.
TEST_F(BarLabelListTest, ANewestBarWithoutTimeGainsItsLabelWhenItMoves)
{
    Append(Newest() + 300, false);
    list.Refresh(data, kNow, labels);
    ASSERT_EQ(labels.size(), static_cast<size_t>(kHeld));
    auto node = data.bars.extract(std::prev(data.bars.end()));
    node.key() += 300;
    node.mapped().time = node.key();
    data.bars.insert(std::move(node));

    EXPECT_EQ(list.Refresh(data, kNow, labels), 1);
    EXPECT_EQ(labels, Fresh(kNow));
}

}  // namespace
