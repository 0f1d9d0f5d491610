// Deliveries, friends, notices and the lookup lists, with the members that
// servers send in more than one form.

#include <gtest/gtest.h>

#include <climits>

#include "foundation/TextConversion.h"
#include "foundation/TimeText.h"
#include "networking/LookupReplies.h"
#include "networking/ReplyEnvelope.h"

namespace Networking {
namespace {

// A parse failure is recorded together with the text, but the helper still returns what it holds,
// so one bad literal does not stop the remaining cases of a table.
Json::Value Data(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(ParseJsonText(text, value)) << text;
    return value;
}

// The value of {"v": ...}.
Json::Value Member(const std::string& json)
{
    // The wrapping object lets a bare scalar such as 2 or null go through the same parser as a
    // whole reply, and hands it over as a member's value, the form in which the converters get it.
    return Data("{\"v\":" + json + "}")["v"];
}

// Expected dates go through the local time formatter instead of being written out, because the
// date of a given second depends on the time zone of the machine that runs the test.
std::wstring LocalDate(int64_t seconds)
{
    return pando::Utility::Utf8ToWide(pando::Utility::FormatLocalTime(seconds, "%Y.%m.%d"));
}

TEST(ExtractType, NumberOrTextOfDigitsReadLikeANumberStream)
{
    // Reading stops at the first character that does not fit: "2a" gives 2, and 2.9 loses its
    // fraction. Text without leading digits, null, true, arrays and objects all give 0, while
    // numbers too large for an int are held at its limits instead of wrapping.
    const std::pair<const char*, int> cases[] = {
        {"2", 2}, {"\"2\"", 2}, {"\"2a\"", 2}, {"\"  +3\"", 3}, {"\"-4\"", -4}, {"2.9", 2}, {"\"abc\"", 0},
        {"\"\"", 0}, {"null", 0}, {"true", 0}, {"[2]", 0}, {"{\"a\":2}", 0},
        {"\"99999999999\"", INT_MAX}, {"\"-99999999999\"", INT_MIN},
    };
    for (const auto& [json, type] : cases)
        EXPECT_EQ(type, ExtractTypeOf(Member(json))) << json;
}

TEST(MoneyCount, NumberOrTextOfANumberAndZeroForNegativesAndAnythingElse)
{
    // Trailing text is ignored, so "12.5元" gives 12.5, and an exponent counts, so "1e3" gives
    // 1000. Negatives, infinities, not-a-number and "1e999", which overflows a double, all come to
    // 0, so a caller gets a finite amount that is not negative.
    const std::pair<const char*, double> cases[] = {
        {"12.5", 12.5}, {"\"12.5\"", 12.5}, {"\" 7\"", 7}, {"\"-3.5\"", 0}, {"-2", 0}, {"\"1e3\"", 1000},
        {"\"12.5元\"", 12.5}, {"\"abc\"", 0}, {"\"\"", 0}, {"null", 0}, {"\"inf\"", 0}, {"\"nan\"", 0},
        {"\"1e999\"", 0}, {"{}", 0}, {"[1]", 0}, {"true", 0},
    };
    for (const auto& [json, money] : cases)
        EXPECT_DOUBLE_EQ(money, MoneyCountOf(Member(json))) << json;
}

TEST(RegisterTime, MillisecondsGiveTheLocalDateAndUnusableTimesNone)
{
    // The remainder below a second is dropped: 1700000000999 gives the date of second 1700000000.
    // Null counts as time 0 and so has a date, while negative numbers, text, even text of digits,
    // and times far out of range give an empty string.
    const std::pair<const char*, std::wstring> cases[] = {
        {"1700000000999", LocalDate(1700000000)},
        {"1700000000999.0", LocalDate(1700000000)},
        {"0", LocalDate(0)},
        {"null", LocalDate(0)},
        {"-1", L""},
        {"-1700000000000", L""},
        {"\"1700000000000\"", L""},
        {"\"abc\"", L""},
        {"true", L""},
        {"[1]", L""},
        {"18446744073709551615", L""},
        {"32535216000000", L""},
        {"1e300", L""},
    };
    for (const auto& [json, date] : cases)
        EXPECT_EQ(date, RegisterDateOf(Member(json))) << json;
    // A literal date pins the helper itself; the cases above compare against its output and would
    // not notice a wrong format.
    EXPECT_EQ(L"1970.01.01", LocalDate(12 * 3600));  // any time zone
}

TEST(FriendsReply, FriendsWithTheirOwnInviteesAndLenientMembers)
{
    std::list<InviteeInfoItem> friends;
    ASSERT_TRUE(ParseFriends(Data(R"({"list":[
        {"mobile":"13700137001","realName":"李四","registerTime":1700000000000,"moneyCount":"12500.50",
         "twoLevellist":[{"mobile":"13700137011","realName":"周七","registerTime":-5,"moneyCount":800},
                         {"realName":"吴八","moneyCount":"很多"}]},
        {"realName":"王五","registerTime":"昨天","moneyCount":{"x":1}}]})"),
                             friends));
    // This has to stop the test on failure, since front() and back() on an empty list are
    // undefined.
    ASSERT_EQ(2u, friends.size());
    const InviteeInfoItem& first = friends.front();
    EXPECT_EQ(L"13700137001", first.mobile);
    EXPECT_EQ(L"李四", first.realName);
    EXPECT_EQ(LocalDate(1700000000), first.registerTime);
    EXPECT_DOUBLE_EQ(12500.5, first.moneyCount);
    ASSERT_EQ(2u, first.twoLevellist.size());
    EXPECT_EQ(L"周七", first.twoLevellist.front().realName);
    EXPECT_EQ(L"13700137011", first.twoLevellist.front().mobile);
    // A negative time gives no date, yet the friend is kept.
    EXPECT_EQ(L"", first.twoLevellist.front().registerTime);
    EXPECT_DOUBLE_EQ(800, first.twoLevellist.front().moneyCount);
    // The second invitee has no registerTime at all, which reads like null and therefore gives the
    // date of time 0, not an empty string.
    EXPECT_EQ(LocalDate(0), first.twoLevellist.back().registerTime);
    EXPECT_DOUBLE_EQ(0, first.twoLevellist.back().moneyCount);
    const InviteeInfoItem& second = friends.back();
    // Text that is no time and an object in place of an amount cost only their own members; the
    // friend and the rest of the reply survive.
    EXPECT_EQ(L"", second.registerTime);
    EXPECT_DOUBLE_EQ(0, second.moneyCount);
    EXPECT_TRUE(second.twoLevellist.empty());
}

