// The handlers of the market-data commands: for each command, the state of
// the model after the frame and the notifications it sends, in order.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/CMVEProtocol.h"
#include "core/ClientCore.h"
#include "core/MVECommand.h"
#include "foundation/Clock.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
#include "tests/core/QueuedLines.h"
#include "tests/core/RecordingObserver.h"

namespace {

using Core::CategoryRecord;
using Core::CommodityInfo;
using Core::QuoteRecord;
using MarketDataTesting::BuildFrame;
using MarketDataTesting::MVEBodyBuilder;
using MarketDataTesting::RecordingObserver;
using Networking::CMVEProtocol;
using Networking::MVECommand;
using Events = std::vector<std::string>;

// Builds a row as a basic quote list carries it. The prices follow from `last`: 10 gives bid 9.99,
// ask 10.01 and prevClose 9.5. Equal arguments give equal records, so a test can send one call's
// result and compare the stored row with another's.
QuoteRecord BasicQuote(const std::wstring& code, double last)
{
    QuoteRecord q;
    q.id = 7;
    q.code = code;
    q.name = L"青花瓷" + code;
    // This and the other percentages are binary fractions that a float holds exactly, so writing
    // and reading them back cannot cause a rounding difference in the whole-record comparisons.
    q.changePct = 1.25f;
    q.last = last;
    q.change = 0.5;
    q.bid = last - 0.01;
    q.ask = last + 0.01;
    q.average = last - 0.1;
    q.curVolume = 10;
    q.totalVolume = 1000;
    q.reserved1 = 3;
    q.turnoverPct = 0.75f;
    q.prevClose = last - 0.5;
    q.open = last - 0.2;
    q.high = last + 1;
    q.low = last - 1;
    q.amount = 123456.78;
    q.amplitudePct = 2.5f;
    q.volumeRatio = 1.5f;
    q.totalBidVolume = 400;
    q.totalAskVolume = 600;
    q.stock = 100000;
    return q;
}

// What a five-level record carries; prevClose only in version 2.
QuoteRecord DepthQuote(const std::wstring& code, int version)
{
    // Fields not assigned below keep the defaults of QuoteRecord. The depth test relies on this:
    // it compares whole rows, so a value left over from an earlier basic quote makes the
    // comparison fail.
    QuoteRecord q;
    q.id = 8;
    q.code = code;
    q.name = L"玉器" + code;
    for (int level = 0; level < 5; ++level) {
        // Bids fall and asks rise away from the best level: level 0 is 10 against 10.01, level 4
        // is 9.96 against 10.05. No two levels share a price or a volume, so swapped levels are
        // noticed.
        q.bidPrice[level] = 10 - level * 0.01;
        q.bidVolume[level] = 100 + level;
        q.askPrice[level] = 10.01 + level * 0.01;
        q.askVolume[level] = 200 + level;
    }
    q.avgVolume5d = 5000;
    q.limitUp = 11;
    q.limitDown = 9;
    q.turnoverPct = 0.5f;
    q.circValue = 1e8;
    q.totalValue = 2e8;
    q.prevClose = version >= 2 ? 10 : 0;
    return q;
}

// Each test gets a new core and observer. Tests feed raw bytes to the quote socket, then look at
// the public model and at `observer.events`, where the notifications are kept as text in the order
// they came.
class HandlerTest : public ::testing::Test {
protected:
    HandlerTest()
    {
        core.SetObserver(&observer);
        // The handler has to be on the socket before the first Feed, since the frames reach the
        // model through it.
        core.QuoteSocket().PushHandler(core.NewConnectionHandler());
    }

    // Takes any run of bytes: a single frame, several joined together, or a piece of one. What
    // does not yet complete a frame has to wait in the socket's input buffer for the next call.
    void Feed(const std::string& bytes) { CMVEProtocol::OnReceive(core.QuoteSocket(), bytes.data(), bytes.size()); }
    void Send(MVECommand command, const MVEBodyBuilder& body) { Feed(Frame(command, body)); }
    // Kept apart from Send so that a test can join several frames into one stream before feeding
    // it.
    static std::string Frame(MVECommand command, const MVEBodyBuilder& body)
    {
        return BuildFrame(static_cast<uint32_t>(command), body.Bytes());
    }

    // Puts all the records into the body of a single frame, so they count as one reply and lead to
    // one notification.
    void SendBasicQuotes(const std::vector<QuoteRecord>& records)
    {
        MVEBodyBuilder body;
        for (const QuoteRecord& record : records)
            MarketDataTesting::WriteBasicQuote(body, record);
        Send(MVECommand::QuoteList, body);
    }

