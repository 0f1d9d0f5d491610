// The handlers of the frames about the current commodity (commands 3, 5 and 7
// to 11): the model after each frame and the exact notifications it sends.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CMVEProtocol.h"
#include "core/BarRequestQueue.h"
#include "core/ClientCore.h"
#include "core/CommodityFrameApplier.h"
#include "core/MVECommand.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
#include "tests/core/QueuedLines.h"
#include "tests/core/RecordingObserver.h"
#include "tests/core/SeriesTestCalendar.h"

namespace {

using Core::CommodityDetail;
using Core::KLineBar;
using Core::TickRecord;
using MarketDataTesting::BuildFrame;
using MarketDataTesting::MVEBodyBuilder;
using MarketDataTesting::RecordingObserver;
using MarketDataTesting::Utc;
using Networking::CMVEProtocol;
using Networking::MVECommand;
using Events = std::vector<std::string>;

// Seconds matter here: 10:30:30 lies in the minute 37800 (10 * 3600 + 30 * 60), which the minute
// points below use, and a server bar padded up to now ends at 10:30.
const int64_t kNow = Utc(2024, 3, 5, 10, 30, 30); // a Tuesday

// A detail whose figures agree with each other: 40 + 60 gives the volume of 100, 10.5 * 1000 the
// value of 10500, and 0.5 on a previous close of 10 the ratio 0.05. The price limits stay at their
// defaults because the record does not carry them; tests that expect limits set them on their own
// copy.
CommodityDetail SampleDetail()
{
    CommodityDetail d;
    d.innerVolume = 40;
    d.outerVolume = 60;
    d.prevClose = 10;
    d.totalValue = 10500;
    d.totalQuantity = 1000;
    d.last = 10.5;
    d.change = 0.5;
    d.changeRatio = 0.05;
    d.open = 10.1;
    d.high = 10.8;
    d.low = 9.9;
    d.totalVolume = 100;
    d.curVolume = 5;
    d.amount = 1030;
    d.turnoverPct = 1.5f;
    d.flag = 1;
    d.baseValue = 0.01;
    d.count1 = 5000;
    d.count2 = 10;
    return d;
}

// A flat bar, with one price for open, high, low and close, so that a test can recognise a bar by
// its close alone. The volume of 100 is the base that later tick volumes are added to.
KLineBar ServerBar(int64_t time, double close)
{
    KLineBar bar;
    bar.time = time;
    bar.open = bar.high = bar.low = bar.close = close;
    bar.volume = 100;
    bar.amount = close * 100;
    return bar;
}

// Each test starts with A1 open, no bar period, an empty event list and the server clock at kNow.
// Frames go through the real receive path of the quote socket, so parsing, dispatch and handler
// are tested together and the results are read from the model and the observer.
class CommodityHandlerTest : public ::testing::Test {
protected:
    CommodityHandlerTest() : pin(1'000'000, 1700000000)
    {
        // The observer is attached before anything is received, so no notification can be missed.
        core.SetObserver(&observer);
        core.QuoteSocket().PushHandler(core.NewConnectionHandler());
        core.SetServerTime(kNow);
        // Asking for the detail is what makes A1 the current code; without it the handlers would
        // drop the frames of the tests. It leaves no event behind, so the tests can compare the
        // whole list.
        core.RequestCommodityData(L"A1", CommodityDataKind::Detail, 0, -1);
    }

    // The bytes need not be one whole frame: tests pass several frames joined in one string, and
    // the stream test passes pieces of frames.
    void Feed(const std::string& bytes) { CMVEProtocol::OnReceive(core.QuoteSocket(), bytes.data(), bytes.size()); }
    static std::string Frame(MVECommand command, const MVEBodyBuilder& body)
    {
        return BuildFrame(static_cast<uint32_t>(command), body.Bytes());
    }
    void Send(MVECommand command, const MVEBodyBuilder& body) { Feed(Frame(command, body)); }

    // With tail false the body ends before the flag, the tick size and the two order quantities. A
    // body in that shorter form is still a valid record, and a test can append a tail of its own
    // to it.
    static MVEBodyBuilder DetailBody(const std::string& code, const CommodityDetail& detail, uint32_t sequence,
                                     bool tail = true)
    {
        MVEBodyBuilder body;
        body.String(code);
        MarketDataTesting::WriteCommodityDetail(body, "青花瓷", detail, sequence, tail);
        return body;
    }

    // Each tick brings its own sequence number, so one frame can mix ticks that a series already
    // contains with ticks that are new to it.
    static MVEBodyBuilder TickBody(const std::string& code, const std::vector<std::pair<uint32_t, TickRecord>>& ticks)
    {
        MVEBodyBuilder body;
        body.String(code).U32(0);
        for (const auto& [sequence, tick] : ticks)
            MarketDataTesting::WriteTick(body, sequence, tick);
        return body;
    }

    // One sequence number covers the whole list of bars: ticks up to and including that number
    // count as already contained in them.
    static MVEBodyBuilder BarBody(const std::string& code, uint32_t sequence, const std::vector<KLineBar>& bars)
    {
        MVEBodyBuilder body;
        body.String(code).U32(sequence).U32(0);
        for (const KLineBar& bar : bars)
            MarketDataTesting::WriteKLineBar(body, bar);
        return body;
    }

    // Returns the live object and not a copy, so tests can also prepare state through it, such as
    // the bar period or a price level.
    Core::CommodityData& current() { return core.currentCommodity; }

