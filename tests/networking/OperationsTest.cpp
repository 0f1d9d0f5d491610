// Every request-sending operation, through a transport the test drives:
// the path and form it posts, and how its reply handler treats a success,
// a lost session, another failure and a cancelled request.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "FakeTransport.h"
#include "OperationTable.h"
#include "foundation/Clock.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"

namespace Networking {
namespace {

using Testing::Delivery;
using Testing::FakeTransport;
using Testing::LogLines;
using Testing::OperationCase;
using Testing::OperationTable;
using Testing::Outcome;

// Must name the same address as the wide string given to the client below, since job URLs are
// compared with it.
constexpr const char* kBase = "http://127.0.0.1:8080";

// Puts data in as raw JSON, so it must be valid by itself; empty data leaves "resData" out
// altogether. A code of 40200 with data {} gives resCode 40200, resMsg "msg" and resData {}.
std::string Envelope(int code, const std::string& data)
{
    return "{\"resCode\":" + std::to_string(code) + ",\"resMsg\":\"msg\"" + (data.empty() ? "" : ",\"resData\":" + data)
        + "}";
}

// Nothing arrives by itself here: Finish hands a job its reply and DispatchResults then runs the
// callbacks, both on the test's thread. One client serves all operations of a test, so jobs pile
// up and the newest is the last.
class Operations : public ::testing::Test {
protected:
    Operations()
    {
        auto owned = std::make_unique<FakeTransport>();
        // Taken before the move, as the client owns the transport from then on; the pointer is
        // good only while the client lives.
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter(log.Writer());
        client->SetSessionLostHandler([this] { ++sessionLost; });
    }

    // Each step starts from the table's session.
    void RestoreSession()
    {
        client->oauthToken = Testing::kTableToken;
        client->refreshToken = Testing::kTableRefreshToken;
    }

    // Calls the operation and answers it with the body.
    Outcome Answer(const OperationCase& operation, const std::string& body, bool cancel = false)
    {
        // An earlier operation may have stored other tokens or lost the session, so each answer
        // starts by putting the table's back.
        RestoreSession();
        Outcome outcome;
        const int id = operation.call(*client, outcome);
        // Cancelled before the reply is given, so the transport still finishes the job and the
        // client has to drop a result that comes too late.
        if (cancel)
            client->CancelRequest(id);
        EXPECT_EQ(0, outcome.calls) << "called back during the operation";
        transport->Finish(transport->jobs.size() - 1, body);
        client->DispatchResults();
        // The entry must be gone after dispatch for cancelled requests too, or the loopback test's
        // waits for an empty set would not end.
        EXPECT_EQ(0u, client->pendingRequests.count(id)) << "pending entry left";
        return outcome;
    }

    // Declared first, so the clock is pinned before the client is built and until after it is
    // destroyed.
    pando::Utility::ScopedClockPin clock{123456789, 1700000000};
    LogLines log;
    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
    int sessionLost = 0;
};

TEST_F(Operations, TheTableHoldsEverySendingOperationOnce)
{
    std::set<std::string> names;
    int checked = 0;
    for (const OperationCase& operation : OperationTable()) {
        EXPECT_TRUE(names.insert(operation.name).second) << operation.name;
        checked += operation.checksSession ? 1 : 0;
    }
    // Both totals must be changed along with the table when an operation is added or removed, or
    // when its session check changes.
    EXPECT_EQ(66u, names.size());
    EXPECT_EQ(37, checked);
}

TEST_F(Operations, EachPostsItsFormToItsPath)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        RestoreSession();
        Outcome outcome;
        const int id = operation.call(*client, outcome);
        // Ids start at 1 and rise by one with each request, and every request makes one job, so
        // the third operation has id 3 when three jobs exist. No job is answered in this test.
        EXPECT_EQ(static_cast<int>(transport->jobs.size()), id);
        EXPECT_TRUE(client->pendingRequests.at(id));
        const RestApi::RequestJob& job = *transport->jobs.back();
        EXPECT_EQ(kBase + operation.path, job.url);
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto& [key, value] : operation.form)
            expected.emplace_back(key, Testing::ExpectedFormValue(value, client->oauthToken));
        EXPECT_EQ(expected, Testing::OwnPairs(job.body));
        // OwnPairs drops the common parameters, so the token is looked for in the raw body. The
        // closing "&" keeps a longer token that begins with "tok" from matching.
        EXPECT_NE(std::string::npos, job.body.find("&oauthToken=tok&"));
    }
}

