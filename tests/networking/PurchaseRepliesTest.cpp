// The pre-purchase and allotment records, with the status texts the client
// derives itself.

#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "networking/PurchaseReplies.h"
#include "networking/ReplyEnvelope.h"
#include "networking/RestApi.h"
#include "foundation/TextConversion.h"

namespace Networking {
namespace {

// The parser tests below pass a JSON literal through this helper and hand the tree to one parser,
// then compare the records it fills in. Times are checked against seconds built by LocalSeconds,
// so the expected values follow the time zone of the machine. The helper returns a value, so it
// can only use a non-fatal EXPECT: bad JSON marks the test failed and prints the text, but the
// caller goes on.
Json::Value Data(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(ParseJsonText(text, value)) << text;
    return value;
}

// Local time without daylight saving, as the service's time texts are read.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm calendar{};
    // std::tm counts years from 1900 and months from 0, so 2024-05 is stored as 124 and 4.
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    // Zero tells mktime the time is standard time. With -1 the library would decide for itself,
    // and in a zone that has summer time in May the result would differ by an hour.
    calendar.tm_isdst = 0;
    return static_cast<int64_t>(std::mktime(&calendar));
}

TEST(PurchaseStatusText, TableAndValuesOutsideIt)
{
    // Only 1 to 6 have a text. 0, the neighbours 7 and -1 and both ends of int give an empty text,
    // so a status the table does not know must never be used as an unchecked index.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L""}, {1, L"已报"}, {2, L"中签"}, {3, L"扣款成功"}, {4, L"扣款失败"}, {5, L"未中签"}, {6, L"已撤"},
        {7, L""}, {-1, L""}, {INT_MAX, L""}, {INT_MIN, L""},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(text, PurchaseStatusText(status)) << status;
}

TEST(DateTimeText, ReadsLikeTheServersPatternAsLocalTime)
{
    const int64_t noon = LocalSeconds(2024, 5, 6, 12, 0, 0);
    // A text needs all six numbers with '-' and ':' between them, else the result is 0. Leading
    // zeros are optional, extra white space is skipped and whatever follows the seconds is
    // ignored. April has 30 days, so day 36 becomes May 6 and gives noon again. The last two rows
    // hold a year too large for int, and a year and month at its lowest value, where subtracting
    // 1900 or 1 would overflow; both must end as 0.
    const std::pair<const wchar_t*, int64_t> cases[] = {
        {L"2024-05-06 12:00:00", noon},
        {L"2024-5-6 12:0:0", noon},
        {L" 2024-05-06\t 12:00:00.000 tail", noon},
        {L"2024-05-06 12:00:01", noon + 1},
        {L"2024-04-36 12:00:00", noon},  // the conversion normalises the day
        {L"2024/05/06 12:00:00", 0},
        {L"2024-05-06", 0},
        {L"2024-05-06 12:00", 0},
        {L"", 0},
        {L"今天", 0},
        {L"99999999999-01-01 00:00:00", 0},
        {L"-2147483648--2147483648-1 00:00:00", 0},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(seconds, RestApi::ParseDateTimeText(text)) << pando::Utility::WideToUtf8(text);
}

TEST(AvailablePurchases, StatusTextFromTheTwoTimesAndNow)
{
    // The parser takes the current time as an argument, so a fixed noon makes the texts
    // independent of the clock.
    const int64_t now = LocalSeconds(2024, 5, 6, 12, 0, 0);
    struct Case {
        const char* start;
        const char* end;
        const wchar_t* text;
    };
    // Both ends belong to the open period: a start and end equal to now still read as open, while
    // a start one second later or an end one second earlier does not. An empty or unreadable time
    // counts as 0, which is long past, so a missing start never holds a listing back and a missing
    // end closes it.
    const Case cases[] = {
        {"2024-05-06 12:00:01", "2024-05-07 12:00:00", L"未开始"},
        {"2024-05-06 12:00:00", "2024-05-06 12:00:00", L"申购中"},
        {"2024-05-05 09:00:00", "2024-05-06 11:59:59", L"已结束"},
        {"", "", L"已结束"},
        {"", "2024-05-08 00:00:00", L"申购中"},
        {"soon", "later", L"已结束"},
    };
    for (const Case& c : cases) {
        std::list<AvailablePurchaseItem> listings;
        // Only the two times are sent, which also shows that a record without its other members is
        // still accepted.
        const std::string text = std::string(R"({"list":[{"purchaseStartTime":")") + c.start
            + R"(","purchaseEndTime":")" + c.end + R"("}]})";
        ASSERT_TRUE(ParseAvailablePurchases(Data(text), now, listings));
        // A fatal check, because front() on an empty list is undefined.
        ASSERT_EQ(1u, listings.size());
        EXPECT_EQ(c.text, listings.front().statusText) << c.start << " / " << c.end;
    }
}

