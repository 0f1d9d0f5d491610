// Every request-sending operation against the stand-in web service on
// 127.0.0.1, with the real workers: the stand-in receives the form of the
// table at the table's path, accepts its signature and answers it; the
// answer reaches the callback on the test's thread.

#include <gtest/gtest.h>

#include <memory>

#include "FakeTransport.h"
#include "OperationTable.h"
#include "StandinControl.h"
#include "UiThreadPump.h"
#include "foundation/TextConversion.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"

namespace Networking {
namespace {

using Testing::Delivery;
using Testing::LogLines;
using Testing::OperationCase;
using Testing::OperationTable;
using Testing::Outcome;
using Testing::StandinControl;
using Testing::UiThreadPump;

class OperationsLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp with client and pump still null; googletest then skips
        // the test body but still runs TearDown, which is why that checks the client first.
        ASSERT_TRUE(standin.Running()) << "run through tests/standin/run_with.py --webservice (ctest does so)";
        client = std::make_unique<RestApi>(standin.BaseUrl(), std::make_unique<CurlTransport>());
        client->SetLogWriter(log.Writer());
        client->SetSessionLostHandler([this] { ++sessionLost; });
        pump = std::make_unique<UiThreadPump>(*client);
    }

    void TearDown() override
    {
        // Lets requests still out finish before the members they report to are destroyed.
        if (client)
            pump->PumpUntil([&] { return client->pendingRequests.empty(); });
    }

    // A fresh stand-in and a session of its complete user.
    void StartSession()
    {
        // The reset has to come before the session is asked for, so that the token belongs to the
        // fresh state. The tokens are then written straight into the client rather than fetched
        // with Login, which would add a request to the list that a test expects to hold one entry.
        standin.Reset();
        const Json::Value tokens = standin.Session("13800138000");
        client->oauthToken = pando::Utility::Utf8ToWide(tokens["oauthToken"].asString());
        client->refreshToken = pando::Utility::Utf8ToWide(tokens["refreshToken"].asString());
    }

    // The form of the one request the stand-in received, without the
    // common parameters, in the order it was sent.
    std::vector<std::pair<std::string, std::string>> ReceivedForm(const Json::Value& request)
    {
        // Walks "keys" and not the members of "form": a JsonCpp object gives its members sorted by
        // name, so only the array can show the order in which the pairs were sent.
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const Json::Value& key : request["keys"]) {
            const std::string name = key.asString();
            // These six are the common parameters. A pair of an operation's own under one of these
            // names would be dropped here and the comparison with the table would fail.
            if (name != "appkey" && name != "mobileType" && name != "oauthToken" && name != "signa" && name != "ts"
                && name != "versionNumber")
                pairs.emplace_back(name, request["form"][name].asString());
        }
        return pairs;
    }

    StandinControl standin;
    LogLines log;
    std::unique_ptr<RestApi> client;
    std::unique_ptr<UiThreadPump> pump;
    int sessionLost = 0;
};

TEST_F(OperationsLoopback, EveryOperationIsReceivedAsSentAndAnswered)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        StartSession();
        // Copied before the call, because a successful login replaces the client's token. The
        // gateway digest expected below must be made with the token the request was sent with, not
        // with the one its reply brought.
        const std::wstring token = client->oauthToken;
        Outcome outcome;
        operation.call(*client, outcome);
        // An operation that calls back on success only must have a success as its standinCode, or
        // this wait runs out.
        ASSERT_TRUE(pump->PumpUntil([&] { return outcome.calls > 0; }));

        EXPECT_EQ(operation.standinCode, outcome.code) << pando::Utility::WideToUtf8(outcome.message);
        const Json::Value requests = standin.Requests();
        ASSERT_EQ(1u, requests.size());
        const Json::Value& request = requests[0];
        EXPECT_EQ(operation.path, request["path"].asString());
        EXPECT_TRUE(request["signatureValid"].asBool());
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto& [key, value] : operation.form)
            expected.emplace_back(key, Testing::ExpectedFormValue(value, token));
        // Comparing the vectors checks names, values, order and repeated keys at once.
        EXPECT_EQ(expected, ReceivedForm(request));
    }
    EXPECT_EQ(0, sessionLost);
}