TEST(DeliveriesReply, EveryFieldFromItsMember)
{
    std::vector<DeliveryListItem> deliveries;
    // extractType comes as text here while id and status come as numbers. The values differ from
    // member to member, so two fields read from each other's members would show.
    ASSERT_TRUE(ParseDeliveries(Data(R"({"list":[{"applyDate":"2024-05-05","collectionCode":"100005",
        "collectionName":"紫砂壶","extractAddress":"提货点","extractDate":"2024-05-09","extractNo":"TH1",
        "extractType":"2","id":1,"mailConsignee":"张三","status":3,"statusStr":"已发货","logisticsCompany":"顺丰速运",
        "logisticsNo":"SF1","extractNumber":100,"outStockNumber":60}]})"),
                                deliveries));
    ASSERT_EQ(1u, deliveries.size());
    const DeliveryListItem& d = deliveries[0];
    EXPECT_EQ(L"2024-05-05", d.applyDate);
    EXPECT_EQ(L"100005", d.collectionCode);
    EXPECT_EQ(L"紫砂壶", d.collectionName);
    EXPECT_EQ(L"提货点", d.extractAddress);
    EXPECT_EQ(L"2024-05-09", d.extractDate);
    EXPECT_EQ(L"TH1", d.extractNo);
    EXPECT_EQ(2, d.extractType);
    EXPECT_EQ(1, d.id);
    EXPECT_EQ(L"张三", d.mailConsignee);
    EXPECT_EQ(3, d.status);
    EXPECT_EQ(L"已发货", d.statusStr);
    EXPECT_EQ(L"顺丰速运", d.logisticsCompany);
    EXPECT_EQ(L"SF1", d.logisticsNo);
    EXPECT_EQ(100, d.extractNumber);
    EXPECT_EQ(60, d.outStockNumber);
}