TEST_F(Operations, SuccessDeliversTheTypedValues)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        const Outcome outcome = Answer(operation, Envelope(RESCODE_SUCCESS, operation.replyData));
        EXPECT_EQ(1, outcome.calls);
        EXPECT_EQ(RESCODE_SUCCESS, outcome.code);
        EXPECT_EQ(L"msg", outcome.message);
        EXPECT_EQ(operation.replySummary, outcome.summary);
    }
}

TEST_F(Operations, SessionLostCodesRunTheHandlerExactlyForTheCheckedOperations)
{
    for (const OperationCase& operation : OperationTable()) {
        for (const int code : {0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005}) {
            SCOPED_TRACE(std::string(operation.name) + " code " + std::to_string(code));
            sessionLost = 0;
            const Outcome outcome = Answer(operation, Envelope(code, ""));
            // The conditional applies to the whole && expression. A checked operation must run the
            // handler once for 0x8003 but not for 0x8004, which lies inside the range and is tried
            // as the exception; an unchecked one never runs it.
            EXPECT_EQ(operation.checksSession && code != 0x8004 ? 1 : 0, sessionLost);
            if (operation.delivery == Delivery::kSuccessOnly) {
                EXPECT_EQ(0, outcome.calls);
                continue;
            }
            // Losing the session does not replace the callback: it still gets the code, with no
            // values.
            EXPECT_EQ(1, outcome.calls);
            EXPECT_EQ(code, outcome.code);
            EXPECT_EQ(operation.emptySummary, outcome.summary);
        }
    }
}

TEST_F(Operations, FailureReadsItsDataOnlyForTakeFirstOperations)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        // The failure carries the full success data on purpose, so a handler that reads values it
        // should ignore shows up in the summary.
        const Outcome outcome = Answer(operation, Envelope(40200, operation.replyData));
        if (operation.delivery == Delivery::kSuccessOnly) {
            EXPECT_EQ(0, outcome.calls);
            continue;
        }
        EXPECT_EQ(1, outcome.calls);
        EXPECT_EQ(40200, outcome.code);
        const bool readsWhateverTheCode = operation.delivery == Delivery::kTakeFirst;
        EXPECT_EQ(readsWhateverTheCode ? operation.replySummary : operation.emptySummary, outcome.summary);
        EXPECT_EQ(Testing::kTableToken, client->oauthToken) << "a failure stores nothing";
    }
}

TEST_F(Operations, TransportFailureReachesTheCallbackWithEmptyValues)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        RestoreSession();
        Outcome outcome;
        operation.call(*client, outcome);
        // An empty body with a nonzero last argument stands for a transfer that failed, so there
        // is no envelope to read a code from and the client reports 0.
        transport->Finish(transport->jobs.size() - 1, "", 7);
        client->DispatchResults();
        EXPECT_EQ(operation.delivery == Delivery::kSuccessOnly ? 0 : 1, outcome.calls);
        if (outcome.calls) {
            EXPECT_EQ(0, outcome.code);
            EXPECT_EQ(L"通讯错误！", outcome.message);
            EXPECT_EQ(operation.emptySummary, outcome.summary);
        }
    }
}

TEST_F(Operations, CancelledRequestGetsNoCallbackAndStoresNothing)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        // Both flags are cleared for each operation, so that one set by a reply that should have
        // been dropped is noticed.
        client->needRisk = false;
        client->kanpeki = false;
        const Outcome outcome = Answer(operation, Envelope(RESCODE_SUCCESS, operation.replyData), true);
        EXPECT_EQ(0, outcome.calls);
        EXPECT_EQ(Testing::kTableToken, client->oauthToken);
        EXPECT_EQ(Testing::kTableRefreshToken, client->refreshToken);
        EXPECT_FALSE(client->needRisk);
        EXPECT_FALSE(client->kanpeki);
    }
}