// Without a session only the open operations reach the exchange; every
// other sender hears of a transfer failure from the result queue.
TEST_F(OperationsLoopback, WithoutASessionOnlyOpenOperationsReachTheExchange)
{
    standin.Reset();
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        // Cleared for each operation, since an open one that stores a session would otherwise let
        // the next sender go out.
        client->ClearSession();
        const Json::ArrayIndex before = standin.Requests().size();
        Outcome outcome;
        operation.call(*client, outcome);
        EXPECT_EQ(0, outcome.calls) << "called back during the operation";
        // Waits for the pending entry to go and not for a callback, because a success-only
        // operation stays silent on failure.
        ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));
        const Json::Value requests = standin.Requests();
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        const bool open = operation.path.rfind("/api/open/", 0) == 0;
        ASSERT_EQ(before + (open ? 1 : 0), requests.size());
        if (open) {
            EXPECT_EQ(operation.path, requests[before]["path"].asString());
            continue;
        }
        EXPECT_EQ(operation.delivery == Delivery::kSuccessOnly ? 0 : 1, outcome.calls);
        if (outcome.calls) {
            EXPECT_EQ(0, outcome.code);
            EXPECT_EQ(L"通讯错误！", outcome.message);
        }
    }
    EXPECT_EQ(0, sessionLost);
}

