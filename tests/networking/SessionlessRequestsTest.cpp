// Requests while the client holds no session: every operation outside
// "/api/open/" is kept back and its sender told of a transfer failure
// through the result queue; the open operations go out as ever.

#include <gtest/gtest.h>

#include <memory>

#include "FakeTransport.h"
#include "OperationTable.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "networking/SessionPaths.h"

namespace Networking {
namespace {

using Testing::Delivery;
using Testing::FakeTransport;
using Testing::LogLines;
using Testing::OperationCase;
using Testing::OperationTable;
using Testing::Outcome;

// rfind with start position 0 can match only at the very beginning, which makes this a prefix
// test. It is case-sensitive and expects a bare path as the operation table holds it, not a full
// address.
bool IsOpen(const std::string& path)
{
    return path.rfind("/api/open/", 0) == 0;
}

// Each test starts with a client that has been given no tokens. The client owns the transport, so
// the raw pointer is good only while the client lives. The clock pin and the log are declared
// before the client and so are destroyed after it, which keeps the log writer usable until the
// client is gone.
class SessionlessRequests : public ::testing::Test {
protected:
    SessionlessRequests()
    {
        auto owned = std::make_unique<FakeTransport>();
        // The pointer must be taken before the move below, after which owned is null.
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter(log.Writer());
        client->SetSessionLostHandler([this] { ++sessionLost; });
    }

