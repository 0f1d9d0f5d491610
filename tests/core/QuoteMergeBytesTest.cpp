// Quote lists merged with the codes and names left as bytes (rows found by
// the bytes, names turned into text only when their bytes change) against the
// plain merge of the same records read as text: after every list the rows,
// their order and their lookup by code are the same, through name changes,
// codes whose bytes differ but read the same, zero bytes inside the strings,
// rows arriving in another order, a code twice in one list, a record cut
// short, a plain merge in between and a cleared board.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ClientCore.h"
#include "core/MVEBodyReader.h"
#include "core/MVECommand.h"
#include "core/MVERecordReader.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
#include "tests/core/RecordingObserver.h"

namespace {

using Core::QuoteRecord;
using MarketDataTesting::MVEBodyBuilder;
using MarketDataTesting::RecordingObserver;
using Networking::MVECommand;

// One record of a list: its code and name as bytes, and its numbers.
struct WireQuote {
    std::string code;
    std::string name;
    double last;
};

// One list: the layout (0 basic, 1 or 2 the five-level versions) and its
// records; `cut` drops the last bytes of the body.
struct QuoteList {
    int layout;
    std::vector<WireQuote> records;
    bool cut = false;
};

std::string Body(const QuoteList& list)
{
    std::string body;
    for (const WireQuote& wire : list.records) {
        QuoteRecord q;
        q.id = 11;
        q.last = wire.last;
        q.high = wire.last + 1;
        q.turnoverPct = 0.5f;
        q.totalVolume = static_cast<uint32_t>(wire.last * 10);
        q.bidPrice[2] = wire.last - 0.03;
        q.askVolume[4] = 9;
        q.prevClose = wire.last - 0.4;
        MVEBodyBuilder numbers;
        if (list.layout == 0)
            MarketDataTesting::WriteBasicQuote(numbers, q);
        else
            MarketDataTesting::WriteDepthQuote(numbers, q, list.layout);
        // id, then the two strings as bytes, then the numbers after the
        // two empty strings the writer put.
        MVEBodyBuilder record;
        record.U32(q.id).String(wire.code).String(wire.name);
        body += record.Bytes() + numbers.Bytes().substr(12);
    }
    if (list.cut)
        body.resize(body.size() - 7);
    return body;
}

uint32_t CommandOf(int layout)
{
    const MVECommand commands[] = {MVECommand::QuoteList, MVECommand::DepthQuoteList, MVECommand::DepthQuoteListV2};
    return static_cast<uint32_t>(commands[layout]);
}

// The plain merge: every record read as text and merged by its text code.
void MergePlainly(Core::MarketDataModel& model, const QuoteList& list)
{
    const std::string body = Body(list);
    Networking::MVEBodyReader reader(body);
    QuoteRecord record;
    while (!reader.AtEnd()) {
        const bool complete = list.layout == 0 ? Networking::ReadBasicQuote(reader, record)
                                               : Networking::ReadDepthQuote(reader, list.layout, record);
        if (!complete)
            break;
        model.MergeQuote(record);
    }
}

void Deliver(Core::ClientCore<RecordingObserver>& core, const QuoteList& list)
{
    Networking::MVEPacket packet;
    packet.command = CommandOf(list.layout);
    packet.body = Body(list);
    packet.bodyLength = static_cast<uint32_t>(packet.body.size());
    std::unique_ptr<Networking::MVEConnectionHandler> handler(core.NewConnectionHandler());
    handler->OnPacket(packet);
}

::testing::AssertionResult SameRows(const Core::MarketDataModel& actual, const Core::MarketDataModel& expected)
{
    if (actual.Quotes() != expected.Quotes())
        return ::testing::AssertionFailure() << actual.QuoteCount() << " rows, expected " << expected.QuoteCount()
                                             << " (or a row differs)";
    for (const QuoteRecord& row : expected.Quotes()) {
        if (actual.FindQuoteRow(row.code) != expected.FindQuoteRow(row.code))
            return ::testing::AssertionFailure() << "the row of a code differs";
    }
    return ::testing::AssertionSuccess();
}

const std::string kVase = "\xE9\x9D\x92\xE8\x8A\xB1\xE7\x93\xB6";  // 青花瓶
const std::string kJade = "\xE7\x8E\x89\xE9\x95\xAF";              // 玉镯

struct Step {
    const char* name;
    std::function<void(Core::MarketDataModel&)> plain;  // also done to the other model, when set
    QuoteList list;
};

TEST(QuoteMergeBytesTest, RowsEqualThePlainMergeAfterEveryList)
{
    const std::vector<Step> steps = {
        {"a first list", nullptr, {0, {{"600001", kVase, 10}, {"600002", kJade, 20}, {"600003", "", 30}}}},
        {"the same codes, five levels", nullptr, {2, {{"600001", kVase, 11}, {"600002", kJade, 21}, {"600003", "", 31}}}},
        {"a name changes", nullptr, {0, {{"600001", kJade, 12}, {"600002", kJade, 22}, {"600003", "x", 32}}}},
        {"another order and a new code", nullptr,
         {1, {{"600003", "x", 33}, {"600004", kVase, 40}, {"600001", kJade, 13}}}},
        {"a code twice", nullptr, {0, {{"600002", kVase, 23}, {"600002", kJade, 24}}}},
        {"bytes after a zero byte", nullptr,
         {0, {{std::string("600001\0zz", 9), std::string("ab\0c", 4), 14}, {std::string("600001\0yy", 9), "ab", 15}}}},
        {"bad bytes that read alike", nullptr, {0, {{"\xFF" "A", "\xFE", 50}, {"\xFE" "A", "\xFF", 51}}}},
        {"a record cut short", nullptr, {2, {{"600004", kJade, 41}, {"600005", kVase, 60}}, true}},
        {"a plain merge in between",
         [](Core::MarketDataModel& model) {
             QuoteRecord record;
             record.code = L"600002";
             record.name = L"另一个名字";
             model.MergeQuote(record);
         },
         {0, {{"600001", kJade, 16}, {"600002", kJade, 25}}}},
        {"the board cleared", [](Core::MarketDataModel& model) { model.SelectCategory(9); },
         {0, {{"600004", kJade, 42}, {"600001", kVase, 17}}}},
        {"an empty list", nullptr, {0, {}}},
    };

    Core::ClientCore<RecordingObserver> fast;
    RecordingObserver observer;
    fast.SetObserver(&observer);
    Core::MarketDataModel plain;
    for (const Step& step : steps) {
        if (step.plain) {
            step.plain(fast);
            step.plain(plain);
        }
        Deliver(fast, step.list);
        MergePlainly(plain, step.list);
        EXPECT_TRUE(SameRows(fast, plain)) << "after " << step.name;
    }
}

} // namespace
