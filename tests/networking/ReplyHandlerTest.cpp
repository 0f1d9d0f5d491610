// What a reply handler does with each result: the session-lost check, the
// still-wanted test, the callback, for every kind of operation, code and
// wanted or cancelled sender.

#include <gtest/gtest.h>

#include <vector>

#include "FakeTransport.h"
#include "networking/ReplyEnvelope.h"
#include "networking/ReplyHandler.h"
#include "networking/SessionReplies.h"

namespace Networking {
namespace {

using Testing::FakeTransport;

// Checks the order and content of what a reply handler passes on, by calling handlers directly
// with a code, a message and parsed data instead of sending a request. The fixture enters an id in
// the client's pending requests and builds a handler for it. From then on the session-lost handler
// and the callback both write to one list of events, so a single comparison shows which of them
// ran and in what order. The callback's arguments go to a second list. A test that cancels a
// request, or changes the session, must do so between building the handler and calling it.
struct Delivered {
    int code;
    std::wstring message;
    std::wstring value;
};

// The reader handed to each handler made by Request. Its false return marks data as unreadable, as
// when "value" is an object or an array, or when the data themselves are no object.
bool ReadValue(const Json::Value& data, std::wstring& value)
{
    return ParseText(data, "value", value);
}

Json::Value Data(const std::string& text)
{
    Json::Value value;
    // A failed expectation does not stop the test, so a mistyped literal is reported here while
    // the test goes on with whatever was parsed.
    EXPECT_TRUE(ParseJsonText(text, value));
    return value;
}

class ReplyHandling : public ::testing::Test {
protected:
    ReplyHandling()
    {
        client.SetSessionLostHandler([this] { events.push_back(L"session lost"); });
    }

    // A request of an operation with the given kind of handler.
    ReplyHandler<std::wstring> Request(ReplyPolicy policy, int& id)
    {
        // The entry in pendingRequests is what makes the sender count as waiting; without it the
        // handler would drop the result. The id goes back to the test so that it can cancel this
        // request.
        id = ++client.requestSeq;
        client.pendingRequests[id] = true;
        return ReplyHandler<std::wstring>(
            client, id, policy, ReadValue, [this](int code, const std::wstring& message, const std::wstring& value) {
                events.push_back(L"callback");
                delivered.push_back({code, message, value});
            });
    }