    pando::Utility::ScopedClockPin clock{123456789, 1700000000};
    LogLines log;
    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
    int sessionLost = 0;
};

TEST(SessionPaths, OnlyAddressesUnderTheOpenFolderGoWithoutASession)
{
    struct Case {
        const wchar_t* url;
        bool needsSession;
    };
    // The answer is false only when the path itself starts with the open folder and nothing in it
    // climbs out. Rows cover ".." written plainly, with one or both dots percent-encoded in either
    // letter case, with an encoded slash or backslash, and with real backslashes. Text after "?"
    // counts neither way: an encoded ".." there does no harm, and "/api/open/" there opens
    // nothing. A folder in front, other letter case, a missing path and an empty address all need
    // a session.
    const Case cases[] = {
        {L"http://127.0.0.1:8080/api/open/v1/user/login.html", false},
        {L"http://127.0.0.1:8080/api/open/v1/basic/clients.html?x=1", false},
        {L"/api/open/v1/basic/bank.html", false},  // no base address configured
        {L"http://127.0.0.1:8080/api/common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/shop/v1/mall/token.html", true},
        {L"http://127.0.0.1:8080/api/open/../common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/%2e%2e/common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/%2E%2e/common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/.%2E/common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/%2e./common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/%2e%2e%2fcommon/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/..%5ccommon/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/..\\common\\v1\\account\\cash.html", true},
        {L"http://127.0.0.1:8080/api/open\\..\\common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/v1\\..\\..\\common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/api/open/v1/user/login.html?next=%2e%2e", false},  // the query is no path
        {L"http://127.0.0.1:8080/x/api/open/v1/user/login.html", true},
        {L"http://127.0.0.1:8080/API/OPEN/v1/user/login.html", true},
        {L"http://127.0.0.1:8080", true},
        {L"http://host?/api/open/", true},
        {L"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.needsSession, NeedsSession(c.url)) << pando::Utility::WideToUtf8(c.url);
    }
}

// A base address may name a folder of the service's own ("tservers" of
// "http://host/exchange"): the open folder lies under it, and an address
// under the base is judged by what follows the base.
TEST(SessionPaths, UnderABaseAddressWithAFolderTheOpenFolderFollowsTheBase)
{
    struct Case {
        const wchar_t* url;
        bool needsSession;
    };
    const std::wstring base = L"http://127.0.0.1:8080/exchange";
    // The base must end at a folder boundary: "/exchangeX/..." shares its letters but lies outside
    // it, so it is judged by its own whole path, which does not start with the open folder.
    // "/api/open/..." on the same host is also outside the base, yet its own path does start
    // there, so it needs no session.
    const Case cases[] = {
        {L"http://127.0.0.1:8080/exchange/api/open/v1/user/login.html", false},
        {L"http://127.0.0.1:8080/exchange/api/open/v1/basic/clients.html?x=1", false},
        {L"http://127.0.0.1:8080/exchange/api/common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/exchange/api/open/../common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/exchange/api/open/%2e%2e/common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/exchange/api/open\\..\\common/v1/account/cash.html", true},
        {L"http://127.0.0.1:8080/exchange/x/api/open/v1/user/login.html", true},
        {L"http://127.0.0.1:8080/exchangeX/api/open/v1/user/login.html", true},
        {L"http://127.0.0.1:8080/exchange", true},
        {L"http://127.0.0.1:8080/api/open/v1/user/login.html", false},  // not under the base: its own path
        {L"https://pay.example.com/gateway.aspx", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.needsSession, NeedsSession(c.url, base)) << pando::Utility::WideToUtf8(c.url);
    }
    EXPECT_FALSE(NeedsSession(L"/api/open/v1/basic/bank.html", L""));  // no base address configured
    EXPECT_TRUE(NeedsSession(L"/api/common/v1/account/cash.html", L""));
}

// The whole table again under a base address with a folder: the open
// operations still go out without a session, the others are kept back.
TEST(SessionlessRequestsUnderAFolder, OnlyTheOpenOperationsGoOut)
{
    pando::Utility::ScopedClockPin clock{123456789, 1700000000};
    auto owned = std::make_unique<FakeTransport>();
    FakeTransport* transport = owned.get();
    RestApi client(L"http://127.0.0.1:8080/exchange", std::move(owned));
    LogLines log;
    client.SetLogWriter(log.Writer());
    client.SetSessionLostHandler([] {});
    int open = 0;
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        // The job count before the call is also the index the next job will get, so Finish(sent,
        // ...) below ends exactly the job this operation started.
        const size_t sent = transport->jobs.size();
        Outcome outcome;
        operation.call(client, outcome);
        if (IsOpen(operation.path)) {
            ++open;
            ASSERT_EQ(sent + 1, transport->jobs.size()) << "an open operation must still go out";
            transport->Finish(sent, "", 7);
        } else {
            EXPECT_EQ(sent, transport->jobs.size()) << "sent without a session";
        }
        // Results are delivered in every round because outcome lives only for one pass of the
        // loop, and a callback delivered later would write to an object that is gone.
        client.DispatchResults();
    }
    // Guards against a pass that proves nothing, such as an empty table or one in which no path
    // matches the prefix.
    EXPECT_GT(open, 5);
}

TEST_F(SessionlessRequests, EveryOperationOutsideTheOpenFolderIsKeptBackAndFailsThroughTheQueue)
{
    int kept = 0;
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        // Every round begins without a session, whatever the operation before it left in the
        // client.
        client->ClearSession();
        const size_t sent = transport->jobs.size();
        Outcome outcome;
        const int id = operation.call(*client, outcome);
        // Holds for open and kept-back operations alike: a callback may run only from
        // DispatchResults, so a sender is never re-entered from its own call.
        EXPECT_EQ(0, outcome.calls) << "called back during the operation";
        if (IsOpen(operation.path)) {
            ASSERT_EQ(sent + 1, transport->jobs.size()) << "an open operation must still go out";
            transport->Finish(sent, "", 7);
            client->DispatchResults();
            // Open operations end here, so the checks below and the kept count concern only the
            // requests held back.
            continue;
        }
        ++kept;
        EXPECT_EQ(sent, transport->jobs.size()) << "sent without a session";
        // The failure must already be waiting although the transport was given nothing, since no
        // reply will ever come to trigger it.
        EXPECT_TRUE(client->HasQueuedResults());
        client->DispatchResults();
        // A kept-back request must not leave its id behind in the pending table once its result is
        // delivered.
        EXPECT_EQ(0u, client->pendingRequests.count(id));
        // Operations marked kSuccessOnly stay silent on failure, so 0 calls are expected of them.
        // The others must be told exactly once.
        EXPECT_EQ(operation.delivery == Delivery::kSuccessOnly ? 0 : 1, outcome.calls);
        if (outcome.calls) {
            // Code 0 with this message is how a transfer failure reaches the sender, and the
            // summary must match what the table gives for an empty result.
            EXPECT_EQ(0, outcome.code);
            EXPECT_EQ(L"通讯错误！", outcome.message);
            EXPECT_EQ(operation.emptySummary, outcome.summary);
        }
        EXPECT_TRUE(log.Contains("no session, request not sent: http://127.0.0.1:8080" + operation.path));
    }
    EXPECT_GT(kept, 40);
    // Holding a request back is not reported as a lost session: the handler set in the fixture
    // must not have run for any operation in the table.
    EXPECT_EQ(0, sessionLost);
}

// Half a session (one token) is no session either.
TEST_F(SessionlessRequests, OneTokenAloneIsNoSession)
{
    // Only one of the two tokens is set. The request must still be held back, and its callback
    // must still run once, on dispatch.
    client->oauthToken = L"tok";
    int calls = 0;
    client->GetStocks([&](int, const std::wstring&, const std::vector<StockCollectionItem>&) { ++calls; });
    EXPECT_TRUE(transport->jobs.empty());
    client->DispatchResults();
    EXPECT_EQ(1, calls);
}

TEST_F(SessionlessRequests, FullAddressPostsFollowTheSameRule)
{
    int calls = 0;
    // Starts at -1 so that the 0 expected below can only have come from the callback.
    int lastCode = -1;
    const auto count = [&](int code, const std::wstring&, const Json::Value&) {
        ++calls;
        lastCode = code;
    };
    client->PostAsyncFullUrl(L"http://127.0.0.1:8080/api/common/v1/account/cash.html", nullptr, count);
    EXPECT_TRUE(transport->jobs.empty());
    EXPECT_EQ(0, calls);
    client->DispatchResults();
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, lastCode);