    // Declared before `core`, which is given its address: members are destroyed in reverse order,
    // so the observer outlives the core that points to it.
    RecordingObserver observer;
    Core::ClientCore<RecordingObserver> core;
};

// Command 1: category list.

TEST_F(HandlerTest, CategoryListReplacesTheListAndRebuildsTheBar)
{
    // An entry that is not in the new list shows that the handler replaces the list and does not
    // append to it.
    core.categories = {{L"旧的", 9}};
    // The ids 1, 0, 5 are deliberately unsorted, so the comparison also proves that the order of
    // the frame is kept.
    const std::vector<CategoryRecord> sent = {{L"全部", 1}, {L"自选", 0}, {L"书画", 5}};
    MVEBodyBuilder body;
    for (const CategoryRecord& category : sent)
        MarketDataTesting::WriteCategory(body, category);

    Send(MVECommand::CategoryList, body);

    EXPECT_EQ(core.categories, sent);
    EXPECT_EQ(observer.events, Events{"categories"});
}

// An empty body is a valid list of no categories, not a frame to ignore: the old entries go and
// the observer is still told.
TEST_F(HandlerTest, EmptyCategoryListEmptiesTheList)
{
    core.categories = {{L"旧的", 9}};
    Send(MVECommand::CategoryList, MVEBodyBuilder());
    EXPECT_TRUE(core.categories.empty());
    EXPECT_EQ(observer.events, Events{"categories"});
}

TEST_F(HandlerTest, CategoryCutShortIsDropped)
{
    MVEBodyBuilder body;
    // The second record has id 5 and announces a text of 10 bytes, but only 3 follow. The record
    // before it is whole and is kept, and the notification goes out as usual.
    body.U32(1).String("全部").U32(5).U32(10).Raw("abc");
    Send(MVECommand::CategoryList, body);
    EXPECT_EQ(core.categories, (std::vector<CategoryRecord>{{L"全部", 1}}));
    EXPECT_EQ(observer.events, Events{"categories"});
}

// The choice is kept by id, not by position. Category 5 moves from the second place to the first
// and changes its name; a remembered index 1 would now point at the other category.
TEST_F(HandlerTest, CurrentCategorySurvivesANewCategoryList)
{
    core.categories = {{L"全部", 1}, {L"书画", 5}};
    core.SelectCategory(5);
    MVEBodyBuilder body;
    body.U32(5).String("书画新").U32(1).String("全部");

    Send(MVECommand::CategoryList, body);

    ASSERT_NE(core.CurrentCategory(), nullptr);
    EXPECT_EQ(core.CurrentCategory()->name, L"书画新");
}

// A subscription chosen while the category list is asked for (after a
// connection) waits for the list: the bar's rebuild then chooses the list's
// first category, and rows answering a subscription sent before it would be
// merged into that category's.

using Model = Core::ClientCore<RecordingObserver>;

// One choice made between the request for the list and its arrival, with all the lines expected in
// the output buffer once the list has been handled.
struct HeldSubscriptionCase {
    const char* name;
    void (*choose)(Model&);
    bool barSelectsTheFirst;  // the bar's rebuild selects the list's first category
    std::vector<std::string> linesAfterTheList;
};

// GoogleTest finds this function by overload and prints the case's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const HeldSubscriptionCase& heldCase, std::ostream* out)
{
    *out << heldCase.name;
}

class HeldSubscriptionTest : public HandlerTest, public ::testing::WithParamInterface<HeldSubscriptionCase> {
protected:
    // Empties the output buffer as it reads it, so each expectation sees only the lines queued
    // since the previous call.
    std::vector<std::string> TakeLines() { return Testing::TakeQueuedLines(core.QuoteSocket().OutputBuffer()); }
};

// Follows a choice through the hold: RequestCategories starts it, `choose` only records what is
// wanted, and the list's frame lets one subscription out. If the bar selects during that frame,
// its choice overwrites the held one, so category 5 chosen earlier and category 1 selected by the
// bar give the single line "collection 1".
TEST_P(HeldSubscriptionTest, NothingIsSubscribedBeforeTheListAndTheRebuildsChoiceReplacesWhatWasHeld)
{
    core.categories = {{L"旧的", 5}};
    core.customLists[1] = {L"A1"};
    // Has to come before `choose`. Without a list being waited for, a selection queues its line at
    // once, as the last expectation of this test shows.
    core.RequestCategories();
    GetParam().choose(core);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"category"});
    // Plays the part of the category bar. The callback runs while the list's frame is handled,
    // when `core.categories` already holds the new list, so front() is category 1 and no longer
    // the old 5.
    if (GetParam().barSelectsTheFirst)
        observer.onCategoriesChanged = [this] { core.SelectCategory(static_cast<int>(core.categories.front().id)); };

    MVEBodyBuilder body;
    for (const CategoryRecord& category : {CategoryRecord{L"全部", 1}, CategoryRecord{L"书画", 5}})
        MarketDataTesting::WriteCategory(body, category);
    Send(MVECommand::CategoryList, body);

    EXPECT_EQ(TakeLines(), GetParam().linesAfterTheList);
    // The same call that was held in some of the cases now produces its line immediately, which
    // shows that the arrival of the list ended the hold and did not merely release one line.
    core.SelectCategory(5);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"collection 5"}) << "the list is in: sent at once";
}

