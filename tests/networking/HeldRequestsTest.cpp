// Requests made while a login of the account held is out: the exchange may
// already have taken that login and ended the session held, so every request
// that carries the session waits for the login's reply and then goes with the
// session the client holds; nothing else waits.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FakeTransport.h"
#include "OperationTable.h"
#include "foundation/TextConversion.h"
#include "networking/FormEncoding.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "networking/SignedForm.h"

namespace Networking {
namespace {

using Testing::FakeTransport;
using Testing::LogLines;
using Testing::OperationCase;
using Testing::OperationTable;
using Testing::Outcome;

constexpr const wchar_t* kHeldUser = L"13800138000";
constexpr const wchar_t* kOtherUser = L"13900139000";
constexpr int kSessionLostCode = 0x8001;
constexpr const char* kStocksPath = "/api/common/v1/account/stocks.html";

std::string Envelope(int code, const std::string& data = "")
{
    return "{\"resCode\":" + std::to_string(code) + ",\"resMsg\":\"msg\"" + (data.empty() ? "" : ",\"resData\":" + data)
        + "}";
}

std::string LoginReplyData(const std::string& token)
{
    return R"({"tokenInfo":{"oauthToken":")" + token + R"(","refreshToken":"R2"},"updatePwdFlag":false})";
}

bool CarriesToken(const RestApi::RequestJob& job, const std::string& token)
{
    return job.body.find("&oauthToken=" + token + "&") != std::string::npos;
}

// Whether the body's "signa" signs the pairs before it (the pictures left
// out), as the exchange checks it.
bool SignatureFitsTheBody(const std::string& body)
{
    const size_t signa = body.rfind("&signa=");
    if (signa == std::string::npos)
        return false;
    std::wstring base;
    for (const auto& [key, value] : Testing::AllPairs(body.substr(0, signa))) {
        const std::wstring wideKey = pando::Utility::Utf8ToWide(key);
        if (!IsPictureKey(wideKey))
            base += wideKey + L"=" + pando::Utility::Utf8ToWide(value);
    }
    return pando::Utility::WideToUtf8(SignatureOf(base)) == body.substr(signa + 7);
}

// The operation's own pairs as they must go with the session of the token.
std::vector<std::pair<std::string, std::string>> FormFor(const OperationCase& operation, const std::wstring& token)
{
    std::vector<std::pair<std::string, std::string>> form;
    for (const auto& [key, value] : operation.form)
        form.emplace_back(key, Testing::ExpectedFormValue(value, token));
    return form;
}

// Whether the operation's request carries the session held: its address
// needs one, or its reply is checked for a lost one.
bool CarriesTheSession(const OperationCase& operation)
{
    return operation.checksSession || operation.path.rfind("/api/open/", 0) != 0;
}

class HeldRequests : public ::testing::Test {
protected:
    HeldRequests()
    {
        auto owned = std::make_unique<FakeTransport>();
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter(log.Writer());
        client->SetSessionLostHandler([this] { ++sessionLost; });
        client->loginUserName = kHeldUser;
        client->mobilePhone = kHeldUser;
        client->bussinessAccount = L"8000000001";
    }

    void HoldSession()
    {
        client->oauthToken = Testing::kTableToken;
        client->refreshToken = Testing::kTableRefreshToken;
    }

    // Finishes the job and delivers its result.
    void Answer(size_t job, const std::string& body)
    {
        transport->Finish(job, body);
        client->DispatchResults();
    }