    client->PostAsyncFullUrl(L"http://127.0.0.1:8080/api/open/v1/basic/clients.html", nullptr, count);
    EXPECT_EQ(1u, transport->jobs.size());

    // With both tokens set, the address refused at the top of this test goes out, bringing the job
    // count from 1 to 2. The session made the difference, not the address.
    client->oauthToken = L"tok";
    client->refreshToken = L"ref";
    client->PostAsyncFullUrl(L"http://127.0.0.1:8080/api/common/v1/account/cash.html", nullptr, count);
    EXPECT_EQ(2u, transport->jobs.size());
}

// The line that tells of a request kept back carries nothing of its form.
TEST_F(SessionlessRequests, TheLogLineShowsNoFormAndNoSecret)
{
    // Both requests are held back and neither has a callback, so dispatching must also cope with a
    // failure that nobody listens for. The first carries an amount and a password in its form, the
    // second a token in its query.
    client->DoCash(1000, L"112233", nullptr);
    client->PostAsyncFullUrl(L"http://127.0.0.1:8080/api/common/v1/x.html?oauthToken=secret", nullptr, nullptr);
    client->DispatchResults();
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(std::string::npos, line.find("payPwd")) << line;
        EXPECT_EQ(std::string::npos, line.find("secret")) << line;
        EXPECT_EQ(std::string::npos, line.find("1000")) << line;
    }
    // Shows that the loop above had a line to look at. The address is logged up to "x.html", and
    // the check for "secret" shows that the query was left off.
    EXPECT_TRUE(log.Contains("no session, request not sent: http://127.0.0.1:8080/api/common/v1/x.html"));
}

} // namespace
} // namespace Networking
