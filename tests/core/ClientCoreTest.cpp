// The market-data model's own operations: merging quote rows, choosing
// categories and custom groups (with the lines they queue), commodity
// requests and the master-list look-ups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CMVEProtocol.h"
#include "core/ClientCore.h"
#include "foundation/Clock.h"
#include "tests/core/LogCapture.h"
#include "tests/core/RecordingObserver.h"
#include "tests/core/QueuedLines.h"

namespace {

using Core::CategoryRecord;
using Core::QuoteRecord;
using MarketDataTesting::LogCapture;
using MarketDataTesting::RecordingObserver;
using Model = Core::ClientCore<RecordingObserver>;

// The name is derived from the code, so rows are told apart by code alone; fields not set here
// keep the record's defaults.
QuoteRecord Quote(const std::wstring& code, double last)
{
    QuoteRecord record;
    record.code = code;
    record.name = L"名称" + code;
    record.last = last;
    return record;
}

// A model with three categories and an observer, but no connection: the commands it sends stay in
// the socket's output buffer, where the tests read them as text lines.
class ClientCoreTest : public ::testing::Test {
protected:
    ClientCoreTest()
    {
        core.SetObserver(&observer);
        // Id 0 is the category that a custom group is shown under. It stands second in the list,
        // so an id mistaken for a position would pick the wrong entry.
        core.categories = {{L"全部", 1}, {L"自选", 0}, {L"书画", 5}};
    }

    // The lines queued since the last call.
    std::vector<std::string> TakeLines()
    {
        // Taking the lines also empties the buffer, so tests call this halfway through just to
        // drop what their setup queued.
        return Testing::TakeQueuedLines(core.QuoteSocket().OutputBuffer());
    }

    // Selecting another category or a group empties the rows, so tests that need rows call this
    // after the selection.
    void FillRows()
    {
        core.MergeQuote(Quote(L"A1", 1));
        core.MergeQuote(Quote(L"B2", 2));
    }

    // Must stay above the core: members are destroyed in reverse order, and the core holds a
    // pointer to this observer.
    RecordingObserver observer;
    Model core;
};

TEST(ClientCoreSingleton, PublishesItselfUntilDestroyed)
{
    {
        // The inner block ends the model's life, so that the check after it sees the instance
        // pointer cleared rather than left dangling.
        Model core;
        EXPECT_EQ(Model::Instance(), &core);
    }
    EXPECT_EQ(Model::Instance(), nullptr);
}

TEST_F(ClientCoreTest, MergeQuoteAppendsNewCodesAndOverwritesKnownOnes)
{
    // MergeQuote returns the row that the record landed in: 0 and 1 for new codes in order of
    // arrival, then 0 again when A1 comes back.
    EXPECT_EQ(core.MergeQuote(Quote(L"A1", 1)), 0);
    EXPECT_EQ(core.MergeQuote(Quote(L"B2", 2)), 1);
    QuoteRecord update = Quote(L"A1", 9);
    // Sets the deepest of the five bid levels, to show that an update overwrites the depth fields
    // and not just the last price.
    update.bidPrice[4] = 3.5;
    EXPECT_EQ(core.MergeQuote(update), 0);

    ASSERT_EQ(core.QuoteCount(), 2);
    EXPECT_EQ(core.QuoteAt(0).last, 9);
    EXPECT_EQ(core.QuoteAt(0).bidPrice[4], 3.5);
    EXPECT_EQ(core.QuoteAt(1).code, L"B2");
    EXPECT_EQ(core.FindQuoteRow(L"B2"), 1);
    EXPECT_EQ(core.FindQuoteRow(L"C3"), -1);
}

TEST_F(ClientCoreTest, SelectingAnotherCategoryClearsRowsAndSubscribes)
{
    FillRows();
    core.SelectCategory(5);
    EXPECT_EQ(core.QuoteCount(), 0);
    // The look-up by code must be emptied together with the rows; an entry left behind would name
    // a row that no longer exists.
    EXPECT_EQ(core.FindQuoteRow(L"A1"), -1);
    ASSERT_NE(core.CurrentCategory(), nullptr);
    EXPECT_EQ(core.CurrentCategory()->name, L"书画");
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"collection 5"}));
}