// The cases pair each kind of choice with a bar that selects and one that does not. A watch list
// is subscribed as category 0, hence "collection_ex 0" for the depth view of group 1; the group's
// number is not sent. With nothing chosen and no selection by the bar, the list must not cause a
// line by itself.
INSTANTIATE_TEST_SUITE_P(
    Choices, HeldSubscriptionTest,
    ::testing::Values(
        HeldSubscriptionCase{"CategoryReplaced", [](Model& m) { m.SelectCategory(5); }, true, {"collection 1"}},
        HeldSubscriptionCase{"RenewalReplaced",
                             [](Model& m) {
                                 // Two calls in a row while held, a depth choice and its renewal,
                                 // must still leave a single pending subscription for the bar to
                                 // replace.
                                 m.SelectCategoryDepth(5);
                                 m.RenewSubscription();
                             },
                             true, {"collection 1"}},
        HeldSubscriptionCase{"WatchListReplaced", [](Model& m) { m.SelectCustomGroup(1); }, true, {"collection 1"}},
        HeldSubscriptionCase{"CategorySentWhenNothingReplacesIt", [](Model& m) { m.SelectCategory(5); }, false,
                             {"collection 5"}},
        HeldSubscriptionCase{"WatchListSentWhenNothingReplacesIt", [](Model& m) { m.SelectCustomGroupDepth(1); },
                             false, {"collection_ex 0"}},
        HeldSubscriptionCase{"NothingChosen", [](Model&) {}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A reconnection whose category list does not come again: what arrives before
// a list (the frames sent on connection, the server time, the summary) does
// not release the subscription held; the end of the wait does, and a category
// chosen afterwards goes out at once. The model is polled: the wait is checked
// by StopWaitingForOverdueCategories, which every poll calls.
TEST_F(HeldSubscriptionTest, WithoutACategoryListTheSubscriptionLeavesAfterTheWait)
{
    constexpr int64_t kAskedAt = 1'000'000;
    // Time stands still unless the test moves it, so the wait starts at exactly kAskedAt and its
    // last millisecond can be told from its end.
    pando::Utility::ScopedClockPin pin(kAskedAt, 1'717'581'600);
    core.categories = {{L"全部", 1}, {L"书画", 5}};
    core.SelectCategory(5);
    // Discards the line of the selection made before the request, which went out at once because
    // no list was awaited yet.
    TakeLines();
    core.RequestCategories();
    // The renewal reports success although its line is only held: the next expectation finds
    // nothing but the request for the list.
    ASSERT_TRUE(core.RenewSubscription());
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"category"});

    MVEBodyBuilder master;
    MarketDataTesting::WriteCommodityInfo(master, CommodityInfo{L"A1", L"紫砂壶", L"", 12, 3.5, 11.5, 9.5, 0.003}, 3);
    MVEBodyBuilder closed;
    closed.Int64(20240101);
    MVEBodyBuilder summary;
    summary.Double(12345678.9).Int64(987654321).Double(1.5).Double(2.5);
    MVEBodyBuilder serverTime;
    serverTime.Int64(1'717'581'601).Int64(-1);
    const struct {
        const char* what;
        MVECommand command;
        const MVEBodyBuilder& body;
    } arrivals[] = {
        {"master list", MVECommand::CommodityListV3, master},
        {"closed dates", MVECommand::ClosedDates, closed},
        {"summary", MVECommand::MarketSummary, summary},
        {"server time", MVECommand::ServerTime, serverTime},
    };
    // The poll step runs after each message with the clock still at kAskedAt. Checking inside the
    // loop ties a line that escapes too early to the message that let it out.
    for (const auto& arrival : arrivals) {
        Send(arrival.command, arrival.body);
        core.StopWaitingForOverdueCategories();
        EXPECT_EQ(TakeLines(), std::vector<std::string>{}) << arrival.what;
    }

    // The edge of the wait is tested from both sides: with kCategoryListWaitMs - 1 elapsed the
    // line stays held, with exactly kCategoryListWaitMs it leaves.
    pando::Utility::PinMilliseconds(kAskedAt + Model::kCategoryListWaitMs - 1);
    core.StopWaitingForOverdueCategories();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{}) << "a millisecond before the end of the wait";
    // Replaces the held category 5. One subscription is kept at a time, the latest, so the end of
    // the wait sends "collection 1" and no line for 5.
    core.SelectCategory(1);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{}) << "chosen while still waiting";

    pando::Utility::PinMilliseconds(kAskedAt + Model::kCategoryListWaitMs);
    core.StopWaitingForOverdueCategories();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"collection 1"});
    // Polls go on after the wait is over, so the release must also clear what was held; otherwise
    // every later poll would subscribe again.
    core.StopWaitingForOverdueCategories();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{}) << "sent once";
    core.SelectCategoryDepth(5);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"collection_ex 5"}) << "no longer waiting: sent at once";
}

// Commands 2, 16 and 18: quote lists.