    // Declared first so that the clock is pinned before the core is constructed and stays pinned
    // until the core is gone.
    pando::Utility::ScopedClockPin pin;
    // Declared before the core, which is given its address: members are destroyed in reverse
    // order, so the observer outlives the core.
    RecordingObserver observer;
    Core::ClientCore<RecordingObserver> core;
};

// Command 3: text page.

TEST_F(CommodityHandlerTest, TextPageOfTheCurrentCommodity)
{
    MVEBodyBuilder body;
    body.String("A1").String("公司简介");
    Send(MVECommand::CommodityText, body);
    EXPECT_EQ(current().text, L"公司简介");
    // An event names what happened, the number of the series and the code. The numbers, as the
    // tests use them: 0 minutes, 1 bars, 2 text, 3 ticks, 4 detail, 5 order book, 6 price table.
    EXPECT_EQ(observer.events, Events{"updated 2 A1"});
}

// A text page is kept up to its bound; past it, cut to the bound with "…",
// so that F10 and the view show the same page.
TEST_F(CommodityHandlerTest, TextPagePastItsBoundIsCutWithTheMark)
{
    // Taken from the applier, so the cases follow the limit when it changes.
    constexpr std::size_t kBound = Networking::CommodityFrameApplier::kTextPageLimit;
    // Counts characters, not bytes: this one takes three bytes in UTF-8 but one wchar_t unit on
    // every platform, so the count equals the length of the stored text.
    auto characters = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += "字";
        return text;
    };
    // With UTF-16 units the emoji is a pair that no longer fits beside the
    // mark and goes whole; a 32-bit wchar_t holds it in one unit.
    const std::wstring emojiKept = sizeof(wchar_t) == 2 ? L"" : L"\U0001F600";
    // The mark counts towards the bound: one character too many leaves kBound - 1 characters and
    // the mark. In the emoji case, 32-bit units keep kBound - 2 characters, the emoji and the
    // mark, exactly kBound. In UTF-16 the first half of the pair would be the last unit kept, so
    // both halves go and the page ends up one unit below the bound.
    const struct {
        const char* name;
        std::string page;
        std::wstring expected;
    } cases[] = {
        {"at the bound", characters(kBound), std::wstring(kBound, L'字')},
        {"one past", characters(kBound + 1), std::wstring(kBound - 1, L'字') + L"…"},
        {"an emoji at the cut", characters(kBound - 2) + "\U0001F600" + characters(2),
         std::wstring(kBound - 2, L'字') + emojiKept + L"…"},
    };
    for (const auto& c : cases) {
        MVEBodyBuilder body;
        body.String("A1").String(c.page);
        Send(MVECommand::CommodityText, body);
        EXPECT_EQ(current().text.size(), c.expected.size()) << c.name;
        // Compared inside EXPECT_TRUE, so a mismatch prints the name of the case and not two whole
        // pages; the size check before it gives the numbers.
        EXPECT_TRUE(current().text == c.expected) << c.name;
    }
}