TEST(AvailablePurchases, EveryFieldFromItsMember)
{
    std::list<AvailablePurchaseItem> listings;
    // Now lies between the two times of this listing, which is why the derived text checked last
    // is the open one.
    ASSERT_TRUE(ParseAvailablePurchases(Data(R"({"list":[{"collectionCode":"100101","collectionQuoteName":"粉彩瓷盘",
        "purchaseStartTime":"2024-05-05 09:00:00","purchaseEndTime":"2024-05-08 15:00:00","purchaseNumMax":1000,
        "purchaseNumMin":10,"purchasePrice":15,"purchaseType":1,"releaseSetId":3001,"purchaseFeeRatio":0.05}]})"),
                                        LocalSeconds(2024, 5, 6, 12, 0, 0), listings));
    const AvailablePurchaseItem& listing = listings.front();
    EXPECT_EQ(L"100101", listing.collectionCode);
    EXPECT_EQ(L"粉彩瓷盘", listing.collectionQuoteName);
    EXPECT_EQ(L"2024-05-05 09:00:00", listing.purchaseStartTime);
    EXPECT_EQ(L"2024-05-08 15:00:00", listing.purchaseEndTime);
    EXPECT_EQ(1000, listing.purchaseNumMax);
    EXPECT_EQ(10, listing.purchaseNumMin);
    EXPECT_DOUBLE_EQ(15, listing.purchasePrice);
    EXPECT_EQ(1, listing.purchaseType);
    EXPECT_EQ(3001, listing.releaseSetId);
    EXPECT_DOUBLE_EQ(0.05, listing.purchaseFeeRatio);
    EXPECT_EQ(L"申购中", listing.statusText);
}

TEST(AppliedPurchases, FrozenAmountKeepsItsCentsAndStatusGivesItsText)
{
    std::list<AppliedPurchaseItem> applications;
    // The last four records carry nothing but a status: two values inside the table's range and
    // two outside it. None of them may make the parse fail.
    ASSERT_TRUE(ParseAppliedPurchases(Data(R"({"list":[
        {"collectionCode":"100101","collectionName":"粉彩瓷盘","frozeAmount":1500.75,"purchaseId":7,
         "purchaseNo":"SG7","purchaseNum":100,"purchasePrice":15,"purchaseTime":"2024-05-06 10:00:00","status":6,
         "type":1},
        {"status":0},{"status":2},{"status":7},{"status":-3}]})"),
                                      applications));
    ASSERT_EQ(5u, applications.size());
    const AppliedPurchaseItem& first = applications.front();
    // A detour through an integer would give 1500 here.
    EXPECT_DOUBLE_EQ(1500.75, first.frozeAmount);
    EXPECT_EQ(7, first.purchaseId);
    EXPECT_EQ(L"SG7", first.purchaseNo);
    EXPECT_EQ(100, first.purchaseNum);
    EXPECT_DOUBLE_EQ(15, first.purchasePrice);
    EXPECT_EQ(L"2024-05-06 10:00:00", first.purchaseTime);
    EXPECT_EQ(1, first.type);
    std::vector<std::wstring> texts;
    for (const AppliedPurchaseItem& application : applications)
        texts.push_back(application.statusText);
    // The statuses 6, 0, 2, 7 and -3 in reply order, so this checks the order of the records as
    // well as their texts.
    EXPECT_EQ((std::vector<std::wstring>{L"已撤", L"", L"中签", L"", L""}), texts);
}