TEST(LookupMaps, BrokerKeysCityAndMediatorDuplicates)
{
    // The key joins number and name, so two brokers that share the number 008 both keep an entry.
    TextMap brokers;
    ASSERT_TRUE(ParseBrokers(Data(R"({"list":[{"brokerNumber":"010","brokerName":"B"},
        {"brokerNumber":"008","brokerName":"A"},{"brokerNumber":"008","brokerName":"A2"}]})"),
                             brokers));
    EXPECT_EQ((TextMap{{L"008 - A", L"008"}, {L"008 - A2", L"008"}, {L"010 - B", L"010"}}), brokers);

    // Cities are keyed by name alone, and the first code wins: 440199 is dropped for the repeated
    // name.
    TextMap cities;
    ASSERT_TRUE(ParseCities(Data(R"({"list":[{"cityName":"广州市","cityCode":"440100"},
        {"cityName":"广州市","cityCode":"440199"},{"cityName":"深圳市","cityCode":"440300"}]})"),
                            cities));
    EXPECT_EQ((TextMap{{L"广州市", L"440100"}, {L"深圳市", L"440300"}}), cities);

    // Mediators are keyed by name too, but here the last one wins, so M2 replaces M1.
    TextMap mediators;
    ASSERT_TRUE(ParseMediators(Data(R"({"list":[{"mediatorName":"李娜","mediatorNo":"M1"},
        {"mediatorName":"李娜","mediatorNo":"M2"}]})"),
                               mediators));
    EXPECT_EQ((TextMap{{L"李娜", L"M2"}}), mediators);
}

TEST(LookupLists, TextsInListOrderAndNotices)
{
    // The list keeps the order of the reply and is not sorted. An entry without the member still
    // takes its place as an empty text.
    TextList provinces;
    ASSERT_TRUE(ParseProvinces(Data(R"({"list":[{"province":"浙江省"},{"province":"北京市"},{}]})"), provinces));
    EXPECT_EQ((TextList{L"浙江省", L"北京市", L""}), provinces);
    TextList addresses;
    ASSERT_TRUE(ParseExtractAddresses(Data(R"({"list":[{"address":"提货点一"},{"address":"提货点二"}]})"), addresses));
    EXPECT_EQ((TextList{L"提货点一", L"提货点二"}), addresses);

    std::list<NoticeItem> notices;
    ASSERT_TRUE(ParseNotices(Data(R"({"list":[{"title":"休市公告","url":"http://n/1"}]})"), notices));
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(L"休市公告", notices.front().title);
    EXPECT_EQ(L"http://n/1", notices.front().url);
}

TEST(LookupReplies, WrongTypesFailButLenientMembersDoNot)
{
    TextMap brokers;
    // An array where text is expected fails the whole reply.
    EXPECT_FALSE(ParseBrokers(Data(R"({"list":[{"brokerNumber":["008"]}]})"), brokers));
    std::list<InviteeInfoItem> friends;
    EXPECT_FALSE(ParseFriends(Data(R"({"list":[{"twoLevellist":{"a":1}}]})"), friends));
    std::vector<DeliveryListItem> deliveries;
    // The same kind of mismatch is accepted for extractType, which falls back to 0, but not for id
    // below, where even the text "1" is refused.
    EXPECT_TRUE(ParseDeliveries(Data(R"({"list":[{"extractType":{"a":1}}]})"), deliveries));
    EXPECT_FALSE(ParseDeliveries(Data(R"({"list":[{"id":"1"}]})"), deliveries));
}

} // namespace
} // namespace Networking