TEST_F(HandlerTest, QuoteListIntoAnEmptyBoardResetsTheGrid)
{
    const std::vector<QuoteRecord> sent = {BasicQuote(L"A1", 10), BasicQuote(L"B2", 20)};
    SendBasicQuotes(sent);
    EXPECT_EQ(core.Quotes(), sent);
    EXPECT_EQ(observer.events, Events{"quotesReset"});
}

// The notification lists row indexes in the order of the records, not sorted. C3 is row 2 and A1
// is row 0, so a frame with C3 then A1 gives "2,0".
TEST_F(HandlerTest, QuoteListUpdateNotifiesTheChangedRowsInMergeOrder)
{
    SendBasicQuotes({BasicQuote(L"A1", 10), BasicQuote(L"B2", 20), BasicQuote(L"C3", 30)});
    // Drops the reset caused by the first list, so that the expectation below covers the update
    // alone.
    observer.events.clear();

    SendBasicQuotes({BasicQuote(L"C3", 31), BasicQuote(L"A1", 11)});

    EXPECT_EQ(core.QuoteAt(2).last, 31);
    EXPECT_EQ(core.QuoteAt(0).last, 11);
    EXPECT_EQ(observer.events, Events{"quotesChanged 2,0"});
}

// A push that carries every row shown (a watch list of one code, a small
// category whose goods all changed) refills rows like any update: only the
// first reply after the rows were cleared lays the grid out afresh.
struct FullPushCase {
    const char* name;
    void (*choose)(Core::ClientCore<RecordingObserver>&);
    // The event expected from the second push, which carries the one row the board shows.
    const char* secondPush;
};

class FullPushTest : public HandlerTest, public ::testing::WithParamInterface<FullPushCase> {};