TEST_F(Operations, SuccessThatDoesNotFitItsValuesIsAParseError)
{
    for (const OperationCase& operation : OperationTable()) {
        if (operation.replyData == "{}")
            continue;  // a command reads nothing
        SCOPED_TRACE(operation.name);
        // The envelope is valid and its code is success, so only reading the values fails. The
        // callback must then get code 0 in place of the success, and none of the values.
        const Outcome outcome = Answer(operation, Envelope(RESCODE_SUCCESS, "[1,2]"));
        if (operation.delivery == Delivery::kSuccessOnly) {
            EXPECT_EQ(0, outcome.calls);
            continue;
        }
        EXPECT_EQ(1, outcome.calls);
        EXPECT_EQ(0, outcome.code);
        EXPECT_EQ(L"解析数据出错！", outcome.message);
        EXPECT_EQ(operation.emptySummary, outcome.summary);
    }
}

TEST_F(Operations, AccountDataSetTheRiskFlagOnlyWhenTheyCarryIt)
{
    RestoreSession();
    // Starts as true so that a reply without the field would show if it were taken as false. The
    // null callback shows that the flag is stored even when nobody listens.
    client->needRisk = true;
    client->GetUserInfo(nullptr);
    transport->Finish(0, Envelope(RESCODE_SUCCESS, R"({"realName":"张三"})"));
    client->DispatchResults();
    EXPECT_TRUE(client->needRisk);

    client->GetUserInfo(nullptr);
    transport->Finish(1, Envelope(RESCODE_SUCCESS, R"({"needRisk":false})"));
    client->DispatchResults();
    EXPECT_FALSE(client->needRisk);
}

// An account change cancels A's queries; A's account data arriving after B's
// login must not put A's risk flag into B's session.
TEST_F(Operations, CancelledAccountQueryOfAWritesNothingAfterBsLogin)
{
    RestoreSession();
    int calls = 0;
    const int query = client->GetUserInfo([&](int, const std::wstring&, const AccountInfo&) { ++calls; });
    // The query is job 0 and the login job 1. The login is answered first, so A's late reply meets
    // B's session, and its needRisk of true would overwrite the false that B's login brought.
    client->CancelRequest(query);
    client->Login(L"13900139000", L"654321", nullptr);
    transport->Finish(1, Envelope(RESCODE_SUCCESS, R"({"tokenInfo":{"oauthToken":"tokB","refreshToken":"refB"},)"
                                                   R"("needRisk":false})"));
    client->DispatchResults();
    ASSERT_EQ(L"tokB", client->oauthToken);

    transport->Finish(0, Envelope(RESCODE_SUCCESS, R"({"realName":"张三","kanpeki":true,"needRisk":true})"));
    client->DispatchResults();
    EXPECT_EQ(0, calls);
    EXPECT_FALSE(client->needRisk);
    EXPECT_EQ(L"tokB", client->oauthToken);
    EXPECT_EQ(0, sessionLost);
}

TEST_F(Operations, TwoFundsRequestsInARowAreIndependent)
{
    RestoreSession();
    std::vector<double> available;
    const auto record = [&](int, const std::wstring&, double amount, double, double, double, double) {
        available.push_back(amount);
    };
    const int first = client->GetCash(record);
    const int second = client->GetCash(record);
    EXPECT_EQ(first + 1, second);
    // The second request is answered first. Results are dispatched in the order they finished, so
    // the amounts arrive as 2, then 1, and neither request replaces the other.
    transport->Finish(1, Envelope(RESCODE_SUCCESS, R"({"availableAmount":2})"));
    transport->Finish(0, Envelope(RESCODE_SUCCESS, R"({"availableAmount":1})"));
    client->DispatchResults();
    EXPECT_EQ((std::vector<double>{2, 1}), available);
}

} // namespace
} // namespace Networking