// Frames for another code, and frames whose fixed part is cut short, change
// nothing and notify nobody (the current code stays, also for command 5).
TEST_F(CommodityHandlerTest, FramesForAnotherCodeAreDropped)
{
    MVEBodyBuilder text;
    text.String("B2").String("x");
    MVEBodyBuilder book;
    book.String("B2");
    MarketDataTesting::WriteOrderBook(book, Core::OrderBook{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}});
    MVEBodyBuilder minutes;
    minutes.String("B2").U32(1);
    MarketDataTesting::WriteMinutePoint(minutes, {37800, 1, 1, 1});
    MVEBodyBuilder prices;
    prices.String("B2").U32(1).I32(100).U32(1);
    // A period is needed for this test to mean something for bars: without one, the bars would
    // stay empty even if the frames were accepted.
    current().SetBarPeriod(60);

    // All seven commands go in at once. The last frame is for "A", a prefix of the current code,
    // so codes have to match in full and not just at the start.
    Feed(Frame(MVECommand::CommodityText, text) + Frame(MVECommand::ExchangeInfo, DetailBody("B2", SampleDetail(), 1)) +
         Frame(MVECommand::Ticks, TickBody("B2", {{1, {kNow, 10, 1}}})) + Frame(MVECommand::OrderSummary, book) +
         Frame(MVECommand::MinuteData, minutes) + Frame(MVECommand::PriceTable, prices) +
         Frame(MVECommand::KLineData, BarBody("B2", 1, {ServerBar(kNow, 10)})) +
         Frame(MVECommand::KLineData, BarBody("A", 1, {ServerBar(kNow, 10)})));

    EXPECT_EQ(current().code, L"A1");
    EXPECT_TRUE(current().name.empty() && current().text.empty());
    EXPECT_EQ(current().detail, CommodityDetail{});
    EXPECT_EQ(current().orderBook, Core::OrderBook{});
    EXPECT_TRUE(current().ticks.empty() && current().minutes.empty() && current().bars.empty() &&
                current().priceTable.empty() && current().updateTimes.empty());
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(CommodityHandlerTest, WithNoCommodityOpenNothingIsApplied)
{
    // Undoes the opening of A1 by the fixture, so the handlers have no current commodity to apply
    // a frame to.
    current().Reset();
    MVEBodyBuilder text;
    text.String("").String("x");
    Feed(Frame(MVECommand::CommodityText, text) + Frame(MVECommand::ExchangeInfo, DetailBody("", SampleDetail(), 1)));
    EXPECT_TRUE(current().text.empty());
    EXPECT_EQ(current().detail, CommodityDetail{});
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(CommodityHandlerTest, FramesCutShortAreDropped)
{
    MVEBodyBuilder text;
    // The length announces ten bytes of text but three follow.
    text.String("A1").U32(10).Raw("abc");
    const std::string detail = DetailBody("A1", SampleDetail(), 1, false).Bytes();
    MVEBodyBuilder cutDetail;
    // The body without a tail is the shortest one accepted, so taking a single byte from it is the
    // smallest cut that reaches the fixed part.
    cutDetail.Raw(detail.substr(0, detail.size() - 1));
    MVEBodyBuilder book;
    // One price where the whole book belongs: a book is taken complete or not at all.
    book.String("A1").Double(1);
    MVEBodyBuilder minutes;
    // Two bytes where the four of the sequence number belong. The price table starts with the same
    // fields, so this body serves for both commands.
    minutes.String("A1").Raw("\x01\x02");
    MVEBodyBuilder bars;
    // Ends after the sequence number, before the second number that precedes the bars.
    bars.String("A1").U32(1);

    Feed(Frame(MVECommand::CommodityText, text) + Frame(MVECommand::ExchangeInfo, cutDetail) +
         Frame(MVECommand::OrderSummary, book) + Frame(MVECommand::MinuteData, minutes) +
         Frame(MVECommand::PriceTable, minutes) + Frame(MVECommand::KLineData, bars));

    EXPECT_EQ(current().detail, CommodityDetail{});
    EXPECT_TRUE(current().updateTimes.empty());
    // This is also the check for the bars frame: no period is set, so the bars prove nothing, but
    // an accepted frame would have sent "reset 1 A1".
    EXPECT_TRUE(observer.events.empty());
}

// Command 5: detail record.

TEST_F(CommodityHandlerTest, DetailRecordWithItsOrderRules)
{
    // The limits come from the commodity list, not from the record. 12.5 and 8.5 differ from the
    // 11 and 9 that ten percent of the previous close would give, so the test shows which source
    // was used.
    core.commodities[L"A1"] = Core::CommodityInfo{L"A1", L"青花瓷", L"", 0, 0, 12.5, 8.5, 0};
    Send(MVECommand::ExchangeInfo, DetailBody("A1", SampleDetail(), 7));

    CommodityDetail expected = SampleDetail();
    expected.limitUp = 12.5;
    expected.limitDown = 8.5;
    EXPECT_EQ(current().name, L"青花瓷");
    EXPECT_EQ(current().detail, expected);
    EXPECT_EQ(current().detailSequence, 7u);
    // The last three fields of the record are read through these accessors: baseValue as the tick
    // size, count1 as the largest and count2 as the smallest order quantity.
    EXPECT_EQ(current().detail.tickSize(), 0.01);
    EXPECT_EQ(current().detail.maxOrderQuantity(), 5000u);
    EXPECT_EQ(current().detail.minOrderQuantity(), 10u);
    EXPECT_EQ(current().GetLastUpdate("exchangeInfo"), kNow);
    // Each kind of data has its own time stamp; a detail record must not make the order book look
    // fresh.
    EXPECT_EQ(current().GetLastUpdate("orderSummary"), 0);
    EXPECT_EQ(observer.events, (Events{"updated 4 A1", "quoteUpdated A1"}));
}

TEST_F(CommodityHandlerTest, DetailWithoutTailOrListedLimitsTakesTenPercent)
{
    // The upper limit is listed but the lower one is zero. One missing limit is enough to drop
    // both: the upper limit becomes 11 and not 12.5.
    core.commodities[L"A1"] = Core::CommodityInfo{L"A1", L"青花瓷", L"", 0, 0, 12.5, 0, 0};
    Send(MVECommand::ExchangeInfo, DetailBody("A1", SampleDetail(), 7, false));
    // Previous close 10 plus and minus ten percent. The comparison allows for rounding, because
    // the limits are calculated here and not copied.
    EXPECT_DOUBLE_EQ(current().detail.limitUp, 11);
    EXPECT_DOUBLE_EQ(current().detail.limitDown, 9);
    EXPECT_EQ(current().detail.flag, 0);
    EXPECT_EQ(current().detail.tickSize(), 0);
    EXPECT_EQ(current().detail.maxOrderQuantity(), 0u);

    MVEBodyBuilder partial = DetailBody("A1", SampleDetail(), 7, false);
    // The tail is read field by field: flag, tick size and largest quantity arrive whole and are
    // kept, and the field that is cut short stays zero without costing the record.
    partial.U8(3).Double(0.05).U32(9).Raw("\x00\x01"); // count2 cut short
    Send(MVECommand::ExchangeInfo, partial);
    EXPECT_EQ(current().detail.flag, 3);
    EXPECT_EQ(current().detail.tickSize(), 0.05);
    EXPECT_EQ(current().detail.maxOrderQuantity(), 9u);
    EXPECT_EQ(current().detail.minOrderQuantity(), 0u);
}

// Command 7: ticks.

TEST_F(CommodityHandlerTest, FirstTicksResetTheSeriesTheyStart)
{
    // Lets the ticks build bars; with no period the bar event would be missing from the list
    // below.
    current().SetBarPeriod(60);
    Send(MVECommand::Ticks, TickBody("A1", {{1, {kNow, 10, 5}}, {2, {kNow + 1, 10.5, 3}}}));

    EXPECT_EQ(current().ticks.size(), 2u);
    EXPECT_EQ(current().detail.totalVolume, 8u);
    EXPECT_EQ(current().minutes.size(), 1u);
    EXPECT_EQ(current().bars.size(), 1u);
    // Levels are prices in hundredths: 10 becomes 1000 and 10.5 becomes 1050, each holding the
    // volume traded at that price.
    EXPECT_EQ(current().priceTable, (std::map<int32_t, uint32_t>{{1000, 5}, {1050, 3}}));
    // Minutes and bars were empty, so they are announced as reset, while the price table is
    // announced as updated even for its first ticks. The order is part of the check: tick list,
    // minutes, detail, quote, bars, price table.
    EXPECT_EQ(observer.events,
              (Events{"updated 3 A1", "reset 0 A1", "updated 4 A1", "quoteUpdated A1", "reset 1 A1", "updated 6 A1"}));

    observer.events.clear();
    // Now that each series has content, the same kind of frame gives updates only.
    Send(MVECommand::Ticks, TickBody("A1", {{3, {kNow + 2, 11, 1}}}));
    EXPECT_EQ(observer.events, (Events{"updated 3 A1", "updated 0 A1", "updated 4 A1", "quoteUpdated A1",
                                       "updated 1 A1", "updated 6 A1"}));
}

TEST_F(CommodityHandlerTest, TicksReachOnlyTheSeriesBehindThem)
{
    current().SetBarPeriod(60);
    // Every series gets a different position in the tick stream: the detail includes ticks up to
    // 10, the minutes up to 5, the bars and the price table up to 20. A tick changes a series only
    // when its number is above that position.
    Send(MVECommand::ExchangeInfo, DetailBody("A1", SampleDetail(), 10));
    MVEBodyBuilder minutes;
    minutes.String("A1").U32(5);
    MarketDataTesting::WriteMinutePoint(minutes, {37800, 10, 10, 50});
    Send(MVECommand::MinuteData, minutes);
    Send(MVECommand::KLineData, BarBody("A1", 20, {ServerBar(kNow, 10)}));
    MVEBodyBuilder prices;
    prices.String("A1").U32(20).I32(1000).U32(50);
    Send(MVECommand::PriceTable, prices);
    observer.events.clear();

    // Ticks 6 and 10 are above the 5 of the minutes, which grow from 50 to 60. Tick 10 equals the
    // position of the detail and therefore counts as included, so its volume stays at 100.
    Send(MVECommand::Ticks, TickBody("A1", {{6, {kNow, 11, 5}}, {10, {kNow, 12, 5}}}));
    EXPECT_EQ(observer.events, (Events{"updated 3 A1", "updated 0 A1"}))
        << "ticks 6 and 10 are in the detail, the bars and the price table already";
    EXPECT_EQ(current().detail.totalVolume, 100u);
    EXPECT_EQ(current().minutes[0].volume, 60u);

    observer.events.clear();
    // Tick 15 passes the detail, now 101, and the minutes, but not the bars and the price table at
    // 20.
    Send(MVECommand::Ticks, TickBody("A1", {{15, {kNow, 13, 1}}}));
    EXPECT_EQ(observer.events, (Events{"updated 3 A1", "updated 0 A1", "updated 4 A1", "quoteUpdated A1"}));
    EXPECT_EQ(current().detail.totalVolume, 101u);

    observer.events.clear();
    Send(MVECommand::Ticks, TickBody("A1", {}));
    EXPECT_EQ(observer.events, Events{"updated 3 A1"}) << "a frame without ticks still tells the tick list";
}

TEST_F(CommodityHandlerTest, TickOlderThanTheNewestBarTouchesNoBar)
{
    current().SetBarPeriod(60);
    // Sequence 0 lets tick 1 pass the check by number, so it is the time of the tick alone that
    // keeps it away from the bars.
    Send(MVECommand::KLineData, BarBody("A1", 0, {ServerBar(kNow, 10)}));
    observer.events.clear();
    // Two minutes before the bar. The tick still counts for the minutes, the detail and the price
    // table, and the bar event is left out because no bar changed.
    Send(MVECommand::Ticks, TickBody("A1", {{1, {kNow - 120, 9, 1}}}));
    EXPECT_EQ(current().bars.size(), 1u);
    EXPECT_EQ(current().bars.begin()->second.close, 10);
    EXPECT_EQ(observer.events, (Events{"updated 3 A1", "reset 0 A1", "updated 4 A1", "quoteUpdated A1", "updated 6 A1"}));
}

// With no bar period chosen no bar is built, and no bar notification goes
// out; the other series take the ticks as usual.
TEST_F(CommodityHandlerTest, TicksWithoutABarPeriodNotifyNoBars)
{
    ASSERT_EQ(current().barPeriod, 0u);
    // The second tick comes 70 seconds later, at 10:31:40, so the minutes get two points, 10:30
    // and 10:31.
    Send(MVECommand::Ticks, TickBody("A1", {{1, {kNow, 10, 5}}, {2, {kNow + 70, 10.5, 3}}}));

    EXPECT_TRUE(current().bars.empty());
    EXPECT_EQ(current().minutes.size(), 2u);
    EXPECT_EQ(current().detail.totalVolume, 8u);
    EXPECT_EQ(observer.events,
              (Events{"updated 3 A1", "reset 0 A1", "updated 4 A1", "quoteUpdated A1", "updated 6 A1"}));

    observer.events.clear();
    // Repeated with filled series, because a first frame and a later one take different paths for
    // the minutes: reset before, updated now.
    Send(MVECommand::Ticks, TickBody("A1", {{3, {kNow + 80, 11, 1}}}));
    EXPECT_TRUE(current().bars.empty());
    EXPECT_EQ(observer.events,
              (Events{"updated 3 A1", "updated 0 A1", "updated 4 A1", "quoteUpdated A1", "updated 6 A1"}));
}

// Command 8: order book.

TEST_F(CommodityHandlerTest, OrderBookIsStoredAndStamped)
{
    Core::OrderBook book;
    for (int i = 0; i < 10; ++i) {
        // The first five prices rise from 10.01 to 10.05 and the last five fall from 9.99 to 9.95.
        // With volumes from 100 to 109 no value occurs twice, so two levels exchanged while
        // reading would show.
        book.price[i] = 10 + (i < 5 ? 0.01 * (i + 1) : -0.01 * (i - 4));
        book.volume[i] = 100u + i;
    }
    MVEBodyBuilder body;
    body.String("A1");
    MarketDataTesting::WriteOrderBook(body, book);
    Send(MVECommand::OrderSummary, body);
    EXPECT_EQ(current().orderBook, book);
    EXPECT_EQ(current().GetLastUpdate("orderSummary"), kNow);
    EXPECT_EQ(observer.events, (Events{"updated 5 A1", "quoteUpdated A1"}));
}

// Command 9: minute points.

TEST_F(CommodityHandlerTest, MinutesReplaceTheListAndKeepNewerTicks)
{
    // Tick 4 falls in 10:29 and tick 5 in 10:30; both are held before the list of the server
    // arrives.
    Send(MVECommand::Ticks, TickBody("A1", {{4, {Utc(2024, 3, 5, 10, 29, 10), 9, 1}},
                                            {5, {Utc(2024, 3, 5, 10, 30, 10), 10, 2}}}));
    observer.events.clear();
    MVEBodyBuilder body;
    // The list includes ticks up to 4. Tick 4 must therefore not be added again to the 10:29
    // point, while tick 5 has to be put back on top of the new list.
    body.String("A1").U32(4);
    MarketDataTesting::WriteMinutePoint(body, {37680, 9.5, 9.4, 30});
    MarketDataTesting::WriteMinutePoint(body, {37740, 9.0, 9.3, 20});
    body.Raw("\x00\x00"); // a point cut short

    Send(MVECommand::MinuteData, body);

    // An assertion that ends the test, because the next lines index into the list.
    ASSERT_EQ(current().minutes.size(), 3u);
    EXPECT_EQ(current().minutes[1].time, 37740);
    EXPECT_EQ(current().minutes[2].time, 37800) << "tick 5 is newer than the list";
    // The position moves past the 4 of the frame, since tick 5 was folded in again; otherwise a
    // later check would count that tick as new.
    EXPECT_EQ(current().minutesSequence, 5u);
    // Putting tick 5 back sends no event of its own: the observer hears of one finished list.
    EXPECT_EQ(observer.events, Events{"reset 0 A1"});
}

// Command 10: price table.

TEST_F(CommodityHandlerTest, PriceTableSumsARepeatedLevel)
{
    // A level that the frame does not contain. It has to be gone afterwards, which shows that the
    // table is replaced and not merged.
    current().priceTable.Add(555, 1);
    MVEBodyBuilder body;
    // Level 1000 comes twice, with 5 and 2, and ends up as 7.
    body.String("A1").U32(9).I32(1000).U32(5).I32(1010).U32(7).I32(1000).U32(2);
    Send(MVECommand::PriceTable, body);
    EXPECT_EQ(current().priceTable, (std::map<int32_t, uint32_t>{{1000, 7}, {1010, 7}}));
    EXPECT_EQ(current().priceTableSequence, 9u);
    EXPECT_EQ(observer.events, Events{"reset 6 A1"});
}

// Command 11: K-line bars.

TEST_F(CommodityHandlerTest, BarsResetThenExtendThenResetWhenOlder)
{
    current().SetBarPeriod(60);
    // A bar is filed under the end of its minute: 10:27:10 goes to 10:28 and 10:28:10 to 10:29.
    // The row is then padded up to the server clock, which adds 10:30.
    Send(MVECommand::KLineData, BarBody("A1", 3, {ServerBar(Utc(2024, 3, 5, 10, 27, 10), 10),
                                                  ServerBar(Utc(2024, 3, 5, 10, 28, 10), 11)}));
    EXPECT_EQ(observer.events, Events{"reset 1 A1"});
    EXPECT_EQ(current().barsSequence, 3u);
    EXPECT_EQ(current().bars.size(), 3u) << "10:28, 10:29 and the padded 10:30";
    EXPECT_EQ(current().bars.rbegin()->first, Utc(2024, 3, 5, 10, 30));

    observer.events.clear();
    // The first bar, at 10:27:50, goes to 10:28 again, where the held row starts, so the frame
    // extends the row. The second goes to 10:30 and takes the place of the padded bar, whose close
    // becomes 12.
    Send(MVECommand::KLineData, BarBody("A1", 3, {ServerBar(Utc(2024, 3, 5, 10, 27, 50), 10),
                                                  ServerBar(Utc(2024, 3, 5, 10, 29, 10), 12)}));
    EXPECT_EQ(observer.events, Events{"updated 1 A1"});
    EXPECT_EQ(current().bars.at(Utc(2024, 3, 5, 10, 30)).close, 12);

    observer.events.clear();
    // 10:26:10 goes to 10:27, before the first bar held. The row now starts earlier, so it is
    // announced as a reset.
    Send(MVECommand::KLineData, BarBody("A1", 3, {ServerBar(Utc(2024, 3, 5, 10, 26, 10), 9)}));
    EXPECT_EQ(observer.events, Events{"reset 1 A1"});
    EXPECT_EQ(current().bars.begin()->first, Utc(2024, 3, 5, 10, 27));
}

TEST_F(CommodityHandlerTest, BarsWithoutAPeriodAreNotKept)
{
    current().SetBarPeriod(0);
    Send(MVECommand::KLineData, BarBody("A1", 3, {ServerBar(kNow, 10)}));
    EXPECT_TRUE(current().bars.empty());
    // The frame still counts as an answer to the view: the event is sent although there is nothing
    // to keep.
    EXPECT_EQ(observer.events, Events{"reset 1 A1"});
}

// Command 11 answers the bar requests in the order they were sent. An
// answer is stored only when its request was of the kind asked last (the
// kind the chart shows now); a late answer of that kind is right data, and
// a frame nobody asked for is stored as ever.
TEST_F(CommodityHandlerTest, BarsAreStoredOnlyAsTheAnswerOfTheKindAskedNow)
{
    using Kind = CommodityDataKind;
    // In the third case the first two frames belong to the two long-bar requests and are dropped,
    // and the third belongs to the minute bars asked last. In the last case the second frame finds
    // no request left and is stored like an unasked one, leaving the recorded kind as it was.
    const struct {
        const char* name;
        std::vector<Kind> asked;
        int period;
        std::vector<bool> stored;  // frame by frame
        std::optional<Kind> answered;
    } cases[] = {
        {"asked", {Kind::LongBars}, 86400, {true}, Kind::LongBars},
        {"unasked", {}, 86400, {true}, std::nullopt},
        {"another kind asked since", {Kind::LongBars, Kind::LongBars, Kind::MinuteBars}, 60, {false, false, true},
         Kind::MinuteBars},
        {"the time-share page since", {Kind::MinuteBars, Kind::TimeShareBars}, 60, {false, true},
         Kind::TimeShareBars},
        {"late answer of the kind asked now", {Kind::IntradayBars, Kind::IntradayBars}, 1800, {true, true},
         Kind::IntradayBars},
        {"more answers than requests", {Kind::LongBars}, 604800, {true, true}, Kind::LongBars},
    };
    int number = 0;
    for (const auto& c : cases) {
        const std::string code = "C" + std::to_string(++number);
        // A code of its own for each case, so that no bars or answered kind of the case before can
        // be mistaken for its result.
        core.RequestCommodityData(pando::Utility::Utf8ToWide(code), CommodityDataKind::Detail, 0, -1);
        for (Kind kind : c.asked)
            core.RequestCommodityData(current().code, kind, 0, -1);
        // Set before the frames, not between them: setting the period empties the bars and forgets
        // which kind was answered.
        current().SetBarPeriod(c.period);
        for (size_t frame = 0; frame < c.stored.size(); ++frame) {
            observer.events.clear();
            const auto held = current().bars;
            // The bar time is the same in every frame, so the close tells which frame the stored
            // bar came from.
            const double close = 10.0 + static_cast<double>(frame);
            Send(MVECommand::KLineData, BarBody(code, 1, {ServerBar(kNow - 3 * 86400, close)}));
            if (c.stored[frame]) {
                // The number of events is checked and not their text, since a second stored frame
                // extends the row and says updated where the first says reset.
                EXPECT_EQ(observer.events.size(), 1u) << c.name << " " << frame;
                ASSERT_FALSE(current().bars.empty()) << c.name << " " << frame;
                EXPECT_EQ(current().bars.begin()->second.close, close) << c.name << " " << frame;
            } else {
                EXPECT_EQ(observer.events, Events{}) << c.name << " " << frame;
                EXPECT_EQ(current().bars.size(), held.size()) << c.name << " " << frame;
            }
        }
        // Empty when no request was answered, even though an unasked frame was stored.
        EXPECT_EQ(current().barsAnswered, c.answered) << c.name;
        EXPECT_EQ(current().BarRequestsOwed(), 0u) << c.name;
    }
}

// The requests owed are those of the connection open: the connection opened
// again leaves none owed, and a frame of another code asked for later takes
// the earlier code's requests off with its own; the next answer is that of
// the next request.
TEST_F(CommodityHandlerTest, OnlyTheRequestsOfTheCodeAndConnectionNowAreOwed)
{
    using Kind = CommodityDataKind;
    const struct {
        const char* name;
        void (*between)(Core::ClientCore<RecordingObserver>&);
    } cases[] = {
        {"another code asked for",
         [](Core::ClientCore<RecordingObserver>& model) {
             model.RequestCommodityData(L"B2", Kind::Detail, 0, -1);
         }},
        {"another code opened from the board",
         [](Core::ClientCore<RecordingObserver>& model) {
             // Opens the code directly in the model, without sending any request for it.
             model.currentCommodity.Reset();
             model.currentCommodity.code = L"B2";
         }},
        {"the connection opened again",
         [](Core::ClientCore<RecordingObserver>& model) { model.currentCommodity.ForgetBarRequests(); }},
    };
    for (const auto& c : cases) {
        // Opens A1 again, because the case before may have left B2 open.
        core.RequestCommodityData(L"A1", Kind::Detail, 0, -1);
        core.RequestCommodityData(L"A1", Kind::LongBars, 0, -1);
        // Another range of the same kind is a request in its own right, so two are owed when the
        // case begins.
        core.RequestCommodityData(L"A1", Kind::LongBars, -160, 160);
        c.between(core);
        // Read after the change, as the code may be B2 by now; both the request and the answer
        // have to name the open one.
        const std::string code = pando::Utility::WideToUtf8(current().code);
        core.RequestCommodityData(current().code, Kind::MinuteBars, 0, -1);
        current().SetBarPeriod(60);
        observer.events.clear();

        Send(MVECommand::KLineData, BarBody(code, 1, {ServerBar(kNow - 60, 10)}));

        // One frame is enough to reach the minute bars. If the two long-bar requests of A1 still
        // stood in front, the frame would answer the first of them in the case that stays on A1,
        // and be dropped.
        EXPECT_EQ(observer.events, Events{"reset 1 " + code}) << c.name;
        EXPECT_TRUE(current().BarsAnsweredBy(Kind::MinuteBars)) << c.name;
        EXPECT_EQ(current().BarRequestsOwed(), 0u) << c.name;
    }
}

// One step of a bars exchange: a request sent, a command-11 frame of a code
// (stored or not), or the connection opened again.
struct BarStep {
    enum class Type { Ask, Frame, Reconnect } type;
    std::string code;
    // Read for requests only; the other steps carry Detail to fill the place.
    CommodityDataKind kind = CommodityDataKind::Detail;
    // Read for frames only: whether the bars of the frame have to end up in the model.
    bool stored = false;
};

BarStep Ask(const std::string& code, CommodityDataKind kind)
{
    return {BarStep::Type::Ask, code, kind, false};
}

BarStep Answer(const std::string& code, bool stored)
{
    return {BarStep::Type::Frame, code, CommodityDataKind::Detail, stored};
}

BarStep Reconnect()
{
    return {BarStep::Type::Reconnect, "", CommodityDataKind::Detail, false};
}

// The server answers the requests of one connection in the order asked,
// whichever code is open when the answers come: a frame takes its code's
// oldest request, the requests owed before it with it, also when the code
// is no longer the one open. So the late answers of a code opened again at
// another kind never pass for the new kind's.
TEST_F(CommodityHandlerTest, BarFramesAnswerTheRequestsOfTheirCodeInOrder)
{
    using Kind = CommodityDataKind;
    // In the first case the queue holds two long-bar requests of A1, two of B2 and the time-share
    // request of A1. The first two A1 frames take the long-bar ones and are dropped; the third
    // takes the time-share request and with it the two of B2 before it, so nothing is owed.
    const struct {
        const char* name;
        std::vector<BarStep> steps;
        std::optional<Kind> answered;
        // For the code with a space no request goes out, so none may be counted as owed; otherwise
        // the next frames would be matched to the wrong requests.
        size_t owed;
    } cases[] = {
        {"opened again at another kind, the other code never answered",
         {Ask("A1", Kind::LongBars), Ask("A1", Kind::LongBars), Ask("B2", Kind::LongBars),
          Ask("B2", Kind::LongBars), Ask("A1", Kind::TimeShareBars), Answer("A1", false), Answer("A1", false),
          Answer("A1", true)},
         Kind::TimeShareBars, 0},
        {"opened again, the other code's answers after the return",
         {Ask("A1", Kind::LongBars), Ask("A1", Kind::LongBars), Ask("B2", Kind::LongBars),
          Ask("B2", Kind::TimeShareBars), Ask("A1", Kind::MinuteBars), Answer("A1", false), Answer("A1", false),
          Answer("B2", false), Answer("B2", false), Answer("A1", true)},
         Kind::MinuteBars, 0},
        {"an answer taken while the other code is open",
         {Ask("A1", Kind::LongBars), Ask("A1", Kind::LongBars), Ask("B2", Kind::LongBars), Answer("A1", false),
          Ask("A1", Kind::TimeShareBars), Answer("A1", false), Answer("B2", false), Answer("A1", true)},
         Kind::TimeShareBars, 0},
        {"a request never answered",
         {Ask("A1", Kind::LongBars), Ask("A1", Kind::LongBars), Ask("B2", Kind::LongBars),
          Ask("A1", Kind::IntradayBars), Answer("A1", false), Answer("B2", false), Answer("A1", true)},
         Kind::IntradayBars, 0},
        {"the connection opened again before the other code",
         {Ask("A1", Kind::LongBars), Reconnect(), Ask("A1", Kind::LongBars), Ask("B2", Kind::LongBars),
          Ask("A1", Kind::TimeShareBars), Answer("A1", false), Answer("A1", true)},
         Kind::TimeShareBars, 0},
        {"a request not sent", {Ask("A 1", Kind::LongBars)}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        current().ForgetBarRequests();
        // Set once per case, and it has to survive the changes of code in the steps: a stored bar
        // is kept only while a period is set.
        current().SetBarPeriod(86400);
        double close = 10.0;
        for (size_t step = 0; step < c.steps.size(); ++step) {
            const BarStep& s = c.steps[step];
            const std::string where = std::string(c.name) + ", step " + std::to_string(step);
            switch (s.type) {
            case BarStep::Type::Ask:
                // Asking also makes this code the open one, which is how the steps move between A1
                // and B2.
                core.RequestCommodityData(pando::Utility::Utf8ToWide(s.code), s.kind, 0, -1);
                break;
            case BarStep::Type::Reconnect:
                // The lines queued for the old connection are taken out together with the requests
                // owed, so nothing asked before the step reaches into the new connection.
                Testing::TakeQueuedLines(core.QuoteSocket().OutputBuffer());
                current().ForgetBarRequests();
                break;
            case BarStep::Type::Frame: {
                observer.events.clear();
                // A full copy, because a dropped frame has to leave the content of the bars
                // unchanged and not just their number.
                const auto held = current().bars;
                close += 1.0;
                Send(MVECommand::KLineData, BarBody(s.code, 1, {ServerBar(kNow - 3 * 86400, close)}));
                if (s.stored) {
                    EXPECT_EQ(observer.events.size(), 1u) << where;
                    ASSERT_FALSE(current().bars.empty()) << where;
                    EXPECT_EQ(current().bars.begin()->second.close, close) << where;
                } else {
                    EXPECT_EQ(observer.events, Events{}) << where;
                    EXPECT_TRUE(current().bars == held) << where;
                    // Holds because in each case the stored frame is the last step. A new case
                    // with a dropped frame after a stored one would need a different check here.
                    EXPECT_FALSE(current().barsAnswered.has_value()) << where;
                }
                break;
            }
            }
        }
        EXPECT_EQ(current().barsAnswered, c.answered) << c.name;
        EXPECT_EQ(current().BarRequestsOwed(), c.owed) << c.name;
    }
}

// A server that never answers does not make the requests owed grow without
// end: beyond the bound the oldest counts as never answered.
TEST_F(CommodityHandlerTest, TheBarRequestsOwedAreBounded)
{
    current().SetBarPeriod(86400);
    // Three times the limit, so that the queue has to give up old requests many times over and not
    // just once at the edge.
    for (size_t i = 0; i < 3 * Core::BarRequestQueue::kLimit; ++i)
        core.RequestCommodityData(L"A1", CommodityDataKind::LongBars, 0, -1);
    EXPECT_EQ(current().BarRequestsOwed(), Core::BarRequestQueue::kLimit);
    // One frame takes one request, however many older ones were given up before, so the count goes
    // down by exactly one.
    Send(MVECommand::KLineData, BarBody("A1", 1, {ServerBar(kNow - 3 * 86400, 10)}));
    EXPECT_TRUE(current().BarsAnsweredBy(CommodityDataKind::LongBars));
    EXPECT_EQ(current().BarRequestsOwed(), Core::BarRequestQueue::kLimit - 1);
}

// Series folded from ticks are not loaded: minutes count once command 9
// replaced them, bars once command 11 did, for the bar kind asked last;
// emptied bars (another period) and another commodity count as unanswered.
TEST_F(CommodityHandlerTest, OnlyAnAnswerSinceTheSeriesWereEmptiedCountsAsLoaded)
{
    current().SetBarPeriod(60);
    // One tick fills both series, which shows why content alone cannot tell that a series was
    // loaded.
    Send(MVECommand::Ticks, TickBody("A1", {{1, {kNow, 10, 5}}}));
    ASSERT_FALSE(current().minutes.empty());
    ASSERT_FALSE(current().bars.empty());
    EXPECT_FALSE(current().minutesAnswered);
    EXPECT_FALSE(current().barsAnswered.has_value());

    MVEBodyBuilder minutes;
    minutes.String("A1").U32(1);
    MarketDataTesting::WriteMinutePoint(minutes, {37800, 10, 10, 5});
    Send(MVECommand::MinuteData, minutes);
    EXPECT_TRUE(current().minutesAnswered);

    core.RequestCommodityData(L"A1", CommodityDataKind::TimeShareBars, 0, -1);
    Send(MVECommand::KLineData, BarBody("A1", 1, {ServerBar(kNow - 60, 10)}));
    EXPECT_TRUE(current().BarsAnsweredBy(CommodityDataKind::TimeShareBars));
    // Both kinds use bars of one minute, so the period cannot tell them apart; the kind of the
    // answered request has to be remembered.
    EXPECT_FALSE(current().BarsAnsweredBy(CommodityDataKind::MinuteBars));

    // The one-minute K-line's own answer replaces them.
    current().SetBarPeriod(60);
    EXPECT_FALSE(current().barsAnswered.has_value());
    core.RequestCommodityData(L"A1", CommodityDataKind::MinuteBars, 0, -1);
    // A tick builds a bar between the request and its answer; this must not count as the answer.
    Send(MVECommand::Ticks, TickBody("A1", {{2, {kNow + 1, 10.5, 3}}}));
    EXPECT_FALSE(current().barsAnswered.has_value());
    Send(MVECommand::KLineData, BarBody("A1", 2, {ServerBar(kNow - 60, 10)}));
    EXPECT_TRUE(current().BarsAnsweredBy(CommodityDataKind::MinuteBars));

    // Opening another code clears both marks, so the view cannot take the series of A1 for those
    // of B2.
    core.RequestCommodityData(L"B2", CommodityDataKind::Detail, 0, -1);
    EXPECT_FALSE(current().minutesAnswered);
    EXPECT_FALSE(current().barsAnswered.has_value());
}

// A session's stream of all seven commands, in any chunking.

class CommodityStreamTest : public CommodityHandlerTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(CommodityStreamTest, GivesTheSameModelAndNotifications)
{
    current().SetBarPeriod(60);
    MVEBodyBuilder text;
    text.String("A1").String("简介");
    MVEBodyBuilder book;
    book.String("A1");
    MarketDataTesting::WriteOrderBook(book, Core::OrderBook{});
    MVEBodyBuilder minutes;
    minutes.String("A1").U32(2);
    MarketDataTesting::WriteMinutePoint(minutes, {37800, 10, 10, 20});
    MVEBodyBuilder prices;
    prices.String("A1").U32(2).I32(1000).U32(20);
    // The loaded series all stand at sequence 2 and the tick is number 3, so it has to be added to
    // each of them, once.
    const std::string stream =
        Frame(MVECommand::ExchangeInfo, DetailBody("A1", SampleDetail(), 2)) + Frame(MVECommand::OrderSummary, book) +
        Frame(MVECommand::MinuteData, minutes) + Frame(MVECommand::PriceTable, prices) +
        Frame(MVECommand::KLineData, BarBody("A1", 2, {ServerBar(kNow, 10)})) +
        Frame(MVECommand::Ticks, TickBody("A1", {{3, {kNow + 5, 10.2, 4}}})) + Frame(MVECommand::CommodityText, text);

    const size_t chunk = GetParam() == 0 ? stream.size() : GetParam();
    // The last piece may be shorter, as substr stops at the end of the stream.
    for (size_t at = 0; at < stream.size(); at += chunk)
        Feed(stream.substr(at, chunk));

    EXPECT_EQ(observer.events, (Events{"updated 4 A1", "quoteUpdated A1", "updated 5 A1", "quoteUpdated A1",
                                       "reset 0 A1", "reset 6 A1", "reset 1 A1", "updated 3 A1", "updated 0 A1",
                                       "updated 4 A1", "quoteUpdated A1", "updated 1 A1", "updated 6 A1",
                                       "updated 2 A1"}));
    // The tick of volume 4 on top of what was loaded: 100 in the detail and in the bar, 20 in the
    // minute. It comes at 10:30:35, in the same minute as the loaded point and bar.
    EXPECT_EQ(current().detail.totalVolume, 104u);
    EXPECT_EQ(current().minutes[0].volume, 24u);
    EXPECT_EQ(current().bars.rbegin()->second.volume, 104u);
    // The price 10.2 opens a new level, 1020, and leaves the loaded one unchanged.
    EXPECT_EQ(current().priceTable, (std::map<int32_t, uint32_t>{{1000, 20}, {1020, 4}}));
    // Every byte has been consumed, so no part of a frame is left to disturb the next one.
    EXPECT_TRUE(core.QuoteSocket().InputBuffer().empty());
}

// One byte at a time splits every field of more than one byte, 97 and 1024 cut at places unrelated
// to the frames, and 0 delivers several frames in a single call.
INSTANTIATE_TEST_SUITE_P(Chunks, CommodityStreamTest, ::testing::Values(1, 97, 1024, 0));

} // namespace