TEST_F(ClientCoreTest, SelectingTheShownCategoryKeepsRowsAndSubscribesAgain)
{
    // The selection comes before the rows are filled, because this first change of category would
    // clear them.
    core.SelectCategory(5);
    FillRows();
    TakeLines();

    core.SelectCategory(5);
    EXPECT_EQ(core.QuoteCount(), 2);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"collection 5"}));

    // The depth variant follows the same rule about keeping rows and differs in the command word
    // alone, collection_ex in place of collection.
    core.SelectCategoryDepth(5);
    EXPECT_EQ(core.QuoteCount(), 2);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"collection_ex 5"}));
}

TEST_F(ClientCoreTest, UnknownCategoryStillSubscribesAndKeepsTheCurrentOne)
{
    core.SelectCategory(5);
    FillRows();
    TakeLines();

    // Id 77 is not in the list. The rows go and the request is sent with that id, yet the current
    // category stays at 5, so rows arriving next belong to a category other than the current one.
    core.SelectCategory(77);
    EXPECT_EQ(core.QuoteCount(), 0);
    EXPECT_EQ(core.CurrentCategory()->id, 5u);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"collection 77"}));
}

TEST_F(ClientCoreTest, CustomGroupClearsRowsAndSubscribesToCategoryZero)
{
    core.SelectCategory(5);
    FillRows();
    TakeLines();

    core.SelectCustomGroup(3);
    EXPECT_EQ(core.QuoteCount(), 0);
    EXPECT_EQ(core.CustomGroup(), 3);
    // Showing a group also makes category 0 current, and the subscription carries that id; the
    // group's own number is not part of the line.
    EXPECT_EQ(core.CurrentCategory()->id, 0u);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"collection 0"}));

    core.SelectCustomGroupDepth(4);
    EXPECT_EQ(core.CustomGroup(), 4);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"collection_ex 0"}));
}

TEST_F(ClientCoreTest, CategoryAfterACustomGroupClearsRowsAndTheGroup)
{
    core.SelectCustomGroup(3);
    FillRows();
    core.SelectCategory(0); // category 0 is current, but a group was shown
    EXPECT_EQ(core.QuoteCount(), 0);
    EXPECT_EQ(core.CustomGroup(), 0);
    // The filter belongs to the group, so it is null once a category is chosen again and the rows
    // are no longer limited to a group's codes.
    EXPECT_EQ(core.QuoteFilter(), nullptr);
}

TEST_F(ClientCoreTest, SetCurrentCategoryChangesNothingElse)
{
    core.SelectCustomGroup(3);
    FillRows();
    TakeLines();

    // This call moves the current category and nothing more: it keeps rows and group and queues no
    // line, unlike SelectCategory.
    core.SetCurrentCategory(5);
    core.SetCurrentCategory(99); // unknown: unchanged
    EXPECT_EQ(core.CurrentCategory()->id, 5u);
    EXPECT_EQ(core.QuoteCount(), 2);
    EXPECT_EQ(core.CustomGroup(), 3);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(ClientCoreTest, CurrentCategoryFollowsItsIdIntoAReplacedList)
{
    core.SelectCategory(5);
    // The list is replaced as a whole and id 5 moves from the third place to the first. The
    // current category has to be found by id, as a kept position or pointer would be stale after
    // this assignment.
    core.categories = {{L"新书画", 5}, {L"全部", 1}};
    ASSERT_NE(core.CurrentCategory(), nullptr);
    EXPECT_EQ(core.CurrentCategory()->name, L"新书画");

    core.categories = {{L"全部", 1}};
    // An id missing from the new list gives null, so callers must check the result after the list
    // changes.
    EXPECT_EQ(core.CurrentCategory(), nullptr);
}

TEST_F(ClientCoreTest, RequestForAnotherCodeResetsTheCurrentCommodity)
{
    LogCapture log;
    core.currentCommodity.code = L"A1";
    core.currentCommodity.text = L"page";
    // 34200 is 09:30 in seconds of the day, the scale on which minute points carry their time.
    core.currentCommodity.minutes.push_back({34200, 1, 1, 10});
    core.currentCommodity.SetBarPeriod(60);

    // Asking for the code already held leaves its data alone, so several kinds can be requested
    // one after another for the same commodity.
    core.RequestCommodityData(L"A1", CommodityDataKind::Detail, 0, -1);
    EXPECT_EQ(core.currentCommodity.text, L"page");
    EXPECT_EQ(core.currentCommodity.minutes.size(), 1u);

    // A new code empties the old commodity's data at the time of the request, so the old page and
    // minutes can't be taken for those of the new code while the answer is awaited.
    core.RequestCommodityData(L"藏品02", CommodityDataKind::MinuteBars, -160, 160);
    EXPECT_EQ(core.currentCommodity.code, L"藏品02");
    EXPECT_TRUE(core.currentCommodity.text.empty());
    EXPECT_TRUE(core.currentCommodity.minutes.empty());
    EXPECT_EQ(core.currentCommodity.barPeriod, 60u) << "the bar period survives a reset";

    // The kind goes out as its number, 4 for Detail and 11 for MinuteBars, followed by the two
    // numbers as given, the sign included.
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"commodity A1 4 0 -1", "commodity 藏品02 11 -160 160"}));
    // The log prefix is asked of the protocol class, so the expected lines hold for whatever
    // identity the socket has.
    const std::string identity = Networking::CMVEProtocol::SocketIdentity(core.QuoteSocket());
    EXPECT_TRUE(log.ContainsInOrder(
        {identity + "> sending cmd = commodity A1 4 0 -1", identity + "> sending cmd = commodity 藏品02 11 -160 160"}));
}

