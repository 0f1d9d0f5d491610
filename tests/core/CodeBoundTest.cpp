// A record whose code is longer than Core::kCodeLimit is dropped by every
// reader of codes in frames, the records around it kept; each reader logs
// the first record it drops and no later one.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ClientCore.h"
#include "core/CodeBound.h"
#include "core/MVECommand.h"
#include "foundation/TextConversion.h"
#include "tests/core/LogCapture.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
#include "tests/core/RecordingObserver.h"

namespace {

using Codes = std::vector<std::wstring>;
using Model = Core::ClientCore<MarketDataTesting::RecordingObserver>;
using MarketDataTesting::MVEBodyBuilder;
using Networking::MVECommand;

// Exactly at the limit of 1000 characters, which is still allowed; the pair one character longer
// is the first length to go.
const std::wstring kDigitsAtBound(Core::kCodeLimit, L'7');
// In UTF-8 this code takes 3000 bytes for its 1000 characters, so a reader that measured bytes
// against the limit would drop it wrongly.
const std::wstring kWideAtBound(Core::kCodeLimit, L'\u753B');  // three bytes each
const std::wstring kDigitsPastBound(Core::kCodeLimit + 1, L'7');
const std::wstring kWidePastBound(Core::kCodeLimit + 1, L'\u753B');

// The first and the last are real codes; the two past the bound go.
const Codes kSent = {L"100001", kDigitsAtBound, kDigitsPastBound, kWideAtBound, kWidePastBound, L"100002"};
// What is left of the list sent, in the same order. Kept codes stand before, between and after the
// dropped ones.
const Codes kKept = {L"100001", kDigitsAtBound, kWideAtBound, L"100002"};

// A model whose socket already has its connection handler, so a frame passed to Send takes the
// path of received data: OnReceive, then the reader for that command, then the model.
class Fixture {
public:
    Fixture() { core.QuoteSocket().PushHandler(core.NewConnectionHandler()); }

    void Send(MVECommand command, const MVEBodyBuilder& body)
    {
        const std::string frame = MarketDataTesting::BuildFrame(static_cast<uint32_t>(command), body.Bytes());
        Networking::CMVEProtocol::OnReceive(core.QuoteSocket(), frame.data(), frame.size());
    }