TEST(PurchaseResults, EveryFieldAndTheStatusText)
{
    std::list<PurchaseResultItem> results;
    // Status 99 is outside the table; its record is kept and just gets an empty text.
    ASSERT_TRUE(ParsePurchaseResults(Data(R"({"list":[{"collectionCode":"100006","collectionName":"笔筒",
        "purchaseId":101,"purchaseNo":"SG101","purchasePrice":60,"purchaseTime":"2024-04-16 10:00:00","status":3,
        "transactionAmount":3000,"transactionFee":1.5,"transactionNum":50,"type":1},{"status":99}]})"),
                                     results));
    ASSERT_EQ(2u, results.size());
    const PurchaseResultItem& result = results.front();
    EXPECT_EQ(101, result.purchaseId);
    EXPECT_DOUBLE_EQ(3000, result.transactionAmount);
    EXPECT_DOUBLE_EQ(1.5, result.transactionFee);
    EXPECT_EQ(50, result.transactionNum);
    EXPECT_EQ(L"扣款成功", result.statusText);
    EXPECT_EQ(L"", results.back().statusText);
}

TEST(AffirmList, StateTextComesFromTheReply)
{
    std::list<AffirmListItem> allotments;
    // Unlike the status texts above, affirmStr is copied from the reply and not worked out from
    // status or isaffirm. The second record leaves it out and gets an empty text.
    ASSERT_TRUE(ParseAffirmList(Data(R"({"list":[{"collectionCode":"100006","collectionName":"笔筒","id":1,
        "isaffirm":0,"rationAmount":1200,"rationFee":2.4,"rationNo":"PS1","rationNum":20,
        "rationOperateTime":"2024-05-05 10:00:00","rationPrice":60,"status":0,"affirmStr":"待确认"},{"id":2}]})"),
                                allotments));
    ASSERT_EQ(2u, allotments.size());
    const AffirmListItem& allotment = allotments.front();
    EXPECT_EQ(1, allotment.id);
    EXPECT_EQ(0, allotment.isaffirm);
    EXPECT_DOUBLE_EQ(1200, allotment.rationAmount);
    EXPECT_DOUBLE_EQ(2.4, allotment.rationFee);
    EXPECT_EQ(L"PS1", allotment.rationNo);
    EXPECT_EQ(20, allotment.rationNum);
    EXPECT_EQ(L"2024-05-05 10:00:00", allotment.rationOperateTime);
    EXPECT_DOUBLE_EQ(60, allotment.rationPrice);
    EXPECT_EQ(L"待确认", allotment.affirmStr);
    EXPECT_EQ(L"", allotments.back().affirmStr);
}

TEST(PurchaseReplies, WrongTypesFail)
{
    std::list<AppliedPurchaseItem> applications;
    // A number written as a string is refused, not converted, and one such member fails the whole
    // list.
    EXPECT_FALSE(ParseAppliedPurchases(Data(R"({"list":[{"frozeAmount":"1500.75"}]})"), applications));
    std::list<AvailablePurchaseItem> listings;
    // A missing time is accepted as empty, but one of the wrong type is an error. The 0 for now
    // plays no part, since the parse fails.
    EXPECT_FALSE(ParseAvailablePurchases(Data(R"({"list":[{"purchaseStartTime":{}}]})"), 0, listings));
}

} // namespace
} // namespace Networking