TEST_F(ClientCoreTest, OtherSendersQueueTheirLines)
{
    // The second number is the wall clock in seconds and shows up unchanged in the servertime
    // line, which would otherwise differ from run to run.
    pando::Utility::ScopedClockPin pin(1000, 1700000000);
    core.RequestCategories();
    core.RequestIndex();
    core.SendServerTime();
    // The two order requests put two fixed zeros between the code and the caller's numbers: (A1,
    // 20, 20) becomes "A1 0 0 20 20".
    core.RequestAvailableBuyOrders(L"A1", 0, 20);
    core.RequestAvailableSellOrders(L"A1", 20, 20);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"category", "index3", "servertime 1700000000",
                                                     "commodity_available_buy_orders A1 0 0 0 20",
                                                     "commodity_available_sell_orders A1 0 0 20 20"}));
}

TEST_F(ClientCoreTest, FindsCommoditiesByExactCodeAndByPartOfTheCode)
{
    for (const wchar_t* code : {L"B210", L"A100", L"a101", L"C3"})
        core.commodities[code] = Core::CommodityInfo{code, L"名", L"", 0, 0, 0, 0, 0};

    ASSERT_NE(core.FindCommodity(L"C3"), nullptr);
    EXPECT_EQ(core.FindCommodity(L"C3")->name, L"名");
    EXPECT_EQ(core.FindCommodity(L"c3"), nullptr);

    // The part is matched anywhere in the code. The results come in the map's order, not that of
    // insertion: capitals sort before small letters, so a101 is last although it was added before
    // C3.
    std::vector<const Core::CommodityInfo*> found;
    core.FindCommoditiesByCode(L"10", found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->code, L"A100");
    EXPECT_EQ(found[1]->code, L"B210");
    EXPECT_EQ(found[2]->code, L"a101");
}

TEST(ClientCoreStart, StartsWithDefaultSessionsAndTheClockAtUtcPlusEight)
{
    // Pinned before the model is built, so that the clock it starts from is already the fixed one.
    pando::Utility::ScopedClockPin pin(5000, 1700000000);
    Core::ClientCore<RecordingObserver> core;

    ASSERT_EQ(core.tradingSessions.size(), 2u);
    // Seconds of the day: 09:30 to 11:30, then 13:00 to 16:00. The gap between the two sessions is
    // the lunch break.
    EXPECT_EQ(core.tradingSessions[0].start, 34200);
    EXPECT_EQ(core.tradingSessions[0].end, 41400);
    EXPECT_EQ(core.tradingSessions[1].start, 46800);
    EXPECT_EQ(core.tradingSessions[1].end, 57600);
    // With no time from the server yet, the clock runs on local UTC time plus 8 * 3600 = 28800
    // seconds, given in milliseconds.
    EXPECT_EQ(core.GetServerTimeMilliseconds(), (1700000000LL + 28800) * 1000);
    EXPECT_EQ(core.GetObserver(), nullptr);
    EXPECT_EQ(core.CurrentCategory(), nullptr);
    EXPECT_EQ(core.CustomGroup(), 0);
}

} // namespace
