// The cancel list without a window: the rows each batch command takes, the
// set of ticked orders, the count of batch replies and how a batch goes out
// (each order once, waiting for the requests that went).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trade/NewListingRules.h"
#include "trade/panels/BatchSends.h"
#include "trade/panels/CancelReplyCounter.h"
#include "trade/panels/CancelSelection.h"
#include "trade/panels/OrderTickSet.h"

namespace Views::Trade {
namespace {

using Networking::OrderItem;

// Sets only the fields the tests need. The collection code is the same in every row, so rows
// differ by number and direction alone.
OrderItem Order(const wchar_t* number, int orderType)
{
    OrderItem order;
    order.entrustOrderNo = number;
    order.collectionCode = L"100001";
    order.orderType = orderType;
    return order;
}

// Directions: 1 "买", 2 "卖", 3 "撤", 0 and out of range "--".
const std::vector<OrderItem> kPage = {Order(L"5", 1),  Order(L"12", 2), Order(L"123", 3),
                                      Order(L"23", 1), Order(L"7", 0),  Order(L"8", 9),
                                      Order(L"9", 2),  Order(L"10", -1)};

// Rows come back as indexes into the page, in page order. The numbers are ticked as 123, 9, 5, yet
// the answer is {0, 2, 6}, not {2, 6, 0}. A ticked number that is not on the page adds no row.
TEST(CancelSelection, RowsEachBatchCommandTakes)
{
    OrderTickSet ticks;
    ticks.SetTicked(L"123", true);
    ticks.SetTicked(L"9", true);
    ticks.SetTicked(L"5", true);
    ticks.SetTicked(L"404", true);  // not on this page
    struct Case {
        CancelSelection selection;
        std::vector<int> rows;
    };
    // All takes every row whatever its direction, including the 撤 row 2 and rows 4, 5 and 7, which
    // show "--". Buys and Sells match their direction exactly, so types 0, 9 and -1 belong to
    // neither.
    const Case cases[] = {
        {CancelSelection::Ticked, {0, 2, 6}},
        {CancelSelection::All, {0, 1, 2, 3, 4, 5, 6, 7}},
        {CancelSelection::Buys, {0, 3}},
        {CancelSelection::Sells, {1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.selection));
        EXPECT_EQ(c.rows, RowsToCancel(c.selection, kPage, ticks));
    }
}

TEST(CancelSelection, NothingToTakeGivesNoRows)
{
    // A page with rows but no buy among them, so an empty answer comes from the filter. The loop
    // below covers the other way to get nothing, a page without rows.
    const std::vector<OrderItem> sellsAndOthers = {Order(L"1", 2), Order(L"2", 3), Order(L"3", 0)};
    OrderTickSet none;
    EXPECT_TRUE(RowsToCancel(CancelSelection::Buys, sellsAndOthers, none).empty());
    EXPECT_TRUE(RowsToCancel(CancelSelection::Ticked, sellsAndOthers, none).empty());
    for (const CancelSelection selection :
         {CancelSelection::Ticked, CancelSelection::All, CancelSelection::Buys, CancelSelection::Sells})
        EXPECT_TRUE(RowsToCancel(selection, {}, none).empty());
}

// Each case replays its steps on a fresh set. The neighbours listed as not ticked are parts or
// extensions of ticked numbers, so a search by substring in joined text would fail here.
TEST(OrderTickSet, WholeNumbersComparedExactly)
{
    struct Step {
        const wchar_t* orderNo;
        bool ticked;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::wstring> ticked;
        std::vector<std::wstring> notTicked;
    };
    // The set holds a number once however often it is ticked: 7 ticked twice and unticked once is
    // gone. Unticking an absent number changes nothing, so unticking 1 leaves 12 whole.
    const Case cases[] = {
        {"a longer number ticks none of its parts", {{L"123", true}}, {L"123"}, {L"12", L"23", L"1", L"3"}},
        {"a shorter number ticks none that contain it", {{L"12", true}}, {L"12"}, {L"123", L"1", L"112"}},
        {"both, then untick one", {{L"12", true}, {L"123", true}, {L"12", false}}, {L"123"}, {L"12", L"1"}},
        {"unticking a part leaves the numbers whole", {{L"5", true}, {L"12", true}, {L"1", false}},
         {L"5", L"12"}, {L"52", L"1", L"2"}},
        {"unticking the first keeps the rest", {{L"5", true}, {L"12", true}, {L"5", false}}, {L"12"}, {L"5"}},
        {"ticking twice, unticking once", {{L"7", true}, {L"7", true}, {L"7", false}}, {}, {L"7"}},
        {"unticking what is not ticked", {{L"7", false}, {L"8", true}}, {L"8"}, {L"7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderTickSet ticks;
        for (const Step& step : c.steps)
            ticks.SetTicked(step.orderNo, step.ticked);
        // The narrow copy is for the failure message only. The numbers are plain digits, so no
        // character is lost.
        for (const std::wstring& number : c.ticked)
            EXPECT_TRUE(ticks.IsTicked(number)) << std::string(number.begin(), number.end());
        for (const std::wstring& number : c.notTicked)
            EXPECT_FALSE(ticks.IsTicked(number)) << std::string(number.begin(), number.end());
        // The count also catches leftovers that neither list names, such as a second entry for a
        // number ticked twice.
        EXPECT_EQ(c.ticked.size(), ticks.Count());
    }
}

// Ticks belong to order numbers, not to rows or pages. After the three calls only 123 is left;
// page 2 holds 1 and 23, both parts of it, and must give no row.
TEST(OrderTickSet, TicksOutliveReloadsAndOtherPages)
{
    OrderTickSet ticks;
    const std::vector<OrderItem> page1 = {Order(L"12", 1), Order(L"123", 2), Order(L"5", 1)};
    const std::vector<OrderItem> page2 = {Order(L"1", 1), Order(L"23", 2)};
    ticks.SetTicked(page1[0].entrustOrderNo, true);
    ticks.SetTicked(page1[1].entrustOrderNo, true);
    ticks.SetTicked(page1[0].entrustOrderNo, false);
    EXPECT_TRUE(RowsToCancel(CancelSelection::Ticked, page2, ticks).empty()) << "no part of 123 is ticked";
    EXPECT_EQ(std::vector<int>{1}, RowsToCancel(CancelSelection::Ticked, page1, ticks)) << "back on page 1";
    // In the reloaded page 12 is gone and 5 has moved from row 2 to row 0. The tick on 123 is
    // found again by its number, with no call to refresh the set.
    const std::vector<OrderItem> reloaded = {Order(L"5", 1), Order(L"123", 2)};
    EXPECT_EQ(std::vector<int>{1}, RowsToCancel(CancelSelection::Ticked, reloaded, ticks)) << "rows moved";
}

TEST(CancelReplyCounter, EachBatchEndsWhenItsCountRunsOut)
{
    struct Case {
        const char* what;
        std::vector<int> batches;  // a batch of n replies starts before the replies of the next entry
        int repliesBetween;        // replies that arrive between the batches
        int repliesAfter;
        std::vector<int> counts;   // after each reply
        int ends;
    };
    // In the second case two of three replies leave 1 pending, then the new batch sets the count
    // to 2. Three replies follow, giving 1, 0 and -1. The last is the late one of the first batch:
    // it takes the count below zero and is reported as an end too, hence two ends.
    const Case cases[] = {
        {"a batch of three", {3}, 0, 3, {2, 1, 0}, 1},
        {"two of three, then a batch of two", {3, 2}, 2, 3, {2, 1, 1, 0, -1}, 2},
        {"one reply", {1}, 0, 1, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CancelReplyCounter counter;
        EXPECT_EQ(0, counter.Pending());
        std::vector<int> counts;
        int ends = 0;
        // Records both results of a reply: whether the counter called it the end of a batch, and
        // what is pending afterwards.
        auto reply = [&] {
            ends += counter.OnReply() ? 1 : 0;
            counts.push_back(counter.Pending());
        };
        counter.Start(c.batches[0]);
        for (int i = 0; i < c.repliesBetween; ++i)
            reply();
        // Starts at 1 because the first batch is already running. Start is called while replies
        // are still due, and the old remainder must not be added: 1 left plus a batch of 2 gives
        // 2, not 3.
        for (std::size_t b = 1; b < c.batches.size(); ++b) {
            counter.Start(c.batches[b]);
            EXPECT_EQ(c.batches[b], counter.Pending()) << "a new batch replaces the count";
        }
        for (int i = 0; i < c.repliesAfter; ++i)
            reply();
        EXPECT_EQ(c.counts, counts);
        EXPECT_EQ(c.ends, ends);
    }
}

TEST(CancelReplyCounter, TheReportTellsRefusalsWithTheFirstMessage)
{
    struct Reply {
        bool succeeded;
        const wchar_t* message;
    };
    struct Case {
        std::vector<Reply> replies;
        std::wstring report;
    };
    // With no refusal the report is the plain completion text, and the success messages are not
    // shown. One refusal is enough to switch to the tally: one success and two failures give 1 and
    // 2, followed by the first refusal's message and not the later one.
    const Case cases[] = {
        {{{true, L"撤单成功"}, {true, L"撤单成功"}}, L"操作完成"},
        {{{true, L"撤单成功"}, {false, L"该委托不可撤销"}, {false, L"委托不存在"}},
         L"撤单成功1笔，失败2笔：该委托不可撤销"},
        {{{false, L"通讯错误！"}}, L"撤单成功0笔，失败1笔：通讯错误！"},
    };
    for (const Case& c : cases) {
        CancelReplyCounter counter;
        counter.Start(static_cast<int>(c.replies.size()));
        for (const Reply& reply : c.replies)
            counter.OnReply(reply.succeeded, reply.message);
        EXPECT_EQ(c.report, counter.Report());
    }
    // The same counter is used for two batches. If Start kept the refusal of the first, the second
    // report would count one failure and quote 拒绝 instead of saying that all is done.
    CancelReplyCounter counter;
    counter.Start(1);
    counter.OnReply(false, L"拒绝");
    counter.Start(1);
    counter.OnReply(true, L"撤单成功");
    EXPECT_EQ(L"操作完成", counter.Report()) << "a new batch starts a new tally";
}

TEST(BatchSends, EachOrderNumberGoesOnceInRowOrder)
{
    struct Case {
        const char* what;
        std::vector<const wchar_t*> numbers;
        std::vector<const wchar_t*> once;
    };
    // The first row with a number is kept and later ones are dropped, so 7, 8, 7 goes out as 7, 8.
    // An empty number is a key like the others: two rows without one become a single row.
    const Case cases[] = {
        {"distinct", {L"3", L"1", L"2"}, {L"3", L"1", L"2"}},
        {"a number twice", {L"7", L"8", L"7"}, {L"7", L"8"}},
        {"without numbers", {L"", L"9", L""}, {L"", L"9"}},
        {"one number only", {L"4", L"4", L"4"}, {L"4"}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OrderItem> rows;
        for (const wchar_t* number : c.numbers)
            rows.push_back(Order(number, 1));
        // Counts the calls of the key function. For 4, 4, 4 it must be three, one for each row
        // given, although one row is kept.
        std::size_t numbersRead = 0;
        std::vector<std::wstring> once;
        for (const OrderItem& order : OncePerKey(rows, [&](const OrderItem& order) {
                 ++numbersRead;
                 return order.entrustOrderNo;
             }))
            once.push_back(order.entrustOrderNo);
        EXPECT_EQ(std::vector<std::wstring>(c.once.begin(), c.once.end()), once);
        EXPECT_EQ(rows.size(), numbersRead) << "each row's number is read once, not again for every row kept";
    }
}

// Allotment ids are numbers: rows without one (0) share it too.
TEST(BatchSends, EachAllotmentIdGoesOnceInRowOrder)
{
    const std::vector<int> ids = {0, 31, 0, 31, 30};
    // The inner brackets keep the commas of the list inside one macro argument.
    EXPECT_EQ((std::vector<int>{0, 31, 30}), OncePerKey(ids, [](int id) { return id; }));
}

// Both counters of the program's batches wait for exactly the requests
// whose send returned an id: the batch ends on the last of their replies,
// and a batch of which nothing went is not running at all.
template <class Counter>
void ExpectTheBatchWaitsForWhatWent(bool (*reply)(Counter&))
{
    // Runs the same table on either counter type. The caller passes the reply call as a function
    // because the two counters name that method differently.
    struct Case {
        const char* what;
        std::vector<int> ids;  // what each send returned
        int answered;
    };
    // An id of 0 means that the request did not go, so no reply to it is awaited. For 21, 0, 23
    // the batch waits for two: the first reply must not end it and the second must.
    const Case cases[] = {
        {"all went", {11, 12, 13}, 3},
        {"one did not go", {21, 0, 23}, 2},
        {"none went", {0, 0}, 0},
        {"nothing to send", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counter counter;
        std::vector<int> sent;
        // The send returns the item itself, so each entry of the table serves as both the item and
        // the id its send gives back. A 0 in the middle must not stop the items after it.
        const int answered = SendBatch(counter, c.ids, [&](int id) {
            sent.push_back(id);
            return id;
        });
        EXPECT_EQ(c.ids, sent) << "every item is sent, in order";
        EXPECT_EQ(c.answered, answered);
        EXPECT_EQ(c.answered, counter.Pending());
        EXPECT_EQ(c.answered > 0, counter.Running()) << "a batch of which nothing went holds nothing";
        // Gives all replies but the last. With three awaited this loop runs twice, and the third
        // reply comes below.
        for (int i = 1; i < c.answered; ++i)
            EXPECT_FALSE(reply(counter)) << "ended before reply " << i + 1 << " of " << c.answered;
        // When nothing went there is no reply to give. The counter must already be idle, or a
        // caller waiting for the end would wait for ever.
        if (c.answered > 0) {
            EXPECT_TRUE(reply(counter)) << "the last reply of what went ends the batch";
        }
        EXPECT_FALSE(counter.Running());
    }
}

TEST(BatchSends, TheCancelCounterWaitsForTheRequestsThatWent)
{
    // The plus turns the lambda, which captures nothing, into the plain function pointer that the
    // helper takes.
    ExpectTheBatchWaitsForWhatWent<CancelReplyCounter>(+[](CancelReplyCounter& counter) { return counter.OnReply(); });
}

TEST(BatchSends, TheAllotmentCounterWaitsForTheRequestsThatWent)
{
    // The allotment counter signals the end through the return value of ReplyArrived, as the
    // cancel counter does through OnReply.
    ExpectTheBatchWaitsForWhatWent<AllotmentBatch>(+[](AllotmentBatch& counter) { return counter.ReplyArrived(); });
}

}  // namespace
}  // namespace Views::Trade