// Four pushes around one change of category. The first fills an empty board and resets the grid;
// the second refills row 0. After the change the third resets again, and the fourth brings B2 then
// A1, rows 1 and 0, hence "1,0".
TEST_P(FullPushTest, OnlyTheFirstReplyAfterTheRowsWereClearedResetsTheGrid)
{
    core.categories = {{L"全部", 1}, {L"书画", 5}};
    core.customLists[1] = {L"A1"};
    GetParam().choose(core);

    SendBasicQuotes({BasicQuote(L"A1", 10)});
    SendBasicQuotes({BasicQuote(L"A1", 11)});
    // Selecting a category clears the rows, even though the next reply contains A1 again. The grid
    // therefore needs a new layout and not an update of row 0.
    core.SelectCategory(5);
    SendBasicQuotes({BasicQuote(L"A1", 12), BasicQuote(L"B2", 20)});
    SendBasicQuotes({BasicQuote(L"B2", 21), BasicQuote(L"A1", 13)});

    EXPECT_EQ(observer.events, (Events{"quotesReset", GetParam().secondPush, "quotesReset", "quotesChanged 1,0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FullPushTest,
    ::testing::Values(FullPushCase{"WatchListOfOneCode", [](Core::ClientCore<RecordingObserver>& c) { c.SelectCustomGroup(1); },
                                   "quotesChanged 0"},
                      FullPushCase{"CategoryOfOneGood", [](Core::ClientCore<RecordingObserver>& c) { c.SelectCategory(1); },
                                   "quotesChanged 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// B2 is not in the group, so the first reply resets the grid but stores no row. The reset stays
// due until a reply leaves a row on the board: the second brings A1 and resets again, and the
// third is an ordinary update of row 0.
TEST_F(HandlerTest, AnEmptyFirstReplyLeavesTheNextOneToResetTheGrid)
{
    core.customLists[1] = {L"A1"};
    core.SelectCustomGroup(1);
    SendBasicQuotes({BasicQuote(L"B2", 20)});
    SendBasicQuotes({BasicQuote(L"A1", 10)});
    SendBasicQuotes({BasicQuote(L"A1", 11)});
    EXPECT_EQ(observer.events, (Events{"quotesReset", "quotesReset", "quotesChanged 0"}));
}

// Records are merged one after another, so the later one wins and `last` ends at 12. The changed
// rows are not made unique: two records for row 0 give "0,0", and an observer has to accept the
// repetition.
TEST_F(HandlerTest, SameCodeTwiceInOneListOverwritesItsRow)
{
    SendBasicQuotes({BasicQuote(L"A1", 9)});
    observer.events.clear();
    SendBasicQuotes({BasicQuote(L"A1", 10), BasicQuote(L"A1", 12)});
    ASSERT_EQ(core.QuoteCount(), 1);
    EXPECT_EQ(core.QuoteAt(0).last, 12);
    EXPECT_EQ(observer.events, Events{"quotesChanged 0,0"});
}

// A row is replaced as a whole, not field by field. The depth row starts with a best bid of 10;
// after a basic quote for the same code the levels are 0, since that record does not carry them.
TEST_F(HandlerTest, BasicQuoteZeroesTheFiveLevelsOfTheRowItOverwrites)
{
    // Stores the row directly, without a frame.
    core.MergeQuote(DepthQuote(L"A1", 2));
    SendBasicQuotes({BasicQuote(L"A1", 10)});
    EXPECT_EQ(core.QuoteAt(0), BasicQuote(L"A1", 10));
    EXPECT_EQ(core.QuoteAt(0).bidPrice[0], 0);
}

// The filter works on the client: the frame carries A1 and B2, and only the code in the group's
// set becomes a row. C3 is in the group but was not sent, and no placeholder is made for it.
TEST_F(HandlerTest, CustomGroupKeepsOnlyItsCodes)
{
    core.customLists[3] = {L"A1", L"C3"};
    core.SelectCustomGroup(3);

    SendBasicQuotes({BasicQuote(L"A1", 10), BasicQuote(L"B2", 20)});

    ASSERT_EQ(core.QuoteCount(), 1);
    EXPECT_EQ(core.QuoteAt(0).code, L"A1");
    EXPECT_EQ(observer.events, Events{"quotesReset"});
}

// The grid is told about a reply even when the filter leaves nothing of it, so that it can show an
// empty board.
TEST_F(HandlerTest, CustomGroupWithoutAMatchingRecordStoresNothingAndResetsAnEmptyGrid)
{
    core.SelectCustomGroup(7);
    SendBasicQuotes({BasicQuote(L"B2", 20)});
    EXPECT_EQ(core.QuoteCount(), 0);
    EXPECT_EQ(core.customLists.count(7), 1u) << "an unknown group gets an empty set";
    EXPECT_EQ(observer.events, Events{"quotesReset"});
}

TEST_F(HandlerTest, QuoteCutShortIsDropped)
{
    MVEBodyBuilder body;
    MarketDataTesting::WriteBasicQuote(body, BasicQuote(L"A1", 10));
    MVEBodyBuilder second;
    MarketDataTesting::WriteBasicQuote(second, BasicQuote(L"B2", 20));
    // Only the last three bytes of the second record are missing. It is still dropped whole,
    // because a row stored with some fields read and others not would look like a real quote.
    body.Raw(second.Bytes().substr(0, second.Size() - 3));

    Send(MVECommand::QuoteList, body);

    ASSERT_EQ(core.QuoteCount(), 1);
    EXPECT_EQ(core.QuoteAt(0), BasicQuote(L"A1", 10));
    EXPECT_EQ(observer.events, Events{"quotesReset"});
}

// The parameter is the version of the record, which decides both its layout and the command that
// carries it.
class DepthQuoteTest : public HandlerTest, public ::testing::WithParamInterface<int> {};

TEST_P(DepthQuoteTest, StoresTheFiveLevelsAndZeroesTheRest)
{
    const int version = GetParam();
    // Gives A1 a prevClose of 9.5 and a `last` of 10 beforehand. Neither may survive the depth
    // record, not even in version 1, which carries no prevClose: the row must then show 0.
    core.MergeQuote(BasicQuote(L"A1", 10));
    MVEBodyBuilder body;
    MarketDataTesting::WriteDepthQuote(body, DepthQuote(L"A1", version), version);
    // A second record proves that the reader advances by the right length for the version; a wrong
    // length would shift the fields of B2.
    MarketDataTesting::WriteDepthQuote(body, DepthQuote(L"B2", version), version);

    Send(version == 1 ? MVECommand::DepthQuoteList : MVECommand::DepthQuoteListV2, body);

    ASSERT_EQ(core.QuoteCount(), 2);
    EXPECT_EQ(core.QuoteAt(0), DepthQuote(L"A1", version)) << "last, volumes... of the basic row are 0 now";
    EXPECT_EQ(core.QuoteAt(1), DepthQuote(L"B2", version));
    // MergeQuote notified nobody, so the frame's reset is the only event.
    EXPECT_EQ(observer.events, Events{"quotesReset"});
}

INSTANTIATE_TEST_SUITE_P(Versions, DepthQuoteTest, ::testing::Values(1, 2));

// Command 4: version information.

TEST_F(HandlerTest, VersionInfoGoesToTheObserverWithMinimumBeforeLatest)
{
    MVEBodyBuilder body;
    // The frame carries the address, the latest version and then the minimum, whereas the observer
    // receives the minimum second: "2.0.5" is sent before "1.0.9" and reported after it.
    body.String("http://127.0.0.1/setup.exe").String("2.0.5").String("1.0.9");
    Send(MVECommand::VersionInfo, body);
    EXPECT_EQ(observer.events, Events{"version http://127.0.0.1/setup.exe|1.0.9|2.0.5"});
}

// A text cut short reads as the empty text (a version that asks for no
// upgrade); the message still goes out.
TEST_F(HandlerTest, VersionTextsCutShortAreEmpty)
{
    MVEBodyBuilder body;
    // The third text announces 5 bytes and has 3, so the minimum is empty while the two texts
    // before it are kept. The frame without a body below loses all three.
    body.String("http://127.0.0.1/setup.exe").String("2.0.5").U32(5).Raw("1.0");
    Send(MVECommand::VersionInfo, body);
    Send(MVECommand::VersionInfo, MVEBodyBuilder());
    EXPECT_EQ(observer.events, (Events{"version http://127.0.0.1/setup.exe||2.0.5", "version ||"}));
}

// Commands 6, 14 and 20: the master list.

class MasterListTest : public HandlerTest, public ::testing::WithParamInterface<int> {};

// Version 1 has neither limits nor fee rate, version 2 adds the limits and version 3 the fee rate.
// One full record is written in each layout and compared with a copy in which the missing fields
// are set to 0.
TEST_P(MasterListTest, ReplacesTheListAndZeroesWhatTheVersionLacks)
{
    const int version = GetParam();
    core.commodities[L"OLD"] = CommodityInfo{L"OLD", L"旧", L"", 0, 0, 0, 0, 0};
    // Every field differs from its zero value, so one that is lost or read from the wrong place
    // cannot pass unnoticed.
    const CommodityInfo sent{L"A1", L"紫砂壶", L"附注", 12, 3.5, 11.5, 9.5, 0.003};
    MVEBodyBuilder body;
    MarketDataTesting::WriteCommodityInfo(body, sent, version);
    MarketDataTesting::WriteCommodityInfo(body, CommodityInfo{L"B2", L"印章", L"", 0, 0, 2, 1, 0.001}, version);
    const MVECommand command = version == 1   ? MVECommand::CommodityList
                               : version == 2 ? MVECommand::CommodityListV2
                                              : MVECommand::CommodityListV3;

    Send(command, body);

    CommodityInfo expected = sent;
    if (version < 2)
        expected.limitUp = expected.limitDown = 0;
    if (version < 3)
        expected.feeRate = 0;
    EXPECT_EQ(core.FindCommodity(L"OLD"), nullptr);
    ASSERT_NE(core.FindCommodity(L"A1"), nullptr);
    EXPECT_EQ(*core.FindCommodity(L"A1"), expected);
    EXPECT_EQ(core.commodities.size(), 2u);
    // The master list changes the model silently; no notification tells the observer about it.
    EXPECT_TRUE(observer.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, MasterListTest, ::testing::Values(1, 2, 3));

// Command 12: closed dates.

TEST_F(HandlerTest, ClosedDatesReplaceTheSetAndIgnoreATruncatedTail)
{
    core.closedDates = {20230101};
    MVEBodyBuilder body;
    // Dates take 8 bytes each. The 5 bytes at the end cannot form a third one and are ignored,
    // while the two whole dates still replace the old set.
    body.Int64(20240101).Int64(20240501).Raw("\x01\x02\x03\x04\x05");
    Send(MVECommand::ClosedDates, body);
    EXPECT_EQ(core.closedDates, (std::set<int64_t>{20240101, 20240501}));
    EXPECT_TRUE(observer.events.empty());
}

// As with the categories, an empty body means an empty list, so both old dates must go.
TEST_F(HandlerTest, EmptyClosedDatesEmptyTheSet)
{
    core.closedDates = {20230101, 20240101};
    Send(MVECommand::ClosedDates, MVEBodyBuilder());
    EXPECT_TRUE(core.closedDates.empty());
    EXPECT_TRUE(observer.events.empty());
}

// Command 13: market summary.

TEST_F(HandlerTest, MarketSummaryIsStoredAndShownInTenThousands)
{
    MVEBodyBuilder body;
    // The body is four fields of 8 bytes: amount, volume and two further values. The model keeps
    // the amount unscaled; the notification divides it by 10000 and rounds to four decimals, so
    // 12345678.9 becomes 1234.5679, and puts the volume first.
    body.Double(12345678.9).Int64(987654321).Double(1.5).Double(2.5);
    Send(MVECommand::MarketSummary, body);
    EXPECT_EQ(core.marketSummary.turnoverAmount, 12345678.9);
    EXPECT_EQ(core.marketSummary.volume, 987654321);
    EXPECT_EQ(core.marketSummary.value3, 1.5);
    EXPECT_EQ(core.marketSummary.value4, 2.5);
    EXPECT_EQ(observer.events, Events{"turnover 987654321 1234.5679"});
}

// The body cut after `length` bytes: the two unnamed values read as 0 when
// cut short; an amount or volume cut short drops the frame, as the status bar
// would show a false 0.
struct SummaryCut {
    size_t length;
    // False when the frame must leave the model untouched and send no notification.
    bool applied;
    double value3;
    double value4;
};

std::ostream& operator<<(std::ostream& out, const SummaryCut& cut)
{
    return out << cut.length << " bytes";
}

class MarketSummaryCutTest : public HandlerTest, public ::testing::WithParamInterface<SummaryCut> {};

// At 31 bytes the last value lacks one byte and reads as 0 while the third is whole. At 20 the
// third has only 4 of its 8 bytes, so both are 0. At 15 the volume lacks one byte and the frame is
// dropped.
TEST_P(MarketSummaryCutTest, KeepsWhatTheStatusBarShows)
{
    const SummaryCut cut = GetParam();
    MVEBodyBuilder whole;
    whole.Double(12345678.9).Int64(987654321).Double(1.5).Double(2.5);
    MVEBodyBuilder body;
    body.Raw(whole.Bytes().substr(0, cut.length));

    Send(MVECommand::MarketSummary, body);

    if (!cut.applied) {
        // At 15 bytes the amount is complete, yet it must still be 0 here: the handler may store
        // nothing until amount and volume have both been read.
        EXPECT_EQ(core.marketSummary.turnoverAmount, 0);
        EXPECT_EQ(core.marketSummary.volume, 0);
        EXPECT_TRUE(observer.events.empty());
        return;
    }
    EXPECT_EQ(core.marketSummary.turnoverAmount, 12345678.9);
    EXPECT_EQ(core.marketSummary.volume, 987654321);
    EXPECT_EQ(core.marketSummary.value3, cut.value3);
    EXPECT_EQ(core.marketSummary.value4, cut.value4);
    EXPECT_EQ(observer.events, Events{"turnover 987654321 1234.5679"});
}

// The lengths lie on and around the field borders. 16 is the shortest body that is applied and 15
// falls just under it; 24 leaves out the fourth value completely, whereas 31 cuts into it.
INSTANTIATE_TEST_SUITE_P(Lengths, MarketSummaryCutTest,
                         ::testing::Values(SummaryCut{31, true, 1.5, 0}, SummaryCut{24, true, 1.5, 0},
                                           SummaryCut{20, true, 0, 0}, SummaryCut{16, true, 0, 0},
                                           SummaryCut{15, false, 0, 0}, SummaryCut{7, false, 0, 0},
                                           SummaryCut{0, false, 0, 0}));

// Command 15: server time.

// The body cut after `length` bytes: the time is the first 8; the second
// field is never used.
struct ServerTimeCut {
    size_t length;
    // True from 8 bytes on, whatever happens to the second field.
    bool synchronised;
};

std::ostream& operator<<(std::ostream& out, const ServerTimeCut& cut)
{
    return out << cut.length << " bytes";
}

class ServerTimeTest : public HandlerTest, public ::testing::WithParamInterface<ServerTimeCut> {};

TEST_P(ServerTimeTest, SynchronisesTheClockWhenTheTimeIsWhole)
{
    // With the local clock pinned, the server time cannot advance between the frame and the check,
    // so exact equality is possible in both branches.
    pando::Utility::ScopedClockPin pin(5000, 1700000000);
    const int64_t before = core.GetServerTime();
    MVEBodyBuilder whole;
    whole.Int64(1704103200).Int64(-1); // 2024-01-01 10:00:00
    MVEBodyBuilder body;
    body.Raw(whole.Bytes().substr(0, GetParam().length));

    Send(MVECommand::ServerTime, body);

    if (GetParam().synchronised) {
        EXPECT_EQ(core.GetServerTime(), 1704103200);
        // The text is the time of day in UTC: 1704103200 lies 36000 seconds, or ten hours, after
        // midnight.
        EXPECT_EQ(core.GetServerTimeText(), "10:00:00");
    } else {
        EXPECT_EQ(core.GetServerTime(), before);
    }
    EXPECT_TRUE(observer.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, ServerTimeTest,
                         ::testing::Values(ServerTimeCut{16, true}, ServerTimeCut{12, true}, ServerTimeCut{8, true},
                                           ServerTimeCut{7, false}, ServerTimeCut{0, false}));

// Command 19: listed orders.

TEST_F(HandlerTest, ListedOrdersReplaceThePageAndTakeTheHeadersFlag)
{
    // The page is stamped with the local clock on arrival; the pin makes that receiveTime exactly
    // 1700000000.
    pando::Utility::ScopedClockPin pin(5000, 1700000000);
    core.listedOrders.code = L"OLD";
    core.listedOrders.orders.resize(3);
    MVEBodyBuilder body;
    // The header is the code, a flag of one byte and the total. The flag is not repeated in the
    // records: the handler copies it into each order, where it appears as the final 1 in the
    // expected list.
    body.String("A1").U8(1).U32(42);
    body.String("甲").Int64(-3).String("乙").Double(10.5).U32(7);
    body.String("丙").Int64(4).String("丁").Double(11).U32(8);
    body.String("cut").Int64(5); // cut short: dropped

    Send(MVECommand::ListedOrders, body);

    EXPECT_EQ(core.listedOrders.code, L"A1");
    // The total comes from the header and may exceed the number of orders on the page: 42 here,
    // with two stored.
    EXPECT_EQ(core.listedOrders.totalCount, 42u);
    EXPECT_EQ(core.listedOrders.receiveTime, 1700000000);
    EXPECT_EQ(core.listedOrders.orders, (std::vector<Core::ListedOrder>{{L"甲", -3, L"乙", 10.5, 7, 1},
                                                                       {L"丙", 4, L"丁", 11, 8, 1}}));
    EXPECT_TRUE(observer.events.empty());
}

// With the flag and the total missing, the page is still replaced: the code is taken over, the
// total reads as 0 and the three old orders must disappear, since they belonged to another
// request.
TEST_F(HandlerTest, ListedOrdersWithOnlyACodeAreAnEmptyPage)
{
    core.listedOrders.orders.resize(3);
    MVEBodyBuilder body;
    body.String("B2");
    Send(MVECommand::ListedOrders, body);
    EXPECT_EQ(core.listedOrders.code, L"B2");
    EXPECT_EQ(core.listedOrders.totalCount, 0u);
    EXPECT_TRUE(core.listedOrders.orders.empty());
}

// Frames that do nothing.

TEST_F(HandlerTest, CommandSeventeenAndUnknownNumbersAreIgnored)
{
    SendBasicQuotes({BasicQuote(L"A1", 10)});
    observer.events.clear();
    MVEBodyBuilder body;
    // The body is a valid quote for a new code, so a handler that wrongly took one of these frames
    // for a quote list would add a second row.
    MarketDataTesting::WriteBasicQuote(body, BasicQuote(L"B2", 20));
    Feed(BuildFrame(17, body.Bytes()) + BuildFrame(99, body.Bytes()) + BuildFrame(0, body.Bytes()));
    EXPECT_EQ(core.QuoteCount(), 1);
    EXPECT_TRUE(observer.events.empty());
    // An ignored frame must still be removed from the buffer with its body, or the frames behind
    // it could not be read.
    EXPECT_TRUE(core.QuoteSocket().InputBuffer().empty());
}

TEST_F(HandlerTest, WithoutObserverTheModelIsStillFilled)
{
    // A null observer is allowed: the handlers then fill the model and skip the notification. The
    // last expectation confirms that the former observer really is detached.
    core.SetObserver(nullptr);
    SendBasicQuotes({BasicQuote(L"A1", 10)});
    MVEBodyBuilder summary;
    summary.Double(1).Int64(2).Double(3).Double(4);
    Send(MVECommand::MarketSummary, summary);
    EXPECT_EQ(core.QuoteCount(), 1);
    EXPECT_EQ(core.marketSummary.volume, 2);
    EXPECT_TRUE(observer.events.empty());
}

// A whole session's stream in any chunking.

class StreamChunkingTest : public HandlerTest, public ::testing::WithParamInterface<size_t> {};

// The receive size is the only thing that varies; model and events must not depend on it. Frames
// may be split anywhere, so a partial one has to be kept until the rest arrives and then handled
// exactly once.
TEST_P(StreamChunkingTest, GivesTheSameModelAndNotifications)
{
    MVEBodyBuilder categories;
    categories.U32(1).String("全部").U32(0).String("自选");
    MVEBodyBuilder quotes;
    MarketDataTesting::WriteBasicQuote(quotes, BasicQuote(L"A1", 10));
    MarketDataTesting::WriteBasicQuote(quotes, BasicQuote(L"B2", 20));
    MVEBodyBuilder update;
    MarketDataTesting::WriteBasicQuote(update, BasicQuote(L"B2", 21));
    MVEBodyBuilder summary;
    summary.Double(50000).Int64(300).Double(0).Double(0);
    MVEBodyBuilder version;
    version.String("u").String("9.9").String("1.0");
    MVEBodyBuilder dates;
    dates.Int64(20240101);
    // The order matters: the first quote list resets the grid, and the later one changes only B2,
    // row 1. Six frames give five events, because closed dates are stored without a notification.
    const std::string stream = Frame(MVECommand::CategoryList, categories) + Frame(MVECommand::QuoteList, quotes) +
                               Frame(MVECommand::MarketSummary, summary) + Frame(MVECommand::QuoteList, update) +
                               Frame(MVECommand::VersionInfo, version) + Frame(MVECommand::ClosedDates, dates);

    const size_t chunk = GetParam() == 0 ? stream.size() : GetParam();
    // substr stops at the end of the stream, so the last piece may be shorter than the others.
    for (size_t at = 0; at < stream.size(); at += chunk)
        Feed(stream.substr(at, chunk));

    EXPECT_EQ(observer.events,
              (Events{"categories", "quotesReset", "turnover 300 5.0000", "quotesChanged 1", "version u|1.0|9.9"}));
    EXPECT_EQ(core.categories.size(), 2u);
    ASSERT_EQ(core.QuoteCount(), 2);
    EXPECT_EQ(core.QuoteAt(1).last, 21);
    EXPECT_EQ(core.closedDates, (std::set<int64_t>{20240101}));
    EXPECT_TRUE(core.QuoteSocket().InputBuffer().empty());
}

// One byte at a time, pieces that end inside headers and bodies (130 bytes
// hold the first frame and parts of the next two), one receive of the real
// poll, and everything at once (0).
INSTANTIATE_TEST_SUITE_P(Chunks, StreamChunkingTest, ::testing::Values(1, 130, 1024, 0));

} // namespace