// A login of the account held holds what carries the session until its
// reply; its own sender is past that reply when called back with it: what
// the callback sends (the renewal dialog's code request, whose answer it
// waits for in its own modal loop) goes at once, with the session the client
// then holds, and its callback is told that session.
TEST_F(OperationsLoopback, ARequestSentFromTheCallbackOfTheLoginHoldingItGoesAtOnce)
{
    struct Case {
        const char* name;
        const wchar_t* password;
        int loginCode;
    };
    const Case cases[] = {
        {"the login renews the session", L"123456", RESCODE_SUCCESS},
        {"the login is refused: the session held goes on", L"654321", 40101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSession();
        standin.KeepOneSessionPerUser();
        // Holding the same name as the one passed to Login makes this a login of the account held,
        // which is what causes the holding checked after the call.
        client->loginUserName = L"13800138000";
        client->mobilePhone = L"13800138000";
        int loginCode = -1;
        // The starting values are the failing ones, so a callback that never ran cannot pass the
        // checks below.
        bool held = true;
        bool answeredInTheCallback = false;
        Outcome code;
        std::wstring sentWith;
        client->Login(L"13800138000", c.password,
                      [&](int answer, const std::wstring&, const std::wstring&, const std::wstring&, bool, bool) {
                          loginCode = answer;
                          // Read while the login's callback is still running: the hold must end
                          // before the callback is entered, not after it returns.
                          held = client->HoldsRequestsForLogins();
                          client->SendLoginModifyPwdSmsCode(1, [&](int result, const std::wstring& message) {
                              code = {1, result, message, L""};
                              sentWith = client->SessionOfTheReply();
                          });
                          // This pump runs inside the one below that delivered the login's reply.
                          // If the code request were held, it would wait for the login while the
                          // login's callback waited for it; the ten seconds turn that into a
                          // failed check instead of a hang.
                          answeredInTheCallback = pump->PumpUntil([&] { return code.calls > 0; }, std::chrono::seconds(10));
                      });
        EXPECT_TRUE(client->HoldsRequestsForLogins()) << "the login of the account held holds while it is out";
        ASSERT_TRUE(pump->PumpUntil([&] { return loginCode != -1 && client->pendingRequests.empty(); }));
        EXPECT_EQ(c.loginCode, loginCode);
        EXPECT_FALSE(held);
        EXPECT_TRUE(answeredInTheCallback) << "held by the login whose callback sent it";
        EXPECT_EQ(RESCODE_SUCCESS, code.code) << pando::Utility::WideToUtf8(code.message);
        // After the successful login this is the new token, after the refused one still the token
        // from StartSession.
        EXPECT_EQ(client->oauthToken, sentWith);
    }
    EXPECT_EQ(0, sessionLost);
}

TEST_F(OperationsLoopback, PlacedOrderIsListedTodayAndCanBeCancelled)
{
    StartSession();
    Outcome placed;
    client->Entrust(L"100004", 100, 45.0, 1, [&](int code, const std::wstring& message) {
        placed = {1, code, message, L""};
    });
    ASSERT_TRUE(pump->PumpUntil([&] { return placed.calls > 0; }));
    ASSERT_EQ(RESCODE_SUCCESS, placed.code);

    std::vector<OrderItem> orders;
    int listed = 0;
    client->GetCanCancelOrder(1, [&](int, const std::wstring&, const std::vector<OrderItem>& items) {
        orders = items;
        ++listed;
    });
    ASSERT_TRUE(pump->PumpUntil([&] { return listed > 0; }));
    ASSERT_FALSE(orders.empty());
    // A copy, not a reference: the second listing overwrites the vector, and the order's number is
    // still needed to find it there.
    const OrderItem order = orders.front();
    EXPECT_EQ(L"100004", order.collectionCode);
    EXPECT_FALSE(order.collectionName.empty());
    EXPECT_EQ(100, order.number);
    EXPECT_DOUBLE_EQ(45.0, order.price);
    EXPECT_EQ(1, order.orderType);
    EXPECT_EQ(2, order.status);
    // The order's value and the service fee.
    EXPECT_GT(order.frozeAmount, 4500.0);
    // 100 pieces at 45.0 make 4500, so the bounds demand a fee above 0 and below 45, which is one
    // percent of the value.
    EXPECT_LT(order.frozeAmount, 4545.0);

    Outcome cancelled;
    client->CancelOrder(order.entrustOrderNo, order.collectionCode, [&](int code, const std::wstring& message) {
        cancelled = {1, code, message, L""};
    });
    ASSERT_TRUE(pump->PumpUntil([&] { return cancelled.calls > 0; }));
    EXPECT_EQ(RESCODE_SUCCESS, cancelled.code);
    EXPECT_EQ(L"撤单成功", cancelled.message);

    client->GetTodayOrder(1, [&](int, const std::wstring&, const std::vector<OrderItem>& items) {
        orders = items;
        ++listed;
    });
    // The counter already stands at 1 from the first listing, so only a second callback ends this
    // wait.
    ASSERT_TRUE(pump->PumpUntil([&] { return listed > 1; }));
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(order.entrustOrderNo, orders.front().entrustOrderNo);
    // The cancelled order stays in today's list, with its status changed from 2 to 6.
    EXPECT_EQ(6, orders.front().status);
}

// The rule applies by path, so the request is really sent and the failure comes back as a normal
// reply with the rule's code and message. The summary holds the item count, so "0" shows that the
// callback ran with an empty list, where a callback that never ran would leave it "".
TEST_F(OperationsLoopback, StandinToldToFailAPathFailsIt)
{
    StartSession();
    Json::Value rule;
    rule["path"] = "/api/common/v1/account/stocks.html";
    rule["action"] = "failure";
    rule["code"] = 50001;
    rule["message"] = "系统繁忙";
    standin.Rule(rule);
    Outcome outcome;
    client->GetStocks([&](int code, const std::wstring& message, const std::vector<StockCollectionItem>& items) {
        outcome = {1, code, message, std::to_wstring(items.size())};
    });
    ASSERT_TRUE(pump->PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(50001, outcome.code);
    EXPECT_EQ(L"系统繁忙", outcome.message);
    EXPECT_EQ(L"0", outcome.summary);
}

} // namespace
} // namespace Networking
