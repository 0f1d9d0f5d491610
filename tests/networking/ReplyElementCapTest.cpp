// The bound on the values of a reply, for one operation of each reply
// module: a reply of exactly CappedReply::kValueCap values (array elements
// and object members, nested ones included) reaches its callback whole; one
// value more is dropped by the worker and read as "解析数据出错！", with a
// log line that says how many values came.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "FakeTransport.h"
#include "networking/CappedReply.h"
#include "networking/ReplyEnvelope.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"

namespace Networking {
namespace {

using Testing::FakeTransport;
using Testing::LogLines;

constexpr size_t kCap = CappedReply::kValueCap;

// What the callback received: its calls, code, message and how many
// records (nested ones included) it was given.
struct Received {
    int calls = 0;
    int code = -1;
    std::wstring message;
    size_t records = 0;

    void Record(int replyCode, const std::wstring& replyMessage, size_t replyRecords)
    {
        ++calls;
        code = replyCode;
        message = replyMessage;
        records = replyRecords;
    }
};

// Elements joined by "," into a JSON array; element(i) writes the i-th.
std::string Array(size_t count, const std::function<std::string(size_t)>& element)
{
    std::string text = "[";
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : ",") + element(i);
    return text + "]";
}

std::string Numbered(const char* member, const char* prefix, size_t i)
{
    return std::string("{\"") + member + "\":\"" + prefix + std::to_string(i) + "\"}";
}

// Today's orders (trading records): one list, two values a record.
std::string OrderList(size_t records)
{
    return R"({"list":)" + Array(records, [](size_t i) { return Numbered("entrustOrderNo", "WT", i); }) + "}";
}

// The server lists (session replies): two lists, half the records each,
// three values a record.
std::string ServerLists(size_t records)
{
    const size_t quotes = records / 2;
    return R"({"qservers":)" + Array(quotes, [](size_t i) {
               return R"({"name":"q)" + std::to_string(i) + R"(","address":"1.2.3.4:5"})";
           }) + R"(,"tservers":)" + Array(records - quotes, [](size_t i) {
               return R"({"name":"t)" + std::to_string(i) + R"(","url":"http://t"})";
           }) + "}";
}

// Listings open to pre-purchase (purchase replies): one list, two values a
// record.
std::string ListingList(size_t records)
{
    return R"({"list":)" + Array(records, [](size_t i) { return Numbered("collectionCode", "", 100000 + i); }) + "}";
}

constexpr size_t kFriends = 100;

// Friends (lookup replies): a hundred friends of three values each, the
// records given in their own friends' lists (two values each), the first
// friends taking one more when they do not share out evenly.
std::string FriendList(size_t records)
{
    return R"({"list":)" + Array(kFriends, [records](size_t i) {
               const size_t own = records / kFriends + (i < records % kFriends ? 1 : 0);
               return R"({"realName":"f)" + std::to_string(i) + R"(","twoLevellist":)"
                   + Array(own, [](size_t j) { return Numbered("realName", "s", j); }) + "}";
           }) + "}";
}

struct Case {
    const char* module;
    std::function<int(RestApi&, Received&)> call;
    std::function<std::string(size_t records)> data;
    // The values of the data: fixed ones, and so many more a record.
    size_t fixedValues;
    size_t recordValues;
    // The records its callback is given beside those asked for.
    size_t otherRecords;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases{
        {"session replies: the server lists",
         [](RestApi& client, Received& received) {
             return client.GetConfig([&received](int code, const std::wstring& message, const RestApi::TextMap& quotes,
                                                 const RestApi::TextMap& webs) {
                 received.Record(code, message, quotes.size() + webs.size());
             });
         },
         ServerLists, 2, 3, 0},
        {"trading records: today's orders",
         [](RestApi& client, Received& received) {
             return client.GetTodayOrder(0, [&received](int code, const std::wstring& message,
                                                        const std::vector<OrderItem>& orders) {
                 received.Record(code, message, orders.size());
             });
         },
         OrderList, 1, 2, 0},
        {"purchase replies: listings open to pre-purchase",
         [](RestApi& client, Received& received) {
             return client.GetCanPurchaseApplyList([&received](int code, const std::wstring& message,
                                                               const std::list<AvailablePurchaseItem>& listings) {
                 received.Record(code, message, listings.size());
             });
         },
         ListingList, 1, 2, 0},
        {"lookup replies: friends and their friends",
         [](RestApi& client, Received& received) {
             return client.GetMyFriends([&received](int code, const std::wstring& message,
                                                    const std::list<InviteeInfoItem>& friends) {
                 size_t records = friends.size();
                 for (const InviteeInfoItem& invitee : friends)
                     records += invitee.twoLevellist.size();
                 received.Record(code, message, records);
             });
         },
         FriendList, 1 + 3 * kFriends, 2, kFriends},
    };
    return cases;
}

// "resCode", "resMsg" and "resData".
constexpr size_t kEnvelopeValues = 3;

// A successful envelope of exactly that many values around the case's
// data: as many records as fit, members of the envelope for the rest.
struct Reply {
    std::string body;
    size_t records;
};

Reply ReplyOfValues(const Case& c, size_t values)
{
    const size_t left = values - kEnvelopeValues - c.fixedValues;
    const size_t records = left / c.recordValues;
    std::string padding;
    for (size_t i = 0; i < left % c.recordValues; ++i)
        padding += "\"pad" + std::to_string(i) + "\":0,";
    return {R"({"resCode":39321,"resMsg":"ok",)" + padding + R"("resData":)" + c.data(records) + "}", records};
}

class ReplyElementCap : public ::testing::Test {
protected:
    ReplyElementCap()
    {
        auto owned = std::make_unique<FakeTransport>();
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetSessionLostHandler([] {});
        client->oauthToken = L"tok";
        client->refreshToken = L"ref";
    }

    // Sends the case's request and answers it, as the worker would.
    Received Answer(const Case& c, const std::string& body)
    {
        Received received;
        c.call(*client, received);
        transport->Finish(transport->jobs.size() - 1, body);
        client->DispatchResults();
        return received;
    }

    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
};

TEST_F(ReplyElementCap, AReplyAtTheCapIsReadWholeOnePastItIsUnreadable)
{
    ASSERT_EQ(100000u, kCap);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.module);
        LogLines log;
        client->SetLogWriter(log.Writer());
        const Reply atCapReply = ReplyOfValues(c, kCap);
        ASSERT_EQ(kCap, CountValues(atCapReply.body)) << "the fixture";
        const Received atCap = Answer(c, atCapReply.body);
        EXPECT_EQ(1, atCap.calls);
        EXPECT_EQ(RESCODE_SUCCESS, atCap.code);
        EXPECT_EQ(L"ok", atCap.message);
        EXPECT_EQ(atCapReply.records + c.otherRecords, atCap.records);
        EXPECT_FALSE(log.Contains("reply dropped"));

        const Reply pastCapReply = ReplyOfValues(c, kCap + 1);
        const Received pastCap = Answer(c, pastCapReply.body);
        EXPECT_EQ(1, pastCap.calls);
        EXPECT_EQ(kClientFailureCode, pastCap.code);
        EXPECT_EQ(kParseErrorText, pastCap.message);
        EXPECT_EQ(0u, pastCap.records);
        EXPECT_TRUE(log.Contains("]RestApi::SendPostRequest: reply dropped: 100001 values, more than the 100000 "
                                 "a reply may hold"));
        EXPECT_FALSE(client->HasQueuedResults());
        client->SetLogWriter([](const std::string&) {});
    }
}

} // namespace
} // namespace Networking