    LogLines log;
    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
    int sessionLost = 0;
};

// Every operation while the held account's login (given up, as the login
// dialog closed with Esc leaves it) is out: those that carry the session go
// after its reply, in the order they were made, with the session it left;
// a lost session answered to one of them is the live session's and sounds
// the alarm.
TEST_F(HeldRequests, EveryRequestCarryingTheSessionGoesAfterTheLoginOfTheAccountHeldWithItsSession)
{
    HoldSession();
    const int login = client->Login(kHeldUser, L"123456", nullptr);
    client->CancelRequest(login);
    ASSERT_EQ(1u, transport->jobs.size());

    std::vector<const OperationCase*> held;
    int heldChecked = 0;
    std::vector<Outcome> outcomes(OperationTable().size());
    for (size_t i = 0; i < OperationTable().size(); ++i) {
        const OperationCase& operation = OperationTable()[i];
        if (operation.path == "/api/open/v1/user/login.html")
            continue;
        SCOPED_TRACE(operation.name);
        const size_t sent = transport->jobs.size();
        const int id = operation.call(*client, outcomes[i]);
        EXPECT_TRUE(client->IsWaitedFor(id));
        if (CarriesTheSession(operation)) {
            held.push_back(&operation);
            heldChecked += operation.checksSession ? 1 : 0;
        }
        EXPECT_EQ(CarriesTheSession(operation) ? sent : sent + 1, transport->jobs.size());
    }
    ASSERT_FALSE(held.empty());

    const size_t beforeRelease = transport->jobs.size();
    Answer(0, Envelope(RESCODE_SUCCESS, LoginReplyData("T2")));
    EXPECT_EQ(L"T2", client->oauthToken) << "the given-up login of the account held renewed the session";
    ASSERT_EQ(beforeRelease + held.size(), transport->jobs.size());
    // Everything derived from the session is the renewed session's: the
    // token, the signature over it and the gateway digest.
    for (size_t i = 0; i < held.size(); ++i) {
        const RestApi::RequestJob& job = *transport->jobs[beforeRelease + i];
        SCOPED_TRACE(held[i]->name);
        EXPECT_EQ("http://127.0.0.1:8080" + held[i]->path, job.url);
        EXPECT_TRUE(CarriesToken(job, "T2")) << job.logBody;
        EXPECT_TRUE(SignatureFitsTheBody(job.body)) << job.logBody;
        EXPECT_EQ(FormFor(*held[i], L"T2"), Testing::OwnPairs(job.body));
    }

    for (size_t job = beforeRelease; job < transport->jobs.size(); ++job)
        Answer(job, Envelope(kSessionLostCode));
    EXPECT_EQ(heldChecked, sessionLost) << "a lost session answered to a request that carried the live one";
}

// What holds nothing, and what becomes of the requests held when the login
// fails or their sender gives them up.
TEST_F(HeldRequests, OnlyALoginOfTheAccountHeldWithASessionHoldsAndAFailedOneLetsThemGoWithTheOldSession)
{
    struct Case {
        const char* name;
        const wchar_t* user;
        bool sessionHeld;
        bool holds;
    };
    const Case cases[] = {
        {"the account held by its mobile number", kHeldUser, true, true},
        {"the account held by its trading account", L"8000000001", true, true},
        {"another account", kOtherUser, true, false},
        {"no session held (start-up, locked)", kHeldUser, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->ClearSession();
        if (c.sessionHeld)
            HoldSession();
        transport->jobs.clear();
        const int login = client->Login(c.user, L"123456", nullptr);
        EXPECT_EQ(c.holds, client->HoldsRequestsForLogins());
        int cashCalls = 0;
        client->GetCash([&](int, const std::wstring&, double, double, double, double, double) { ++cashCalls; });
        int cancelledCalls = 0;
        const int cancelled = client->GetStocks(
            [&](int, const std::wstring&, const std::vector<StockCollectionItem>&) { ++cancelledCalls; });
        client->CancelRequest(cancelled);
        const size_t sentBeforeTheReply = transport->jobs.size();
        EXPECT_EQ(c.holds || !c.sessionHeld ? 1u : 3u, sentBeforeTheReply);

        // The login fails: the session held is still the live one.
        Answer(0, Envelope(0x1001));
        EXPECT_FALSE(client->HoldsRequestsForLogins());
        EXPECT_EQ(c.sessionHeld ? std::wstring(Testing::kTableToken) : std::wstring(), client->oauthToken);
        if (c.holds) {
            ASSERT_EQ(2u, transport->jobs.size()) << "the cancelled request is not sent";
            EXPECT_TRUE(CarriesToken(*transport->jobs[1], "tok"));
            EXPECT_EQ(0u, client->pendingRequests.count(cancelled));
        }
        for (size_t job = 1; job < transport->jobs.size(); ++job)
            Answer(job, Envelope(RESCODE_SUCCESS, R"({"availableAmount":1,"totalAmount":2,"exchangeAmount":3,"lockAmount":4})"));
        client->DispatchResults();
        EXPECT_EQ(c.sessionHeld ? 1 : 0, cashCalls) << "the funds reply comes (none without a session)";
        EXPECT_EQ(0, cancelledCalls);
        EXPECT_EQ(0, sessionLost);
        EXPECT_TRUE(client->pendingRequests.empty());
        EXPECT_FALSE(client->IsWaitedFor(login));
    }
}

// A request held for the given-up login of the account held, and a login of
// another account answered before it: the client now holds the other
// account's session, and the request made for the first account never goes
// under it; its sender hears it could not be sent, and no alarm sounds.
TEST_F(HeldRequests, ARequestHeldForTheAccountNeverGoesWithAnotherAccountsSessionStoredMeanwhile)
{
    HoldSession();
    const int givenUp = client->Login(kHeldUser, L"123456", nullptr);
    client->CancelRequest(givenUp);
    std::vector<int> orderCodes;
    client->Entrust(L"100001", 1, 10.0, 1, [&](int code, const std::wstring&) { orderCodes.push_back(code); });
    client->Login(kOtherUser, L"654321", nullptr);
    ASSERT_EQ(2u, transport->jobs.size()) << "the order waits; the other account's login goes";

    Answer(1, Envelope(RESCODE_SUCCESS, LoginReplyData("TB")));
    ASSERT_EQ(L"TB", client->oauthToken);
    Answer(0, Envelope(RESCODE_SUCCESS, LoginReplyData("T2")));
    EXPECT_EQ(L"TB", client->oauthToken) << "the given-up login stores nothing over a later login's session";
    client->DispatchResults();

    for (size_t job = 2; job < transport->jobs.size(); ++job)
        EXPECT_FALSE(CarriesToken(*transport->jobs[job], "TB")) << transport->jobs[job]->url;
    EXPECT_EQ(2u, transport->jobs.size());
    EXPECT_EQ(std::vector<int>{0}, orderCodes);
    EXPECT_EQ(0, sessionLost);
    EXPECT_TRUE(client->pendingRequests.empty());
}

// A payment page is signed with the session as a request is: while the
// held account's login is out it waits and opens with the session that
// login's reply left; made for an account no longer held, it never opens.
TEST_F(HeldRequests, APaymentPageWaitsForTheLoginOfTheAccountHeldAndOpensWithItsSession)
{
    std::vector<std::wstring> opened;
    RestApi::SetUrlOpener([&opened](const std::wstring& url) { opened.push_back(url); });
    struct Case {
        const char* name;
        bool anotherAccountMeanwhile;
        const wchar_t* tokenOpened;
    };
    const Case cases[] = {
        {"the login's reply renews the session", false, L"oauthToken=T2&"},
        {"another account's login stored its session first", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->ClearSession();
        client->loginUserName = kHeldUser;
        client->mobilePhone = kHeldUser;
        HoldSession();
        transport->jobs.clear();
        opened.clear();
        client->CancelRequest(client->Login(kHeldUser, L"123456", nullptr));
        client->OpenGatewayRecharge(L"https://pay.example.com/ips", 300, L"112233");
        EXPECT_TRUE(opened.empty()) << "opened with the session the login may already have ended";
        if (c.anotherAccountMeanwhile) {
            client->Login(kOtherUser, L"654321", nullptr);
            Answer(1, Envelope(RESCODE_SUCCESS, LoginReplyData("TB")));
        }
        Answer(0, Envelope(RESCODE_SUCCESS, LoginReplyData("T2")));
        if (c.tokenOpened == nullptr) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(1u, opened.size());
            EXPECT_NE(std::wstring::npos, opened[0].find(c.tokenOpened)) << opened[0];
        }
    }
    RestApi::SetUrlOpener(nullptr);
}

// A payment page held for the login of the account held is released with the
// requests: as soon as that login's reply has been stored, before its sender
// hears of it (whose callback may run a dialog for as long as the user likes),
// and without waiting for a login of another account that holds nothing.
TEST_F(HeldRequests, APaymentPageHeldForALoginOpensWithItsRequestsBeforeTheLoginsCallback)
{
    std::vector<std::wstring> opened;
    RestApi::SetUrlOpener([&opened](const std::wstring& url) { opened.push_back(url); });
    struct Case {
        const char* name;
        bool anotherAccountsLoginOut;
    };
    const Case cases[] = {
        {"the login of the account held alone", false},
        {"a login of another account still out", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->ClearSession();
        HoldSession();
        transport->jobs.clear();
        opened.clear();
        if (c.anotherAccountsLoginOut)
            client->CancelRequest(client->Login(kOtherUser, L"654321", nullptr));
        const size_t login = transport->jobs.size();
        std::vector<size_t> openedAtTheCallback;
        std::vector<size_t> sentAtTheCallback;
        client->Login(kHeldUser, L"123456",
                      [&](int, const std::wstring&, const std::wstring&, const std::wstring&, bool, bool) {
                          openedAtTheCallback.push_back(opened.size());
                          sentAtTheCallback.push_back(transport->jobs.size());
                      });
        client->GetCash(nullptr);
        client->OpenGatewayRecharge(L"https://pay.example.com/ips", 300, L"112233");
        ASSERT_TRUE(opened.empty()) << "opened with the session the login may already have ended";

        Answer(login, Envelope(RESCODE_SUCCESS, LoginReplyData("T2")));
        ASSERT_EQ(1u, sentAtTheCallback.size());
        EXPECT_EQ(login + 2, sentAtTheCallback[0]) << "the funds request went before the callback";
        EXPECT_EQ(std::vector<size_t>{1}, openedAtTheCallback) << "the page opened before the callback";
        ASSERT_EQ(1u, opened.size());
        EXPECT_NE(std::wstring::npos, opened[0].find(L"oauthToken=T2&")) << opened[0];
        const std::wstring digest = L"payPwd=" + Md5Hex(Md5Hex(L"112233") + L"T2") + L"&";
        EXPECT_NE(std::wstring::npos, opened[0].find(digest)) << opened[0];
        if (c.anotherAccountsLoginOut)
            Answer(0, Envelope(0x1001));
        EXPECT_EQ(1u, opened.size()) << "opened once";
    }
    RestApi::SetUrlOpener(nullptr);
}

// A request that went out before the held account's login and is answered
// "session lost" while that login is out: the exchange may have ended the
// session for that very login, so the alarm waits for its reply and sounds
// only when the login left the session as it was.
TEST_F(HeldRequests, ASessionLostBeforeTheLoginOfTheAccountHeldIsAnsweredSoundsOnlyIfTheLoginRenewedNothing)
{
    struct Case {
        const char* name;
        std::string loginReply;
        int alarms;
    };
    const Case cases[] = {
        {"the login renewed the session", Envelope(RESCODE_SUCCESS, LoginReplyData("T2")), 0},
        {"the login was refused", Envelope(0x1001), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->ClearSession();
        HoldSession();
        transport->jobs.clear();
        sessionLost = 0;
        client->GetCash(nullptr);
        client->CancelRequest(client->Login(kHeldUser, L"123456", nullptr));
        ASSERT_EQ(2u, transport->jobs.size());

        Answer(0, Envelope(kSessionLostCode));
        EXPECT_EQ(0, sessionLost) << "sounded while the login that may have ended the session is out";
        Answer(1, c.loginReply);
        EXPECT_EQ(c.alarms, sessionLost);
    }
}

// What a window's book of queries does with a session-lost answer, as the
// trade panels keep theirs: a query it tracks is owed; its sender hears
// nothing once the session it went with is replaced or the window locked;
// it is asked again once a live session of the same account is held.
class QueryBook {
public:
    explicit QueryBook(RestApi& client) : client_(client)
    {
        client_.SetSessionLostAnswerHandler([this](int id, const std::wstring& lost, bool alarmed) {
            if (tracked_.count(id) == 0)
                return;
            owed_.push_back(lost);
            const bool replaced = !client_.oauthToken.empty() && client_.oauthToken != lost;
            if (replaced || (alarmed && !client_.HoldsSession()))
                client_.CancelRequest(id);
        });
        // The account change that a waited login leads to asks the queries
        // again: one held meanwhile is withdrawn.
        client_.SetHeldAtAStoreHandler([this](int id) {
            if (tracked_.count(id) != 0)
                client_.CancelRequest(id);
        });
    }
    ~QueryBook()
    {
        client_.SetSessionLostAnswerHandler(nullptr);
        client_.SetHeldAtAStoreHandler(nullptr);
    }

    void Track(int id) { tracked_.insert(id); }
    // The account change after "登录其他账号": the queries out and the debts
    // are withdrawn, and the query is asked again with the new session.
    void ChangeAccount(const std::function<int()>& ask)
    {
        for (int id : tracked_)
            client_.CancelRequest(id);
        owed_.clear();
        Track(ask());
    }
    // The same-account unlock: what is owed is asked again with ask.
    void AskOwed(const std::function<int()>& ask)
    {
        if (!client_.HoldsSession() || client_.signedInAnotherAccount)
            return;
        const std::vector<std::wstring> owed = std::move(owed_);
        owed_.clear();
        for (const std::wstring& lost : owed) {
            if (lost != client_.oauthToken)
                Track(ask());
        }
    }
    size_t Owed() const { return owed_.size(); }

private:
    RestApi& client_;
    std::set<int> tracked_;
    std::vector<std::wstring> owed_;
};

// What a sender heard.
struct Heard {
    int calls = 0;
    int code = -1;
    std::wstring message;
    RestApi::ResultCallback Result()
    {
        return [this](int answer, const std::wstring& text) {
            ++calls;
            code = answer;
            message = text;
        };
    }
};

enum class Then {
    kAnotherAccountsLogin,
    kRegistration,
    kWaitedLoginOfTheSameAccount,
    kLock,
    kLockAndSameAccountUnlock,
    kLockAndAnotherAccountsUnlock,
};

// An address outside the web service's base, in a folder whose name would
// pass for the open one's.
constexpr const wchar_t* kPageOutsideTheBase = L"https://pay.example.com/api/open/v1/recharge/ips.html";

class HeldRequestsAtASessionChange : public HeldRequests, public ::testing::WithParamInterface<std::tuple<bool, Then>> {
protected:
    HeldRequestsAtASessionChange()
    {
        RestApi::SetUrlOpener([this](const std::wstring& url) { opened.push_back(url); });
    }
    ~HeldRequestsAtASessionChange() override { RestApi::SetUrlOpener(nullptr); }

    // The panel query, the action, the payment page, the legacy renewal
    // dialog's code request and the completion dialog's opening queries.
    struct Made {
        Heard query;
        Heard action;
        Heard sms;
        Heard userInfo;
        Heard banks;
        size_t sentBefore = 0;
        size_t openedBefore = 0;
    };
    void MakeEach(Made& made)
    {
        made.sentBefore = transport->jobs.size();
        made.openedBefore = opened.size();
        book.Track(AskTheQuery(made.query));
        client->Entrust(L"100001", 1, 10.0, 1, made.action.Result());
        client->OpenGatewayRecharge(kPageOutsideTheBase, 300, L"112233");
        client->SendLoginModifyPwdSmsCode(1, made.sms.Result());
        client->GetUserInfo([&heard = made.userInfo](int code, const std::wstring& message, const AccountInfo&) {
            heard.Result()(code, message);
        });
        client->GetBankList([&heard = made.banks](int code, const std::wstring& message, const std::vector<BankItem>&) {
            heard.Result()(code, message);
        });
    }
    int AskTheQuery(Heard& heard)
    {
        return client->GetStocks(
            [&heard](int code, const std::wstring& message, const std::vector<StockCollectionItem>&) {
                heard.Result()(code, message);
            });
    }
    // Each went at once with the session held now, the page opened with it.
    void ExpectEachWentWith(const Made& made, const std::string& token)
    {
        ASSERT_EQ(made.sentBefore + 5, transport->jobs.size()) << "all five requests went";
        for (size_t job = made.sentBefore; job < transport->jobs.size(); ++job)
            EXPECT_TRUE(CarriesToken(*transport->jobs[job], token)) << transport->jobs[job]->logBody;
        ASSERT_EQ(made.openedBefore + 1, opened.size()) << "the page opened";
        EXPECT_NE(std::wstring::npos, opened.back().find(L"oauthToken=" + pando::Utility::Utf8ToWide(token) + L"&"));
    }
    // Nothing went; the query is owed (its sender hears nothing), the
    // others are refused, the page not opened.
    void ExpectEachRefusedOrOwed(const Made& made, size_t sent)
    {
        client->DispatchResults();
        EXPECT_EQ(sent, transport->jobs.size()) << "nothing went";
        EXPECT_EQ(made.openedBefore, opened.size()) << "no page opened";
        EXPECT_EQ(0, made.query.calls) << "the query's sender hears nothing: it is owed or dropped";
        for (const Heard* refused : {&made.action, &made.sms, &made.userInfo, &made.banks}) {
            EXPECT_EQ(1, refused->calls);
            EXPECT_EQ(0, refused->code);
            EXPECT_EQ(L"通讯错误！", refused->message);
        }
    }

    // Made while locked: whatever needs the session is refused at once,
    // the open bank list goes without one; no page opens.
    void ExpectNothingWaitsWhileLocked(const Made& made)
    {
        client->DispatchResults();
        ASSERT_EQ(made.sentBefore + 1, transport->jobs.size());
        EXPECT_NE(std::string::npos, transport->jobs.back()->url.find("/api/open/v1/basic/bank.html"));
        EXPECT_EQ(made.openedBefore, opened.size()) << "no page opened";
        for (const Heard* refused : {&made.query, &made.action, &made.sms, &made.userInfo}) {
            EXPECT_EQ(1, refused->calls);
            EXPECT_EQ(L"通讯错误！", refused->message);
        }
    }

    // Logs in (or registers) and answers with the token.
    void SignIn(const wchar_t* user, const std::string& token, bool registration = false)
    {
        const size_t job = transport->jobs.size();
        if (registration)
            client->Register(user, L"123456", L"01", L"", L"1234", nullptr);
        else
            client->Login(user, L"123456", nullptr);
        ASSERT_EQ(job + 1, transport->jobs.size()) << "sent at once";
        Answer(job, registration
                        ? Envelope(RESCODE_SUCCESS, R"({"oauthToken":")" + token + R"(","refreshToken":"RR"})")
                        : Envelope(RESCODE_SUCCESS, LoginReplyData(token)));
        ASSERT_EQ(pando::Utility::Utf8ToWide(token), client->oauthToken);
    }

    size_t JobsTo(const char* path, size_t from) const
    {
        size_t count = 0;
        for (size_t job = from; job < transport->jobs.size(); ++job)
            count += transport->jobs[job]->url.find(path) != std::string::npos ? 1 : 0;
        return count;
    }

    QueryBook book{*client};
    std::vector<std::wstring> opened;
};

// A login of the account held out (given up, or still waited), then the
// session held changes: the login can no longer renew it and holds nothing.
// What it held gets what the change asks at once, what is made afterwards
// goes at once, what waited for it runs, and its own reply later stores
// nothing over the change, sounds no alarm and asks nothing again.
TEST_P(HeldRequestsAtASessionChange, ALoginThatCanNoLongerRenewTheSessionHeldHoldsNothing)
{
    const auto [givenUp, then] = GetParam();
    HoldSession();
    // Out before the login and answered "session lost" while it is out: the
    // alarm waits for the login.
    client->GetCash(nullptr);
    const int firstLogin = client->Login(kHeldUser, L"123456", nullptr);
    if (givenUp)
        client->CancelRequest(firstLogin);
    Answer(0, Envelope(kSessionLostCode));
    ASSERT_EQ(0, sessionLost);
    int waited = 0;
    client->AfterLoginsAnswered([&] { ++waited; });
    ASSERT_EQ(0, waited);
    Made held;
    MakeEach(held);
    ASSERT_EQ(2u, transport->jobs.size()) << "all held by the login out";
    EXPECT_EQ(held.openedBefore, opened.size());

    const bool locks = then == Then::kLock || then == Then::kLockAndSameAccountUnlock
        || then == Then::kLockAndAnotherAccountsUnlock;
    if (locks) {
        client->ClearSession();
        ExpectEachRefusedOrOwed(held, 2);
        EXPECT_EQ(1u, book.Owed()) << "the query is owed";
    }
    switch (then) {
    case Then::kAnotherAccountsLogin:
    case Then::kLockAndAnotherAccountsUnlock:
        ASSERT_NO_FATAL_FAILURE(SignIn(kOtherUser, "TB"));
        break;
    case Then::kRegistration:
        ASSERT_NO_FATAL_FAILURE(SignIn(L"13700137000", "TR", true));
        break;
    case Then::kWaitedLoginOfTheSameAccount:
    case Then::kLockAndSameAccountUnlock:
        ASSERT_NO_FATAL_FAILURE(SignIn(kHeldUser, "T3"));
        break;
    case Then::kLock:
        break;
    }
    const std::string token = pando::Utility::WideToUtf8(client->oauthToken);
    EXPECT_FALSE(client->HoldsRequestsForLogins());
    EXPECT_EQ(1, waited) << "nothing waits for a login that can renew nothing";
    if (then == Then::kWaitedLoginOfTheSameAccount) {
        client->DispatchResults();
        // The held ones go with the session that login left, in order,
        // before it, but the query: the login's sender carries out the
        // account change, which asks it again (as the dialog's does).
        ASSERT_EQ(3u + 4u, transport->jobs.size()) << "the four went, the query withdrawn";
        for (size_t job = 3; job < transport->jobs.size(); ++job) {
            EXPECT_TRUE(CarriesToken(*transport->jobs[job], token)) << transport->jobs[job]->logBody;
            EXPECT_EQ(std::string::npos, transport->jobs[job]->url.find(kStocksPath));
        }
        ASSERT_EQ(held.openedBefore + 1, opened.size()) << "the page opened";
        EXPECT_EQ(0, held.query.calls) << "the query's sender hears nothing";
        Heard again;
        book.ChangeAccount([&] { return AskTheQuery(again); });
        EXPECT_EQ(1u, JobsTo(kStocksPath, 3)) << "the query reached the exchange once after the login";
        EXPECT_TRUE(CarriesToken(*transport->jobs.back(), token));
    } else if (!locks) {
        ExpectEachRefusedOrOwed(held, 3);
    }
    if (then == Then::kLockAndSameAccountUnlock) {
        const size_t sent = transport->jobs.size();
        Heard again;
        book.AskOwed([&] { return AskTheQuery(again); });
        book.AskOwed([&] { return AskTheQuery(again); });
        ASSERT_EQ(sent + 1, transport->jobs.size()) << "the owed query is asked once at the unlock";
        EXPECT_TRUE(CarriesToken(*transport->jobs[sent], token));
    }

    // Made now: nothing waits.
    Made after;
    MakeEach(after);
    if (then == Then::kLock)
        ExpectNothingWaitsWhileLocked(after);
    else
        ExpectEachWentWith(after, token);

    // The first login's reply at last.
    const std::wstring session = client->oauthToken;
    const size_t sent = transport->jobs.size();
    const size_t pages = opened.size();
    Answer(1, Envelope(RESCODE_SUCCESS, LoginReplyData("T2")));
    if (givenUp) {
        EXPECT_EQ(session, client->oauthToken) << "the given-up login stored over the change";
    }
    EXPECT_EQ(sent, transport->jobs.size()) << "asked nothing again";
    EXPECT_EQ(pages, opened.size());
    EXPECT_EQ(0, sessionLost) << "no alarm over the change";
    EXPECT_EQ(1, waited);
    for (const Heard* heard : {&held.action, &held.sms, &held.userInfo, &held.banks})
        EXPECT_GE(1, heard->calls);
}

std::string SessionChangeName(const ::testing::TestParamInfo<std::tuple<bool, Then>>& info)
{
    static const char* const kThen[] = {"AnotherAccountsLogin", "Registration", "WaitedLoginOfTheSameAccount",
                                        "Lock", "LockAndSameAccountUnlock", "LockAndAnotherAccountsUnlock"};
    return std::string(std::get<0>(info.param) ? "GivenUp" : "Waited") + "_" +
           kThen[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldRequestsAtASessionChange,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(Then::kAnotherAccountsLogin, Then::kRegistration,
                                         Then::kWaitedLoginOfTheSameAccount, Then::kLock,
                                         Then::kLockAndSameAccountUnlock, Then::kLockAndAnotherAccountsUnlock)),
    SessionChangeName);

// A payment page signed without a token would carry a digest over an empty
// one: without a session it never opens, wherever its address lies, neither
// when asked for nor when released from a login.
TEST_F(HeldRequests, APaymentPageNeverOpensWithoutASessionWhereverItsAddressLies)
{
    std::vector<std::wstring> opened;
    RestApi::SetUrlOpener([&opened](const std::wstring& url) { opened.push_back(url); });
    const wchar_t* const addresses[] = {
        L"http://127.0.0.1:8080/api/common/v1/recharge/gopay/doRecharge.html",
        L"https://pay.example.com/ips",
        kPageOutsideTheBase,
    };
    for (const wchar_t* address : addresses) {
        SCOPED_TRACE(pando::Utility::WideToUtf8(address));
        client->ClearSession();
        client->OpenGatewayRecharge(address, 300, L"112233");
        EXPECT_TRUE(opened.empty()) << "opened at once";
        HoldSession();
        client->CancelRequest(client->Login(kHeldUser, L"123456", nullptr));
        client->OpenGatewayRecharge(address, 300, L"112233");
        client->ClearSession();
        EXPECT_TRUE(opened.empty()) << "opened at the lock";
        Answer(transport->jobs.size() - 1, Envelope(RESCODE_SUCCESS, LoginReplyData("T2")));
        EXPECT_TRUE(opened.empty()) << "opened at the login's reply";
    }
    RestApi::SetUrlOpener(nullptr);
}

} // namespace
} // namespace Networking