    RestApi client{L"http://127.0.0.1:1", std::make_unique<FakeTransport>()};
    // Shared by the session-lost handler and the callback, so the position of an entry tells which
    // ran first. Loops clear it before each case.
    std::vector<std::wstring> events;
    std::vector<Delivered> delivered;
};

struct PolicyCase {
    const char* name;
    ReplyPolicy policy;
};

TEST_F(ReplyHandling, MatrixOfOperationKindsCodesAndWantedFlags)
{
    const PolicyCase policies[] = {
        {"plain", kPlainReply},
        {"session checked", kSessionCheckedReply},
        {"take first", kTakeFirstReply},
        {"funds", kFundsReply},
    };
    // Every code runs with every policy, wanted and cancelled: 4 policies, 9 codes and 2 flags
    // make 72 cases.
    const int codes[] = {RESCODE_SUCCESS, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0, 40001};
    const Json::Value data = Data(R"({"value":"v"})");

    for (const PolicyCase& kind : policies) {
        for (const int code : codes) {
            for (const bool wanted : {true, false}) {
                SCOPED_TRACE(std::string(kind.name) + " code " + std::to_string(code) + (wanted ? " wanted" : " cancelled"));
                events.clear();
                delivered.clear();
                int id = 0;
                const auto handler = Request(kind.policy, id);
                if (!wanted)
                    client.CancelRequest(id);

                handler(code, L"msg", data);

                const bool takeFirst = kind.policy.order == ReplyPolicy::Order::kTakeFirst;
                // Independent of wanted: a cancelled, session-checked request answered with 0x8001
                // still expects "session lost", and nothing after it.
                const bool sessionLost = kind.policy.checksSession && IsSessionLostCode(code);
                // A cancelled sender hears nothing. A waiting one hears every code, unless the
                // policy's order is kSuccessOnly: then 40001 leaves the callback out.
                const bool callsBack = wanted
                    && (kind.policy.order != ReplyPolicy::Order::kSuccessOnly || code == RESCODE_SUCCESS);
                // Filled in the order the handler must keep, so the comparison fails on a swapped
                // or repeated event as well as on a missing one.
                std::vector<std::wstring> expected;
                if (sessionLost)
                    expected.push_back(L"session lost");
                if (callsBack)
                    expected.push_back(L"callback");
                EXPECT_EQ(expected, events);
                if (callsBack) {
                    EXPECT_EQ(code, delivered[0].code);
                    EXPECT_EQ(L"msg", delivered[0].message);
                    // Data are read only on success, except by the take-first kind.
                    EXPECT_EQ(code == RESCODE_SUCCESS || takeFirst ? L"v" : L"", delivered[0].value);
                }
                // Every kind erases the entry, a failed funds request included.
                EXPECT_EQ(0u, client.pendingRequests.count(id));
                // With the entry gone, a later attempt to take the same id must report that nobody
                // waits.
                EXPECT_FALSE(client.TakePendingRequest(id));
            }
        }
    }
}

TEST_F(ReplyHandling, SessionLostHandlerRunsBeforeTheWantedTest)
{
    int id = 0;
    const auto handler = Request(kSessionCheckedReply, id);
    // Like the trade window's lock, which closes the dialogs that sent requests.
    client.SetSessionLostHandler([&] {
        events.push_back(L"session lost");
        client.CancelRequest(id);
    });
    handler(0x8001, L"taken over", Json::Value());
    // Had the wanted test come first, the request would still have counted as wanted and
    // "callback" would follow.
    EXPECT_EQ(std::vector<std::wstring>{L"session lost"}, events);
}

// A session-lost code of a request sent before a new login speaks of the
// session that login replaced: it raises no alarm over the session the
// client holds now, whether the query was cancelled by an account change or
// its sender still waits. Without a new login (the window locked meanwhile,
// or the sender merely gone) the loss is still reported.
TEST_F(ReplyHandling, ASessionLostCodeOfAReplacedSessionRaisesNoAlarm)
{
    struct Case {
        const char* name;
        const wchar_t* tokenAtSend;
        const wchar_t* tokenAtReply;
        bool cancelled;  // an account change cancels the previous account's queries
        bool alarm;
    };
    // The alarm is withheld just where the token at the reply is not empty and differs from the
    // one at sending. From "t-1" to "t-2" is silent, from "t-1" to an empty token is not. The
    // cancelled flag changes only whether the callback runs.
    const Case cases[] = {
        {"same session", L"t-1", L"t-1", false, true},
        {"same session, sender gone", L"t-1", L"t-1", true, true},
        {"no session either time", L"", L"", false, true},
        {"locked since", L"t-1", L"", false, true},
        {"sent without a session, logged in since, cancelled", L"", L"t-2", true, false},
        {"another login since, query cancelled", L"t-1", L"t-2", true, false},
        {"another login since, sender still waiting", L"t-1", L"t-2", false, false},
        {"locked since, query cancelled", L"t-1", L"", true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        events.clear();
        delivered.clear();
        // Must precede Request: the token held when the handler is built counts as the one the
        // request was sent with.
        client.oauthToken = row.tokenAtSend;
        int id = 0;
        const auto handler = Request(kSessionCheckedReply, id);
        client.oauthToken = row.tokenAtReply;
        if (row.cancelled)
            client.CancelRequest(id);

        handler(0x8001, L"not logged in", Json::Value());

        std::vector<std::wstring> expected;
        if (row.alarm)
            expected.push_back(L"session lost");
        if (!row.cancelled)
            expected.push_back(L"callback");
        EXPECT_EQ(expected, events);
        // A withheld alarm does not hide the code: the sender still waiting after another login
        // gets 0x8001 too.
        if (!row.cancelled) {
            EXPECT_EQ(0x8001, delivered.at(0).code);
        }
    }
}

TEST_F(ReplyHandling, UnsetSessionLostHandlerIsSkipped)
{
    client.SetSessionLostHandler(nullptr);
    int id = 0;
    const auto handler = Request(kSessionCheckedReply, id);
    handler(0x8000, L"taken over", Json::Value());
    EXPECT_EQ(std::vector<std::wstring>{L"callback"}, events);
    EXPECT_EQ(0x8000, delivered.at(0).code);
}

TEST_F(ReplyHandling, UnreadableSuccessBecomesParseErrorWithEmptyValues)
{
    for (const ReplyPolicy policy : {kPlainReply, kSessionCheckedReply, kTakeFirstReply, kFundsReply}) {
        // Three ways for ReadValue to fail: a value that is an object, data that are an array, and
        // data that are a bare string.
        for (const char* text : {R"({"value":{"nested":1}})", R"([1,2])", R"("text")"}) {
            delivered.clear();
            int id = 0;
            Request(policy, id)(RESCODE_SUCCESS, L"ok", Data(text));
            // An unreadable success counts as a failure, so a policy that calls back on success
            // alone stays silent.
            if (policy.order == ReplyPolicy::Order::kSuccessOnly) {
                EXPECT_TRUE(delivered.empty()) << text;
            } else {
                ASSERT_EQ(1u, delivered.size()) << text;
                // Both the success code and the server's "ok" are replaced, so the sender cannot
                // take the empty value for a real one.
                EXPECT_EQ(0, delivered[0].code);
                EXPECT_EQ(kParseErrorText, delivered[0].message);
                EXPECT_EQ(L"", delivered[0].value);
            }
        }
    }
}

TEST_F(ReplyHandling, UnreadableFailureKeepsTheServersCode)
{
    int id = 0;
    // The take-first policy reads data on a failure too, so the reader does fail here. Only a
    // success is turned into a parse error; 40001 and its message pass through.
    Request(kTakeFirstReply, id)(40001, L"refused", Data(R"({"value":[1]})"));
    ASSERT_EQ(1u, delivered.size());
    EXPECT_EQ(40001, delivered[0].code);
    EXPECT_EQ(L"refused", delivered[0].message);
    EXPECT_EQ(L"", delivered[0].value);
}

TEST_F(ReplyHandling, StoreRunsOnlyOnAReadableSuccessItsSenderStillWaitsFor)
{
    struct Case {
        const char* name;
        bool cancel;
        int code;
        const char* data;
        bool stores;
    };
    const Case cases[] = {
        {"wanted success", false, RESCODE_SUCCESS, R"({"value":"a"})", true},
        {"cancelled success", true, RESCODE_SUCCESS, R"({"value":"a"})", false},
        {"wanted failure", false, 40001, R"({"value":"a"})", false},
        {"wanted unreadable success", false, RESCODE_SUCCESS, R"({"value":["a"]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> stored;
        const int id = ++client.requestSeq;
        client.pendingRequests[id] = true;
        // The callback is null and the store function comes last, which shows that storing does
        // not depend on having a callback.
        ReplyHandler<std::wstring> handler(client, id, kPlainReply, ReadValue, nullptr,
                                           [&](RestApi&, const std::wstring& value) { stored.push_back(value); });
        if (c.cancel)
            client.CancelRequest(id);
        handler(c.code, L"", Data(c.data));
        EXPECT_EQ(c.stores ? std::vector<std::wstring>{L"a"} : std::vector<std::wstring>{}, stored);
        // A second result for the same id finds nobody waiting.
        handler(c.code, L"", Data(c.data));
        // Still one after two identical successes: the first result erased the entry, so the
        // second stores nothing.
        EXPECT_EQ(c.stores ? 1u : 0u, stored.size());
        EXPECT_TRUE(client.pendingRequests.empty());
    }
}

TEST_F(ReplyHandling, EmptyCallbackOnlyErasesTheEntry)
{
    const int id = ++client.requestSeq;
    client.pendingRequests[id] = true;
    // With neither a reader nor a callback, a success must still take its entry out of the map.
    ReplyHandler<NoValues>(client, id, kPlainReply, nullptr, nullptr)(RESCODE_SUCCESS, L"", Json::Value());
    EXPECT_TRUE(client.pendingRequests.empty());
}

TEST_F(ReplyHandling, SecondResultForTheSameIdIsDropped)
{
    int id = 0;
    const auto handler = Request(kPlainReply, id);
    handler(RESCODE_SUCCESS, L"", Json::Value());
    // Same handler, same arguments: only the entry erased by the first call makes this one
    // different.
    handler(RESCODE_SUCCESS, L"", Json::Value());
    EXPECT_EQ(1u, delivered.size());
}

} // namespace
} // namespace Networking
