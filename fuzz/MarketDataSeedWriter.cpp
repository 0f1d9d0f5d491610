// Writes the seed corpus of the market-data fuzzer: one real frame of every
// command (and a session mixing them), each behind the fuzzer's two header
// bytes. The files under fuzz/corpus/fuzz_marketdata were made with it:
//   marketdata_seed_writer fuzz/corpus/fuzz_marketdata

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/CommodityDetail.h"
#include "core/KLineBar.h"
#include "core/MarketDataModel.h"
#include "core/MVECommand.h"
#include "core/QuoteRecord.h"
#include "fuzz/MarketDataFuzzInput.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"

namespace {

using MarketDataFuzzing::kCode;
using MarketDataFuzzing::kNow;
using MarketDataTesting::BuildFrame;
using MarketDataTesting::MVEBodyBuilder;
using Networking::MVECommand;

// Period indexes of MarketDataFuzzInput.h.
constexpr uint8_t kOneMinute = 1;
// kPeriods[7] is 86400, the step passed to Bars for the days seed. Inserting an entry earlier in
// kPeriods would quietly point this index at another period.
constexpr uint8_t kDay = 7;
// kPeriods[9] is 2592000 seconds, thirty days, again equal to the step of the matching seed.
constexpr uint8_t kMonth = 9;

// Returns the frame as a string, so a stream of several frames is built by plain concatenation.
std::string Frame(MVECommand command, const MVEBodyBuilder& body)
{
    return BuildFrame(static_cast<uint32_t>(command), body.Bytes());
}

// Both sides of the book surround the last price of 10.5 and stay inside the limits of 9 and 11,
// so the record is a plausible quote.
Core::QuoteRecord Quote(const std::wstring& code)
{
    Core::QuoteRecord q;
    q.id = 1;
    q.code = code;
    q.name = L"青花瓷";
    q.last = 10.5;
    q.prevClose = 10;
    q.totalVolume = 1000;
    for (int level = 0; level < 5; ++level) {
        // Bids step down and asks step up from the middle: level 0 gives 10.40 and 10.60, level 4
        // gives 10.36 and 10.64.
        q.bidPrice[level] = 10.4 - level * 0.01;
        q.askPrice[level] = 10.6 + level * 0.01;
        q.bidVolume[level] = q.askVolume[level] = 100;
    }
    q.limitUp = 11;
    q.limitDown = 9;
    return q;
}

MVEBodyBuilder Categories()
{
    MVEBodyBuilder body;
    body.U32(1).String("全部").U32(0).String("自选");
    return body;
}

// One category more than the model keeps.
MVEBodyBuilder CategoriesPastTheBound()
{
    MVEBodyBuilder body;
    // Ids run from 1 to kCategoryLimit + 1 inclusive and are all different, which makes exactly
    // one record too many for the size the fuzz target requires at the end of its input.
    for (uint32_t id = 1; id <= Core::MarketDataModel::kCategoryLimit + 1; ++id)
        body.U32(id).String("类别" + std::to_string(id));
    return body;
}

// The version chooses the record layout and has to agree with the command of the frame: 0 for
// QuoteList, 1 for DepthQuoteList, 2 for DepthQuoteListV2.
MVEBodyBuilder Quotes(int depthVersion)
{
    MVEBodyBuilder body;
    // A1 is the fuzzer's current commodity and B2 is not, so one frame brings a record for each
    // case.
    for (const wchar_t* code : {L"A1", L"B2"}) {
        if (depthVersion == 0)
            MarketDataTesting::WriteBasicQuote(body, Quote(code));
        else
            MarketDataTesting::WriteDepthQuote(body, Quote(code), depthVersion);
    }
    return body;
}

MVEBodyBuilder Text()
{
    MVEBodyBuilder body;
    body.String(kCode).String("藏品简介");
    return body;
}

MVEBodyBuilder Version()
{
    MVEBodyBuilder body;
    body.String("http://127.0.0.1/setup.exe").String("2.0.5").String("1.0.9");
    return body;
}

// The numbers agree with one another: an amount of 1030 over a volume of 100 averages 10.3,
// between the low of 9.9 and the high of 10.8.
MVEBodyBuilder Detail()
{
    Core::CommodityDetail d;
    d.prevClose = 10;
    d.last = 10.5;
    d.open = 10.1;
    d.high = 10.8;
    d.low = 9.9;
    d.totalVolume = 100;
    d.amount = 1030;
    d.totalQuantity = 1000;
    d.flag = 1;
    d.baseValue = 0.01;
    d.count1 = 5000;
    d.count2 = 10;
    MVEBodyBuilder body;
    body.String(kCode);
    MarketDataTesting::WriteCommodityDetail(body, "青花瓷", d, 10);
    return body;
}

// As with Quotes, the version must match the command the body is framed with, 1 to 3 for
// CommodityList, CommodityListV2 and CommodityListV3.
MVEBodyBuilder MasterList(int version)
{
    MVEBodyBuilder body;
    MarketDataTesting::WriteCommodityInfo(body, {L"A1", L"青花瓷", L"", 0, 10.5, 11, 9, 0.003}, version);
    MarketDataTesting::WriteCommodityInfo(body, {L"B2", L"紫砂壶", L"", 0, 20, 22, 18, 0.003}, version);
    return body;
}

// The clock stands at 10:30:30, so the trades fall at 10:28:50, 10:30:00 and 10:30:30: two in one
// minute, and none in 10:29.
MVEBodyBuilder Ticks()
{
    MVEBodyBuilder body;
    body.String(kCode).U32(0);
    MarketDataTesting::WriteTick(body, 11, {kNow - 100, 10.5, 5});
    MarketDataTesting::WriteTick(body, 12, {kNow - 30, 10.6, 3});
    MarketDataTesting::WriteTick(body, 13, {kNow, 10.4, 8});
    return body;
}

// Every other sequence missing: far more gaps than the tick list asks for.
MVEBodyBuilder TicksWithGaps()
{
    MVEBodyBuilder body;
    body.String(kCode).U32(0);
    // Sequences are 1, 3, 5 up to 199, leaving 99 holes of one number each, while the times rise
    // by one second from kNow - 100 to kNow - 1.
    for (uint32_t index = 0; index < 100; ++index)
        MarketDataTesting::WriteTick(body, 2 * index + 1, {kNow - 100 + index, 10.5, 1});
    return body;
}

// A frame of ticks with one gap, then frames of one older tick each, as a
// trickle of pages scrolled back brings them.
std::string OlderTicksOneByOne()
{
    MVEBodyBuilder held;
    held.String(kCode).U32(0);
    // Time is tied to sequence, so 1000 lies 200 seconds before kNow and 1199 one second before
    // it.
    for (uint32_t sequence = 1000; sequence < 1200; ++sequence) {
        if (sequence != 1100)
            MarketDataTesting::WriteTick(held, sequence, {kNow - 1200 + sequence, 10.5, 1});
    }
    std::string stream = Frame(MVECommand::Ticks, held);
    // Counting down makes each frame older than everything sent before it. The same time formula
    // carries on, 999 falling one second before 1000, and the unsigned counter stops at 899, far
    // from wrapping.
    for (uint32_t sequence = 999; sequence >= 900; --sequence) {
        MVEBodyBuilder older;
        older.String(kCode).U32(0);
        MarketDataTesting::WriteTick(older, sequence, {kNow - 1200 + sequence, 10.4, 2});
        stream += Frame(MVECommand::Ticks, older);
    }
    return stream;
}

// A price table of many levels, then frames of one trade each: at a held
// level, opening one above the others, opening one below.
std::string PriceTableThenOneTickFrames()
{
    MVEBodyBuilder table;
    table.String(kCode).U32(10);
    // Prices are whole hundredths: 1000, 1002 and so on to 1398, which is 200 levels. The
    // remainder plus one keeps each volume between 1 and 37, never zero.
    for (int32_t price = 1000; price < 1400; price += 2)
        table.I32(price).U32(static_cast<uint32_t>(price % 37 + 1));
    std::string stream = Frame(MVECommand::PriceTable, table);
    // 11.00 is the held level 1100, 14.50 lies above the top level 1398, 9.91 below the bottom
    // level 1000, and 12.01 falls between 1200 and 1202. The last trade returns to 1100.
    const double prices[] = {11.00, 14.50, 9.91, 12.01, 11.00};
    // Starts one above the 10 written at the head of the table.
    uint32_t sequence = 11;
    for (double price : prices) {
        MVEBodyBuilder frame;
        frame.String(kCode).U32(0);
        MarketDataTesting::WriteTick(frame, sequence, {kNow - 100 + sequence, price, 3});
        stream += Frame(MVECommand::Ticks, frame);
        ++sequence;
    }
    return stream;
}

MVEBodyBuilder OrderBook()
{
    Core::OrderBook book;
    for (int i = 0; i < 10; ++i) {
        // One array holds both sides: entries 0 to 4 rise from 10.60 to 10.64, entries 5 to 9 fall
        // from 10.40 to 10.36, the same prices as in Quote.
        book.price[i] = i < 5 ? 10.6 + i * 0.01 : 10.4 - (i - 5) * 0.01;
        book.volume[i] = 100;
    }
    MVEBodyBuilder body;
    body.String(kCode);
    MarketDataTesting::WriteOrderBook(body, book);
    return body;
}

MVEBodyBuilder Minutes()
{
    MVEBodyBuilder body;
    body.String(kCode).U32(10);
    // Times are seconds of the day, 34260 being 09:31. The two volumes of 50 add up to the 100 in
    // Detail, and 10.2 in the next point is the mean of 10.1 and 10.3.
    MarketDataTesting::WriteMinutePoint(body, {34260, 10.1, 10.1, 50});
    MarketDataTesting::WriteMinutePoint(body, {34320, 10.3, 10.2, 50});
    return body;
}

MVEBodyBuilder PriceTable()
{
    MVEBodyBuilder body;
    // The same trades as in Minutes, by price: 50 at 10.10 and 50 at 10.30.
    body.String(kCode).U32(10).I32(1010).U32(50).I32(1030).U32(50);
    return body;
}

MVEBodyBuilder Bars(int64_t step)
{
    MVEBodyBuilder body;
    body.String(kCode).U32(10).U32(0);
    // Runs from the oldest bar to the newest. With a step of 60 the bars lie 180, 120 and 60
    // seconds before kNow and close at 10.5, 10.4 and 10.3.
    for (int64_t i = 3; i >= 1; --i) {
        Core::KLineBar bar;
        bar.time = kNow - i * step;
        bar.open = bar.low = 10;
        bar.high = 10.8;
        bar.close = 10.2 + 0.1 * double(i);
        bar.volume = 100;
        bar.amount = 1030;
        bar.changeRatio = 0.01;
        MarketDataTesting::WriteKLineBar(body, bar);
    }
    return body;
}

MVEBodyBuilder ClosedDates()
{
    MVEBodyBuilder body;
    // Year, month and day packed as decimal digits: a Saturday, a Sunday and the Monday just
    // before the Tuesday of kNow, so a weekday is closed too.
    body.Int64(20240302).Int64(20240303).Int64(20240304);
    return body;
}

MVEBodyBuilder MarketSummary()
{
    MVEBodyBuilder body;
    body.Double(12345678.9).Int64(987654321).Double(1.5).Double(2.5);
    return body;
}

MVEBodyBuilder ServerTime()
{
    MVEBodyBuilder body;
    body.Int64(kNow + 3600).Int64(0);
    return body;
}

MVEBodyBuilder ListedOrders()
{
    MVEBodyBuilder body;
    // The 2 equals the number of orders appended below; change both together.
    body.String(kCode).U8(1).U32(2);
    body.String("L001").Int64(1).String("甲").Double(10.5).U32(7);
    body.String("L002").Int64(2).String("乙").Double(10.6).U32(8);
    return body;
}

std::string Seed(uint8_t period, uint8_t chunk, const std::string& stream)
{
    // The braces build a string of exactly these two characters, zeros included. Parentheses would
    // select the constructor taking a count and a character.
    return std::string{static_cast<char>(period), static_cast<char>(chunk)} + stream;
}

std::vector<std::pair<std::string, std::string>> Seeds()
{
    // Bars, minutes and the price table come before the ticks, so the trades meet data already
    // sent. The bars are 60 seconds apart because this stream is seeded with kOneMinute, and its
    // receive size of 7 cuts it without regard to where frames end.
    const std::string session =
        Frame(MVECommand::ClosedDates, ClosedDates()) + Frame(MVECommand::CommodityListV3, MasterList(3)) +
        Frame(MVECommand::ExchangeInfo, Detail()) + Frame(MVECommand::MinuteData, Minutes()) +
        Frame(MVECommand::KLineData, Bars(60)) + Frame(MVECommand::PriceTable, PriceTable()) +
        Frame(MVECommand::OrderSummary, OrderBook()) + Frame(MVECommand::Ticks, Ticks()) +
        Frame(MVECommand::CommodityText, Text());
    // File names must stay distinct, since main truncates an existing file and a repeated name
    // would replace the earlier seed.
    return {
        {"01-category-list", Seed(0, 0, Frame(MVECommand::CategoryList, Categories()))},
        {"01-category-list-past-the-bound", Seed(0, 0, Frame(MVECommand::CategoryList, CategoriesPastTheBound()))},
        {"02-quote-list", Seed(0, 0, Frame(MVECommand::QuoteList, Quotes(0)))},
        {"03-commodity-text", Seed(0, 0, Frame(MVECommand::CommodityText, Text()))},
        {"04-version-info", Seed(0, 0, Frame(MVECommand::VersionInfo, Version()))},
        {"05-exchange-info", Seed(0, 0, Frame(MVECommand::ExchangeInfo, Detail()))},
        {"06-commodity-list", Seed(0, 0, Frame(MVECommand::CommodityList, MasterList(1)))},
        {"07-ticks", Seed(kOneMinute, 0, Frame(MVECommand::Ticks, Ticks()))},
        {"07-ticks-with-gaps", Seed(kOneMinute, 0, Frame(MVECommand::Ticks, TicksWithGaps()))},
        {"07-ticks-older-one-by-one", Seed(kOneMinute, 0, OlderTicksOneByOne())},
        {"08-order-summary", Seed(0, 0, Frame(MVECommand::OrderSummary, OrderBook()))},
        {"09-minute-data", Seed(0, 0, Frame(MVECommand::MinuteData, Minutes()))},
        {"10-price-table", Seed(0, 0, Frame(MVECommand::PriceTable, PriceTable()))},
        {"10-price-table-then-one-tick-frames", Seed(0, 0, PriceTableThenOneTickFrames())},
        {"11-kline-minutes", Seed(kOneMinute, 0, Frame(MVECommand::KLineData, Bars(60)))},
        {"11-kline-days", Seed(kDay, 0, Frame(MVECommand::KLineData, Bars(86400)))},
        {"11-kline-months", Seed(kMonth, 0, Frame(MVECommand::KLineData, Bars(2592000)))},
        {"12-closed-dates", Seed(0, 0, Frame(MVECommand::ClosedDates, ClosedDates()))},
        {"13-market-summary", Seed(0, 0, Frame(MVECommand::MarketSummary, MarketSummary()))},
        {"14-commodity-list-v2", Seed(0, 0, Frame(MVECommand::CommodityListV2, MasterList(2)))},
        {"15-server-time", Seed(0, 0, Frame(MVECommand::ServerTime, ServerTime()))},
        {"16-depth-quote-list", Seed(0, 0, Frame(MVECommand::DepthQuoteList, Quotes(1)))},
        {"18-depth-quote-list-v2", Seed(0, 0, Frame(MVECommand::DepthQuoteListV2, Quotes(2)))},
        {"19-listed-orders", Seed(0, 0, Frame(MVECommand::ListedOrders, ListedOrders()))},
        {"20-commodity-list-v3", Seed(0, 0, Frame(MVECommand::CommodityListV3, MasterList(3)))},
        {"99-session-in-chunks", Seed(kOneMinute, 7, session)},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: marketdata_seed_writer FOLDER\n");
        return 2;
    }
    for (const auto& [name, bytes] : Seeds()) {
        const std::string path = std::string(argv[1]) + "/" + name;
        // Binary mode keeps bytes equal to a newline from being translated on Windows. The folder
        // must exist already, as fopen does not create it.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // The null test comes first, so fwrite is never called without a stream. The first failure
        // ends the run, leaving the files written before it.
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