    Model core;
};

Core::QuoteRecord Quote(const std::wstring& code)
{
    Core::QuoteRecord quote;
    quote.code = code;
    quote.name = L"青花瓷";
    quote.last = 10;
    return quote;
}

// The version picks the record layout: 0 writes the basic quote, other values go to the depth
// writer. It has to match the command, because the reader goes by the command to decode the body.
void SendQuoteList(Fixture& f, const Codes& codes, MVECommand command, int version)
{
    // The codes share one frame, so a reader must step over the whole of a dropped record to find
    // the next one; stopping short would garble the codes after it.
    MVEBodyBuilder body;
    for (const std::wstring& code : codes) {
        if (version == 0)
            MarketDataTesting::WriteBasicQuote(body, Quote(code));
        else
            MarketDataTesting::WriteDepthQuote(body, Quote(code), version);
    }
    f.Send(command, body);
}

Codes QuoteRows(const Fixture& f)
{
    Codes rows;
    for (int row = 0; row < f.core.QuoteCount(); ++row)
        rows.push_back(f.core.QuoteAt(row).code);
    return rows;
}

// As with the quotes, layout version and command go together: 1 for CommodityList, 2 for V2, 3 for
// V3.
void SendMasterList(Fixture& f, const Codes& codes, MVECommand command, int version)
{
    MVEBodyBuilder body;
    for (const std::wstring& code : codes) {
        Core::CommodityInfo info;
        info.code = code;
        info.name = L"玉器";
        MarketDataTesting::WriteCommodityInfo(body, info, version);
    }
    f.Send(command, body);
}

Codes MasterCodes(const Fixture& f)
{
    // These codes come out in the map's sorted order, so the caller has to sort what it expects
    // before comparing.
    Codes codes;
    for (const auto& entry : f.core.commodities)
        codes.push_back(entry.first);
    return codes;
}

// One row of the table that both tests walk. A test runs prepare on a new fixture, then send, then
// held. Several rows share a log name, because the quote readers report under one name and so do
// the master-list readers.
struct Reader {
    const char* name;
    const char* logged;  // the reader's name in the log
    std::function<void(Fixture&)> prepare;
    // Sends the codes to the reader (in one frame, or one frame each).
    std::function<void(Fixture&, const Codes&)> send;
    // The codes the model holds from what was sent, in the order sent.
    std::function<Codes(const Fixture&)> held;
};

// Stands in for rows that need no setup, so the tests can call prepare without checking for an
// empty function, which would throw.
void Nothing(Fixture&) {}

// A custom group holding every code sent: the quote lists read as text.
void WatchEveryCode(Fixture& f)
{
    // The group includes the codes past the bound as well. The group's filter therefore lets them
    // through, and a missing row can only be the work of the length check.
    f.core.customLists[1] = {kSent.begin(), kSent.end()};
    f.core.SelectCustomGroup(1);
}

// The listed-orders pages taken, one frame each: a page dropped leaves the
// one before it.
struct ListedPages {
    // The model holds one page at a time, so the pages taken are gathered by looking at its code
    // after each frame.
    void Send(Fixture& f, const Codes& codes)
    {
        for (const std::wstring& code : codes) {
            MVEBodyBuilder body;
            body.String(pando::Utility::WideToUtf8(code)).U8(1).U32(1);
            body.String("甲").Int64(1).String("乙").Double(10.5).U32(7);
            f.Send(MVECommand::ListedOrders, body);
            // A dropped page leaves the previous code in place, which equals the last one noted
            // and is not added again. This works because no two neighbours in the codes sent are
            // equal.
            if (taken.empty() || taken.back() != f.core.listedOrders.code)
                taken.push_back(f.core.listedOrders.code);
        }
    }
    Codes taken;
};

const std::vector<Reader>& Readers()
{
    // Static, because the lambdas below capture nothing and yet share it. It outlives a single
    // test, so the listed-orders row clears it in its prepare step; otherwise pages from one test
    // would show up in the next.
    static ListedPages pages;
    static const std::vector<Reader> readers = {
        {"basic quotes", "Quote list", Nothing,
         [](Fixture& f, const Codes& c) { SendQuoteList(f, c, MVECommand::QuoteList, 0); }, QuoteRows},
        {"five-level quotes", "Quote list", Nothing,
         [](Fixture& f, const Codes& c) { SendQuoteList(f, c, MVECommand::DepthQuoteList, 1); }, QuoteRows},
        {"five-level quotes v2", "Quote list", Nothing,
         [](Fixture& f, const Codes& c) { SendQuoteList(f, c, MVECommand::DepthQuoteListV2, 2); }, QuoteRows},
        {"basic quotes of a custom group", "Quote list", WatchEveryCode,
         [](Fixture& f, const Codes& c) { SendQuoteList(f, c, MVECommand::QuoteList, 0); }, QuoteRows},
        {"five-level quotes of a custom group", "Quote list", WatchEveryCode,
         [](Fixture& f, const Codes& c) { SendQuoteList(f, c, MVECommand::DepthQuoteListV2, 2); }, QuoteRows},
        {"master list", "Master list", Nothing,
         [](Fixture& f, const Codes& c) { SendMasterList(f, c, MVECommand::CommodityList, 1); }, MasterCodes},
        {"master list v2", "Master list", Nothing,
         [](Fixture& f, const Codes& c) { SendMasterList(f, c, MVECommand::CommodityListV2, 2); }, MasterCodes},
        {"master list v3", "Master list", Nothing,
         [](Fixture& f, const Codes& c) { SendMasterList(f, c, MVECommand::CommodityListV3, 3); }, MasterCodes},
        {"listed orders", "Listed orders", [](Fixture&) { pages.taken.clear(); },
         [](Fixture& f, const Codes& c) { pages.Send(f, c); }, [](const Fixture&) { return pages.taken; }},
    };
    return readers;
}

// Takes its argument by value, so the constants passed in keep their order.
Codes Sorted(Codes codes)
{
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Codes run to a thousand characters; their lengths tell which ones were held without filling the
// failure message.
std::string Lengths(const Codes& codes)
{
    std::string lengths;
    for (const std::wstring& code : codes)
        lengths += std::to_string(code.size()) + " ";
    return lengths;
}

TEST(CodeBound, EveryReaderOfCodesInFramesDropsARecordPastTheBoundAndKeepsTheOthers)
{
    for (const Reader& reader : Readers()) {
        // A new model for each row, so rows, lists and the memory of what has been logged don't
        // carry over from one reader to the next.
        Fixture f;
        reader.prepare(f);
        reader.send(f, kSent);
        const Codes held = reader.held(f);
        // The master list is a map by code; the others keep the order sent.
        const bool ordered = std::string(reader.logged) != "Master list";
        // The whole comparison sits inside EXPECT_TRUE, since EXPECT_EQ would print both lists of
        // thousand-character codes on failure.
        EXPECT_TRUE((ordered ? held : Sorted(held)) == (ordered ? kKept : Sorted(kKept)))
            << reader.name << ": held codes of " << Lengths(held);
    }
}

TEST(CodeBound, EachReaderLogsTheFirstRecordItDropsOnly)
{
    // 1001 is the length of both codes past the bound, the limit plus one. The text is compared as
    // a whole entry, so it must match the logged wording to the letter.
    const std::string line = ": a record with a code of 1001 characters dropped, longer than 1000; later ones are "
                             "dropped unlogged";
    for (const Reader& reader : Readers()) {
        Fixture f;
        reader.prepare(f);
        const MarketDataTesting::LogCapture capture;
        reader.send(f, kSent);
        // A second send after the first has already dropped two records: the count must stay at 1
        // within a frame and across frames.
        reader.send(f, {kWidePastBound});
        const std::vector<std::string> entries = capture.Entries();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), reader.logged + line), 1) << reader.name;
    }
}

TEST(CodeBound, ACodeIsKeptUpToTheBound)
{
    Core::CodeBound bound("Test reader");
    // An empty code is kept. The check concerns length alone and does not ask whether a code makes
    // sense.
    EXPECT_TRUE(bound.Keeps(std::wstring_view()));
    EXPECT_TRUE(bound.Keeps(std::wstring_view(kDigitsAtBound)));
    EXPECT_FALSE(bound.Keeps(std::wstring_view(kDigitsPastBound)));
    // Narrow text is measured in characters of its UTF-8, not bytes: 3000 bytes pass here as 1000
    // characters, and one character more fails. The temporary string lives until the call has
    // returned, so the view stays valid.
    EXPECT_TRUE(bound.Keeps(std::string_view(pando::Utility::WideToUtf8(kWideAtBound))));
    EXPECT_FALSE(bound.Keeps(std::string_view(pando::Utility::WideToUtf8(kWidePastBound))));
    EXPECT_TRUE(bound.Keeps(std::string_view(std::string(Core::kCodeLimit, '7'))));
    EXPECT_FALSE(bound.Keeps(std::string_view(std::string(Core::kCodeLimit + 1, '7'))));
}

}  // namespace
