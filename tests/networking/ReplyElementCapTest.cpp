// The bound on the array elements of a reply, for one operation of each
// reply module: a reply of exactly CappedReply::kElementCap elements,
// nested ones included, reaches its callback whole; one element more is
// dropped by the worker and read as "解析数据出错！", with a log line that
// says how many elements came.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "FakeTransport.h"
#include "networking/CappedReply.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"

namespace Networking {
namespace {

using Testing::FakeTransport;
using Testing::LogLines;

constexpr size_t kCap = CappedReply::kElementCap;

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

// Today's orders (trading records): one list.
std::string OrderList(size_t elements)
{
    return R"({"list":)" + Array(elements, [](size_t i) { return Numbered("entrustOrderNo", "WT", i); }) + "}";
}

// The server lists (session replies): two lists, half the elements each.
std::string ServerLists(size_t elements)
{
    const size_t quotes = elements / 2;
    return R"({"qservers":)" + Array(quotes, [](size_t i) {
               return R"({"name":"q)" + std::to_string(i) + R"(","address":"1.2.3.4:5"})";
           }) + R"(,"tservers":)" + Array(elements - quotes, [](size_t i) {
               return R"({"name":"t)" + std::to_string(i) + R"(","url":"http://t"})";
           }) + "}";
}

// Listings open to pre-purchase (purchase replies): one list.
std::string ListingList(size_t elements)
{
    return R"({"list":)" + Array(elements, [](size_t i) { return Numbered("collectionCode", "", 100000 + i); }) + "}";
}

// Friends (lookup replies): a hundred friends, the other elements in their
// own friends' lists, the first friends taking one more when they do not
// share out evenly.
std::string FriendList(size_t elements)
{
    constexpr size_t kFriends = 100;
    const size_t nested = elements - kFriends;
    return R"({"list":)" + Array(kFriends, [nested](size_t i) {
               const size_t own = nested / kFriends + (i < nested % kFriends ? 1 : 0);
               return R"({"realName":"f)" + std::to_string(i) + R"(","twoLevellist":)"
                   + Array(own, [](size_t j) { return Numbered("realName", "s", j); }) + "}";
           }) + "}";
}

struct Case {
    const char* module;
    std::function<int(RestApi&, Received&)> call;
    std::function<std::string(size_t elements)> data;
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
         ServerLists},
        {"trading records: today's orders",
         [](RestApi& client, Received& received) {
             return client.GetTodayOrder(0, [&received](int code, const std::wstring& message,
                                                        const std::vector<OrderItem>& orders) {
                 received.Record(code, message, orders.size());
             });
         },
         OrderList},
        {"purchase replies: listings open to pre-purchase",
         [](RestApi& client, Received& received) {
             return client.GetCanPurchaseApplyList([&received](int code, const std::wstring& message,
                                                               const std::list<AvailablePurchaseItem>& listings) {
                 received.Record(code, message, listings.size());
             });
         },
         ListingList},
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
         FriendList},
    };
    return cases;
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

    // Sends the case's request and answers it, as the worker would, with a
    // successful envelope around the case's data of that many elements.
    Received Answer(const Case& c, size_t elements)
    {
        Received received;
        c.call(*client, received);
        const std::string body = R"({"resCode":39321,"resMsg":"ok","resData":)" + c.data(elements) + "}";
        transport->Finish(transport->jobs.size() - 1, body);
        client->DispatchResults();
        return received;
    }

    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
};

TEST_F(ReplyElementCap, AReplyAtTheCapIsReadWholeOnePastItIsUnreadable)
{
    ASSERT_EQ(10000u, kCap);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.module);
        LogLines log;
        client->SetLogWriter(log.Writer());
        const Received atCap = Answer(c, kCap);
        EXPECT_EQ(1, atCap.calls);
        EXPECT_EQ(RESCODE_SUCCESS, atCap.code);
        EXPECT_EQ(L"ok", atCap.message);
        EXPECT_EQ(kCap, atCap.records);
        EXPECT_FALSE(log.Contains("reply dropped"));

        const Received pastCap = Answer(c, kCap + 1);
        EXPECT_EQ(1, pastCap.calls);
        EXPECT_EQ(kClientFailureCode, pastCap.code);
        EXPECT_EQ(kParseErrorText, pastCap.message);
        EXPECT_EQ(0u, pastCap.records);
        EXPECT_TRUE(log.Contains("]RestApi::SendPostRequest: reply dropped: 10001 list elements, more than the 10000 "
                                 "a reply may hold"));
        EXPECT_FALSE(client->HasQueuedResults());
        client->SetLogWriter([](const std::string&) {});
    }
}

} // namespace
} // namespace Networking
