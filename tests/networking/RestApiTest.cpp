// The client's requests and results with a transport that the test drives:
// numbering, the forms sent, the login and version replies, the result queue
// and the log lines of a finished transfer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>

#include "FakeTransport.h"
#include "foundation/Clock.h"
#include "foundation/Thread.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "tests/ProcessTempPath.h"

namespace Networking {
namespace {

using Testing::FakeTransport;
using Testing::LogLines;

// Job URLs are compared as narrow strings, so this repeats the wide base URL the fixture hands to
// the client; change the two together.
constexpr const char* kBase = "http://127.0.0.1:8080";

// Holds what a login callback received. The defaults matter: code -1 and calls 0 show that no
// callback ran, while a failure reported by the client arrives as code 0 with calls 1.
struct LoginResult {
    int code = -1;
    std::wstring message;
    std::wstring oauthToken;
    std::wstring refreshToken;
    bool updatePwdFlag = false;
    bool needRisk = false;
    int calls = 0;
};

// Gives each test a client on a pinned clock, whose transfers stay open until the test finishes
// them, so replies can come in whatever order the test needs. The members' order also sets their
// lifetimes: the client is declared last and so destroyed first, while the log its writer feeds
// and the clock still exist.
class RestApiTest : public ::testing::Test {
protected:
    RestApiTest()
    {
        auto owned = std::make_unique<FakeTransport>();
        // The plain pointer has to be taken before the move below hands ownership to the client;
        // from then on it is valid only as long as the client keeps the transport.
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter(log.Writer());
    }

    // The callback holds the result by reference, so the result must outlive the dispatch that
    // runs it.
    RestApi::LoginCallback Into(LoginResult& result)
    {
        return [&result](int code, const std::wstring& message, const std::wstring& token,
                         const std::wstring& refresh, bool updatePwd, bool risk) {
            // The whole struct is replaced, but calls + 1 is worked out before the assignment, so
            // the count carries over. A second callback would leave calls at 2 and fail a test
            // that expects 1.
            result = {code, message, token, refresh, updatePwd, risk, result.calls + 1};
        };
    }

    // The job is an index into the transport's jobs, not a request id: in a fresh fixture the
    // request with id 1 is job 0. Finish only queues the result; the callback runs inside
    // DispatchResults.
    void AnswerAndDispatch(size_t job, const std::string& body)
    {
        transport->Finish(job, body);
        client->DispatchResults();
    }

    // The first number is the ts value in the expected forms. With a moving clock neither ts nor
    // the bodies compared whole would be repeatable.
    pando::Utility::ScopedClockPin clock{123456789, 1700000000};
    LogLines log;
    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
};

// Logins and version requests draw from one counter, so an id names a request whatever its kind.
// Null callbacks are tracked as well: all three requests have an entry, and it starts as true.
TEST_F(RestApiTest, RequestIdsCountFromOneAcrossOperations)
{
    EXPECT_EQ(1, client->Login(L"a", L"b", nullptr));
    EXPECT_EQ(2, client->GetClientVersion(nullptr));
    EXPECT_EQ(3, client->Login(L"a", L"b", nullptr));
    EXPECT_EQ((std::map<int, bool>{{1, true}, {2, true}, {3, true}}), client->pendingRequests);
    // Nothing here registers the client explicitly; setting up the fixture's client is enough for
    // Instance() to return it.
    EXPECT_EQ(RestApi::Instance(), client.get());
}

// Comparing the body whole fixes the order too: the parameters go by name, from appkey to
// versionNumber, and the signature comes last, outside that order.
TEST_F(RestApiTest, LoginPostsTheSignedFormToItsPath)
{
    client->Login(L"13800138000", L"123456", nullptr);
    ASSERT_EQ(1u, transport->jobs.size());
    const RestApi::RequestJob& job = *transport->jobs[0];
    EXPECT_EQ(std::string(kBase) + "/api/open/v1/user/login.html", job.url);
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&pwd=E10ADC3949BA59ABBE56E057F20F883E"
              "&ts=123456789&userName=13800138000&versionNumber=1.0.5&signa=7C2B199E14A22D9B883094813C0F5487",
              job.body);
    // The job carries a second text for the log beside the body that is sent, and only that text
    // has the password masked.
    EXPECT_NE(std::string::npos, job.logBody.find("&pwd=******&"));
    EXPECT_EQ(client.get(), job.owner);
}

// With no token held the form has no oauthToken member at all, not an empty one, so the exact
// comparison also covers the signed-out case.
TEST_F(RestApiTest, VersionRequestCarriesOnlyTheCommonParameters)
{
    client->GetClientVersion(nullptr);
    const RestApi::RequestJob& job = *transport->jobs.at(0);
    EXPECT_EQ(std::string(kBase) + "/api/open/v1/basic/clients.html", job.url);
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&ts=123456789&versionNumber=1.0.5"
              "&signa=E4FD6496AD49F7EF3C022AC1EB21E3E4",
              job.body);
}

// Clearing the session drops both tokens and kanpeki but leaves the trading account and the risk
// flag. The sign-in tests further down depend on that: the next sign-in decides whether those
// fields still apply.
TEST_F(RestApiTest, HeldTokenIsSentUntilTheSessionIsCleared)
{
    client->oauthToken = L"tok123";
    client->refreshToken = L"ref";
    client->GetClientVersion(nullptr);
    EXPECT_NE(std::string::npos, transport->jobs.at(0)->body.find("&oauthToken=tok123&"));

    client->bussinessAccount = L"800";
    client->needRisk = true;
    client->kanpeki = true;
    client->ClearSession();
    EXPECT_EQ(L"", client->oauthToken);
    EXPECT_EQ(L"", client->refreshToken);
    EXPECT_FALSE(client->kanpeki);
    EXPECT_EQ(L"800", client->bussinessAccount);
    EXPECT_TRUE(client->needRisk);
    client->GetClientVersion(nullptr);
    // Job 1 is the request made after ClearSession. The search is for the bare name, so an empty
    // oauthToken parameter would fail here too.
    EXPECT_EQ(std::string::npos, transport->jobs.at(1)->body.find("oauthToken"));
}

// Follows one reply to both of its destinations: the callback's arguments and the client's own
// fields. The entry in pendingRequests goes away as part of the dispatch.
TEST_F(RestApiTest, SuccessfulLoginStoresTheSessionAndCallsBack)
{
    LoginResult result;
    client->Login(L"13800138000", L"123456", Into(result));
    EXPECT_EQ(0, result.calls);  // never during the operation

    AnswerAndDispatch(0, R"({"resCode":39321,"resMsg":"登录成功","resData":{"kanpeki":true,
        "tokenInfo":{"oauthToken":"tok-1","refreshToken":"ref-1"},"bussinessAccount":"8000000001",
        "mobilePhone":"13800138000","realName":"张三","updatePwdFlag":true,"needRisk":true}})");

    EXPECT_EQ(1, result.calls);
    EXPECT_EQ(RESCODE_SUCCESS, result.code);
    EXPECT_EQ(L"登录成功", result.message);
    EXPECT_EQ(L"tok-1", result.oauthToken);
    EXPECT_EQ(L"ref-1", result.refreshToken);
    EXPECT_TRUE(result.updatePwdFlag);
    EXPECT_TRUE(result.needRisk);
    EXPECT_EQ(L"tok-1", client->oauthToken);
    EXPECT_EQ(L"ref-1", client->refreshToken);
    EXPECT_TRUE(client->kanpeki);
    EXPECT_TRUE(client->needRisk);
    EXPECT_EQ(L"8000000001", client->bussinessAccount);
    EXPECT_EQ(L"13800138000", client->mobilePhone);
    EXPECT_EQ(L"张三", client->realName);
    EXPECT_TRUE(client->pendingRequests.empty());
}

// Members a reply leaves out are not reset to defaults on the client. Here the reply names no
// account and only realName and needRisk were set before, so both stay.
TEST_F(RestApiTest, SecondLoginKeepsAccountFieldsItDoesNotCarry)
{
    client->realName = L"张三";
    client->needRisk = true;
    LoginResult result;
    client->Login(L"u", L"p", Into(result));
    AnswerAndDispatch(0, R"({"resCode":39321,"resData":{"kanpeki":false,"tokenInfo":{"oauthToken":"t2","refreshToken":"r2"}}})");
    EXPECT_EQ(L"张三", client->realName);
    EXPECT_TRUE(client->needRisk);
    // The two views of the same absent member differ on purpose in this check: the client keeps
    // its true, the callback is told false.
    EXPECT_FALSE(result.needRisk);  // absent: passed on as false
    EXPECT_FALSE(client->kanpeki);
}

// A login its dialog gave up on (Esc, the close button) leaves the client as
// it was: the session it held, or none.
TEST_F(RestApiTest, CancelledLoginStoresNothingAndGetsNoCallback)
{
    // The held phone and trading account differ from those in the reply, 8000000001 against
    // 8000000002, so the login given up is one for another account. A given-up login for the
    // account held is treated differently: the tests below show it renewing the session.
    client->oauthToken = L"held";
    client->refreshToken = L"held-r";
    client->kanpeki = false;
    client->bussinessAccount = L"8000000001";
    client->mobilePhone = L"13800138000";
    client->realName = L"张三";
    client->needRisk = false;
    LoginResult result;
    const int id = client->Login(L"13900139000", L"p", Into(result));
    // Cancelling does not stop the transfer. The reply still arrives and is dispatched below, and
    // it is then that it must be dropped.
    client->CancelRequest(id);
    AnswerAndDispatch(0, R"({"resCode":39321,"resData":{"kanpeki":true,"tokenInfo":{"oauthToken":"t",)"
                         R"("refreshToken":"r"},"bussinessAccount":"8000000002","mobilePhone":"13900139000",)"
                         R"("realName":"李四","needRisk":true}})");
    EXPECT_EQ(0, result.calls);
    EXPECT_EQ(L"held", client->oauthToken);
    EXPECT_EQ(L"held-r", client->refreshToken);
    EXPECT_FALSE(client->kanpeki);
    EXPECT_EQ(L"8000000001", client->bussinessAccount);
    EXPECT_EQ(L"13800138000", client->mobilePhone);
    EXPECT_EQ(L"张三", client->realName);
    EXPECT_FALSE(client->needRisk);
    // Dispatching the cancelled reply has already taken the entry, so there is nothing left to
    // take and no entry stays behind.
    EXPECT_FALSE(client->TakePendingRequest(id));

    // The next request still speaks for the session held before.
    client->GetClientVersion(nullptr);
    EXPECT_NE(std::string::npos, transport->jobs.at(1)->body.find("&oauthToken=held&"));
}

// A request out across several given-up logins of the account held, each
// renewing the session, is answered for the session held: whether the
// logins went in turn (each over the last one's renewal) or together (over
// the same session). A login of another account ends that.
TEST_F(RestApiTest, ASessionRenewedByGivenUpLoginsInTurnStandsForEveryOneBefore)
{
    struct Case {
        const char* name;
        bool together;
        bool anotherAccountMeanwhile;
        bool ofTheSessionHeld;
    };
    const Case cases[] = {
        {"logins in turn", false, false, true},
        {"logins together", true, false, true},
        {"another account logged in meanwhile", false, true, false},
    };
    // Both the token and the trading account are filled in, because the account in the reply is
    // what sets the last case apart from the first two.
    const auto loginReply = [](const std::string& token, const std::string& account) {
        return R"({"resCode":39321,"resData":{"tokenInfo":{"oauthToken":")" + token + R"(","refreshToken":"r"},)"
               R"("bussinessAccount":")" + account + R"("}})";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One client serves all the cases. Emptying the job list makes the indexes start at 0
        // again, so the fixed job numbers below hold in each pass.
        transport->jobs.clear();
        client->pendingRequests.clear();
        client->loginUserName = L"13800138000";
        client->mobilePhone = L"13800138000";
        client->bussinessAccount = L"8000000001";
        client->oauthToken = L"A";
        bool judged = false;
        bool ofTheSessionHeld = false;
        // This is job 0, sent with token A and answered last. The question is put inside the
        // callback because it concerns the reply being dispatched at that moment.
        client->GetClientVersion([&](int, const std::wstring&, const std::wstring&, const std::wstring&,
                                     const std::wstring&) {
            judged = true;
            ofTheSessionHeld = client->ReplyIsOfTheSessionHeld();
        });
        client->CancelRequest(client->Login(L"13800138000", L"p", nullptr));
        // Sent together, job 2 leaves while A is still held. Sent in turn, it leaves only after
        // job 1's reply has put B in place.
        if (c.together)
            client->CancelRequest(client->Login(L"13800138000", L"p", nullptr));
        AnswerAndDispatch(1, loginReply("B", "8000000001"));
        if (!c.together)
            client->CancelRequest(client->Login(L"13800138000", L"p", nullptr));
        // C is stored either way. In turn the tokens go A, B, C, each login sent over the one
        // before; together, both logins went out over A, and C still replaces B.
        AnswerAndDispatch(2, loginReply("C", "8000000001"));
        ASSERT_EQ(L"C", client->oauthToken);
        if (c.anotherAccountMeanwhile) {
            // This login is not cancelled and its reply names 8000000002, so it replaces the
            // session with one that does not continue from A.
            client->Login(L"13900139000", L"p", nullptr);
            AnswerAndDispatch(3, loginReply("X", "8000000002"));
            ASSERT_EQ(L"X", client->oauthToken);
        }
        // The version reply comes after all the renewals. It counts as the held session's reply
        // when the token went from A to C, and not once X has replaced C.
        AnswerAndDispatch(0, R"({"resCode":0,"resMsg":"m"})");
        ASSERT_TRUE(judged);
        EXPECT_EQ(c.ofTheSessionHeld, ofTheSessionHeld);
    }
}

// A given-up login's reply is stored only over what the last renewal stored
// over the session it went out with: one that went out before that renewal's
// own login was taken first, and its session is over.
TEST_F(RestApiTest, AGivenUpLoginOverASessionRenewedTwiceSinceStoresNothing)
{
    client->loginUserName = L"13800138000";
    client->mobilePhone = L"13800138000";
    client->oauthToken = L"A";
    const auto reply = [](const std::string& token) {
        return R"({"resCode":39321,"resData":{"tokenInfo":{"oauthToken":")" + token + R"(","refreshToken":"r"}}})";
    };
    // Jobs 0 and 1 both go out over A. Job 0's reply stores B over A; job 2 then goes out over B
    // and its reply stores C over B. When job 1's reply comes, the last renewal replaced B, not
    // the A that job 1 was sent with, so "late" is dropped.
    client->CancelRequest(client->Login(L"13800138000", L"p", nullptr));
    client->CancelRequest(client->Login(L"13800138000", L"p", nullptr));
    AnswerAndDispatch(0, reply("B"));
    client->CancelRequest(client->Login(L"13800138000", L"p", nullptr));
    AnswerAndDispatch(2, reply("C"));
    AnswerAndDispatch(1, reply("late"));
    EXPECT_EQ(L"C", client->oauthToken);
}

// The account fields a reply that signs in leaves out keep naming the
// previous holder, and its risk flag, only while it is for that same account:
// a login or a registration, one rule.
class SignInAccountTest : public RestApiTest {
protected:
    // The two ways in differ in the reply's shape: a login has its tokens inside tokenInfo, a
    // registration has them directly in resData.
    enum class Via { kLogin, kRegistration };

    // The demo account logged in with its holder and the risk notice unread,
    // then the lock, before a sign-in with another or the same account.
    void LogInTheFirstHolder()
    {
        LoginResult result;
        client->Login(L"13800138000", L"123456", Into(result));
        // Jobs pile up from case to case, so the login just sent is the last one and not a fixed
        // index.
        AnswerAndDispatch(transport->jobs.size() - 1,
                          R"({"resCode":39321,"resData":{"tokenInfo":{"oauthToken":"tA","refreshToken":"rA"},)"
                          R"("bussinessAccount":"8000000001","mobilePhone":"13800138000","realName":"张三",)"
                          R"("needRisk":true}})");
        // This removes the tokens but not the holder's fields or the risk flag. What becomes of
        // those is then up to the sign-in under test.
        client->ClearSession();
    }

    // Signs in as the user; the reply carries its tokens and the members.
    void SignIn(Via via, const std::wstring& userName, const std::string& members)
    {
        if (via == Via::kLogin) {
            client->Login(userName, L"p", nullptr);
            // The members text is placed right after the tokenInfo object, so it must be empty or
            // begin with a comma. The registration branch does not use it.
            AnswerAndDispatch(transport->jobs.size() - 1,
                              R"({"resCode":39321,"resData":{"tokenInfo":{"oauthToken":"tB","refreshToken":"rB"})"
                                  + members + "}}");
        } else {
            client->Register(userName, L"p", L"008", L"", L"123456", nullptr);
            AnswerAndDispatch(transport->jobs.size() - 1,
                              R"({"resCode":39321,"resData":{"oauthToken":"tB","refreshToken":"rB"}})");
        }
    }
};

// Runs each sign-in after the same first holder. For another account, fields its reply lacks are
// emptied and the risk flag falls to false; for the same account they stay, and a flag the reply
// does carry wins in both cases.
TEST_F(SignInAccountTest, AnotherAccountClearsTheHolderFieldsAndRiskFlagItsReplyLacks)
{
    struct Case {
        const char* name;
        Via via;
        const wchar_t* userName;
        const char* members;  // of the second login's reply beside its tokens
        const wchar_t* business;
        const wchar_t* phone;
        const wchar_t* realName;
        bool needRisk;
    };
    // Being the same account does not hang on the user name alone: signing in as 8000000001
    // matches the trading account held from a login made with the phone number. In the "name only"
    // row the new name is stored while the phone and trading account are still emptied, so each
    // field is handled by itself.
    const Case cases[] = {
        {"another account, no fields", Via::kLogin, L"13900139000", "", L"", L"", L"", false},
        {"another account, name only", Via::kLogin, L"13900139000", R"(,"realName":"李四")", L"", L"", L"李四",
         false},
        {"another account, its own risk flag", Via::kLogin, L"13900139000", R"(,"needRisk":true)", L"", L"", L"",
         true},
        {"same user name", Via::kLogin, L"13800138000", "", L"8000000001", L"13800138000", L"张三", true},
        {"same account by its trading account", Via::kLogin, L"8000000001", "", L"8000000001", L"13800138000",
         L"张三", true},
        {"same account, the flag now off", Via::kLogin, L"13800138000", R"(,"needRisk":false)", L"8000000001",
         L"13800138000", L"张三", false},
        {"registration of another account", Via::kRegistration, L"13700137000", "", L"", L"", L"", false},
        {"registration under the same user name", Via::kRegistration, L"13800138000", "", L"8000000001",
         L"13800138000", L"张三", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left another account signed in. This login's reply carries all
        // the holder's fields and the flag, so each case starts from the same state.
        LogInTheFirstHolder();
        SignIn(c.via, c.userName, c.members);
        EXPECT_EQ(L"tB", client->oauthToken);
        EXPECT_EQ(c.business, client->bussinessAccount);
        EXPECT_EQ(c.phone, client->mobilePhone);
        EXPECT_EQ(c.realName, client->realName);
        EXPECT_EQ(c.needRisk, client->needRisk);
        // The name is kept as it was typed, also when it is a trading account and not the phone
        // number.
        EXPECT_EQ(c.userName, client->loginUserName);
        // The sign-in's verdict, which the trade window's unlock reads: the
        // holder's trading account goes exactly for another account.
        EXPECT_EQ(*c.business == L'\0', client->signedInAnotherAccount);
    }
}

// A registration made while another account's complete session is held
// signs in an account whose data are still to be given.
TEST_F(RestApiTest, ARegistrationNeverTakesThePreviousAccountsCompleteness)
{
    client->oauthToken = L"tA";
    client->refreshToken = L"rA";
    client->loginUserName = L"13800138000";
    // The registration reply has no kanpeki member. If an absent member merely left the field
    // alone, the new account would inherit this true.
    client->kanpeki = true;
    client->Register(L"13700137000", L"p", L"008", L"", L"123456", nullptr);
    AnswerAndDispatch(0, R"({"resCode":39321,"resData":{"oauthToken":"tB","refreshToken":"rB"}})");
    EXPECT_EQ(L"tB", client->oauthToken);
    EXPECT_FALSE(client->kanpeki);
}

// A refusal stores nothing, even though this reply carries a token: "x" is ignored, and the
// callback gets the tokens the client already held.
TEST_F(RestApiTest, RefusedLoginPassesTheHeldTokensAndFalseFlags)
{
    client->oauthToken = L"old";
    client->refreshToken = L"old-r";
    LoginResult result;
    client->Login(L"u", L"wrong", Into(result));
    AnswerAndDispatch(0, R"({"resCode":40101,"resMsg":"用户名或密码错误","resData":{"tokenInfo":{"oauthToken":"x"}}})");
    EXPECT_EQ(40101, result.code);
    EXPECT_EQ(L"用户名或密码错误", result.message);
    EXPECT_EQ(L"old", result.oauthToken);
    EXPECT_EQ(L"old-r", result.refreshToken);
    EXPECT_FALSE(result.updatePwdFlag);
    EXPECT_EQ(L"old", client->oauthToken);
}

// On a login this code is an ordinary refusal, passed to the callback with the server's message.
// The same code in reply to GetUserInfo does run the handler, as a later test relies on.
TEST_F(RestApiTest, SessionLostCodeOnLoginRunsNoHandler)
{
    int handlerRuns = 0;
    client->SetSessionLostHandler([&] { ++handlerRuns; });
    LoginResult result;
    client->Login(L"u", L"p", Into(result));
    AnswerAndDispatch(0, R"({"resCode":32768,"resMsg":"其他地方登录"})");
    EXPECT_EQ(0, handlerRuns);
    EXPECT_EQ(32768, result.code);
    EXPECT_EQ(L"其他地方登录", result.message);
}

TEST_F(RestApiTest, LoginReplyOfWrongTypesIsAParseErrorAndStoresNothing)
{
    LoginResult result;
    client->Login(L"u", L"p", Into(result));
    // The token and kanpeki are well formed and only realName is an array where text is expected.
    // Nothing may be stored before the whole reply has been read, or the client would end up with
    // half a login. The callback gets code 0, not the reply's 39321.
    AnswerAndDispatch(0, R"({"resCode":39321,"resData":{"kanpeki":true,"tokenInfo":{"oauthToken":"t"},"realName":["x"]}})");
    EXPECT_EQ(1, result.calls);
    EXPECT_EQ(0, result.code);
    EXPECT_EQ(kParseErrorText, result.message);
    EXPECT_EQ(L"", client->oauthToken);
    EXPECT_FALSE(client->kanpeki);
}

// The callback's order is minimum, latest, URL, while the reply lists them the other way round.
// Three distinct values make a mix-up visible.
TEST_F(RestApiTest, VersionReplyGivesMinimumLatestAndUrl)
{
    std::vector<std::wstring> values;
    client->GetClientVersion([&](int code, const std::wstring&, const std::wstring& minimum,
                                 const std::wstring& latest, const std::wstring& url) {
        values = {std::to_wstring(code), minimum, latest, url};
    });
    AnswerAndDispatch(0, R"({"resCode":39321,"resData":{"windows":{"downloadUrl":"http://h/s.exe","latestVersion":"2.0.6","minVersion":"2.0.1"}}})");
    EXPECT_EQ((std::vector<std::wstring>{L"39321", L"2.0.1", L"2.0.6", L"http://h/s.exe"}), values);
}

// Checks what the callback gets and, line by line, what is logged. Failures the client finds
// itself arrive as code 0 with a fixed text; a readable reply passes on the server's own code and
// message, such as 500 and "busy".
TEST_F(RestApiTest, TransferOutcomesAndTheirLogLines)
{
    struct Case {
        const char* name;
        int transferCode;
        std::string body;
        int code;
        std::wstring message;
        std::vector<std::string> logLines;
    };
    const std::string request = std::string(kBase) + "/api/open/v1/basic/clients.html?appkey=8FB3D7A745FFD2E04AEF778A77AA9B35"
        "&mobileType=windows&ts=123456789&versionNumber=1.0.5&signa=******";
    // The lines expected here name thread 4242. The worker test below calls SendPostRequest on its
    // own thread and expects that thread's real id instead.
    const std::string prefix = "[TID=4242]RestApi::SendPostRequest: ";
    // In the "reply refused part way" row only the size of the dropped text is logged, never its
    // content. The 42 bytes are 17 up to the first comma, 9 for the resMsg name with its colon, 10
    // for the quote, realName and the space, and 6 for two characters of three UTF-8 bytes each.
    const Case cases[] = {
        {"refused connection", 7, "", 0, L"通讯错误！",
         {prefix + "curl returned: 7", prefix + "request " + request + " failed: code = 7"}},
        {"not JSON", 0, "<html>busy</html>", 0, L"解析数据出错！",
         {prefix + "curl returned: 0", prefix + "request " + request + " returned:\r\n <html>busy</html>",
          prefix + "parse json failed!"}},
        {"empty body", 0, "", 0, L"解析数据出错！",
         {prefix + "curl returned: 0", prefix + "request " + request + " returned:\r\n ", prefix + "parse json failed!"}},
        {"reply refused part way", 23, R"({"resCode":39321,"resMsg":"realName 张三)", 0, L"通讯错误！",
         {prefix + "curl returned: 23", prefix + "request " + request + " failed: code = 23",
          prefix + "dropped the 42 bytes of the reply received"}},
        {"envelope", 0, R"({"resCode":500,"resMsg":"busy"})", 500, L"busy",
         {prefix + "curl returned: 0", prefix + "request " + request + " returned:\r\n {\"resCode\":500,\"resMsg\":\"busy\"}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case allows the exact comparison at the end, which would also catch
        // an extra line or a changed order.
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        int code = -1;
        std::wstring message;
        client->GetClientVersion([&](int resultCode, const std::wstring& resultMessage, const std::wstring&,
                                     const std::wstring&, const std::wstring&) {
            code = resultCode;
            message = resultMessage;
        });
        transport->Finish(transport->jobs.size() - 1, c.body, c.transferCode);
        client->DispatchResults();
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.message, message);
        EXPECT_EQ(c.logLines, lines.Lines());
    }
}

// Calls the worker's functions directly on the test's thread, in place of the transport's Finish.
// However the work ends, one result must be queued: with none, the caller would wait forever and
// its pending entry would stay.
TEST_F(RestApiTest, WorkerEndsEveryJobInExactlyOneResult)
{
    using Work = std::function<void(RestApi&, const RestApi::RequestJob&)>;
    struct Case {
        const char* name;
        Work work;
        const char* failingLogLine;  // the log throws on lines holding this text
        int code;
        std::wstring message;
        std::string logged;  // a line holding this text was written
    };
    const RestApi::Transfer answer = [](std::string& reply) {
        reply = R"({"resCode":39321,"resMsg":"ok"})";
        return 0;
    };
    const Work transfer = [answer](RestApi& c, const RestApi::RequestJob& job) { c.SendPostRequest(job, answer); };
    const Work throwing = [](RestApi& c, const RestApi::RequestJob& job) {
        c.SendPostRequest(job, [](std::string&) -> int { throw std::bad_alloc(); });
    };
    // An int is not a std::exception, so a handler for standard exceptions alone would let it out
    // of the worker.
    const Work throwingNonStandard = [](RestApi& c, const RestApi::RequestJob& job) {
        c.SendPostRequest(job, [](std::string&) -> int { throw 1; });
    };
    // The path for a job that never got a thread. Its log line carries the PostAsync name and no
    // thread id.
    const Work unstarted = [](RestApi& c, const RestApi::RequestJob& job) {
        c.FailRequest(job, "no worker thread could be started");
    };
    const std::string url = std::string(kBase) + "/api/open/v1/basic/clients.html";
    const std::string worker = "[TID=" + std::to_string(pando::Threading::CurrentThreadId())
        + "]RestApi::SendPostRequest: ";
    // The logged code shows how far the work came. Whatever is thrown before the transfer has
    // returned is logged as 27; if the log fails while the reply is read, the transfer has already
    // returned, so 0 is logged, yet the callback still gets a failure. In the last row the only
    // line expected is the one that throws, so no text is required.
    const Case cases[] = {
        {"reply arrived", transfer, nullptr, RESCODE_SUCCESS, L"ok", worker + "curl request: " + url + "?appkey="},
        {"transfer out of memory", throwing, nullptr, 0, L"通讯错误！", worker + "curl returned: 27"},
        {"transfer threw something else", throwingNonStandard, nullptr, 0, L"通讯错误！", worker + "curl returned: 27"},
        {"log failed before the transfer", transfer, "curl request", 0, L"通讯错误！", worker + "curl returned: 27"},
        {"log failed while the reply was read", transfer, "returned:\r\n", 0, L"通讯错误！", worker + "curl returned: 0"},
        {"no worker started", unstarted, nullptr, 0, L"通讯错误！",
         "RestApi::PostAsync: no worker thread could be started for " + url},
        {"no worker started, log failed", unstarted, "no worker", 0, L"通讯错误！", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        // Only lines holding the chosen text throw. The others are recorded, which lets the test
        // see that logging goes on after one line has failed.
        client->SetLogWriter([&lines, &c](const std::string& line) {
            if (c.failingLogLine != nullptr && line.find(c.failingLogLine) != std::string::npos)
                throw std::runtime_error("disk full");
            lines.Writer()(line);
        });
        int calls = 0;
        int code = -1;
        std::wstring message;
        const int id = client->GetClientVersion([&](int resultCode, const std::wstring& resultMessage,
                                                    const std::wstring&, const std::wstring&, const std::wstring&) {
            ++calls;
            code = resultCode;
            message = resultMessage;
        });
        c.work(*client, *transport->jobs.back());
        client->DispatchResults();
        EXPECT_EQ(1, calls);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.message, message);
        EXPECT_EQ(0u, client->pendingRequests.count(id));
        EXPECT_TRUE(c.logged.empty() || lines.Contains(c.logged)) << c.logged;
        // The writer refers to this pass's lines and case, so it has to be replaced before they go
        // out of scope.
        client->SetLogWriter(log.Writer());
    }
}

TEST_F(RestApiTest, LogNeverHoldsThePasswordDigest)
{
    client->Login(L"13800138000", L"123456", nullptr);
    // A failed transfer makes the client log the request a second time, on the failure line, so
    // that line is searched for the digest as well.
    transport->Finish(0, "", 7);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find("E10ADC3949BA59ABBE56E057F20F883E")) << line;
    // Without this the loop above would also pass on an empty log; it proves that the request was
    // logged, with the mask in place.
    EXPECT_TRUE(log.Contains("&pwd=******&"));
}

// The second request finishes first and is delivered first, giving 2, 1. HasQueuedResults turns
// true with Finish alone, before a callback has run.
TEST_F(RestApiTest, ResultsAreDeliveredInQueueOrderNotRequestOrder)
{
    std::vector<int> order;
    const auto track = [&](int tag) {
        // The tag is copied because it is a parameter of the outer lambda and is gone by the time
        // the callback runs; order belongs to the test and can be referred to.
        return [&order, tag](int, const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&) {
            order.push_back(tag);
        };
    };
    client->GetClientVersion(track(1));
    client->GetClientVersion(track(2));
    transport->Finish(1, R"({"resCode":39321})");
    transport->Finish(0, R"({"resCode":39321})");
    EXPECT_TRUE(client->HasQueuedResults());
    client->DispatchResults();
    EXPECT_EQ((std::vector<int>{2, 1}), order);
    EXPECT_FALSE(client->HasQueuedResults());
}

TEST_F(RestApiTest, CallbackThatStartsARequestIsNotReenteredByIt)
{
    int inner = 0;
    int outer = 0;
    client->GetClientVersion([&](int, const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&) {
        ++outer;
        client->GetClientVersion([&](int, const std::wstring&, const std::wstring&, const std::wstring&,
                                     const std::wstring&) { ++inner; });
        // Starting a request from inside a callback only adds a job. Its own callback waits for a
        // later dispatch, so a callback never finds itself nested in another.
        EXPECT_EQ(0, inner);
    });
    AnswerAndDispatch(0, R"({"resCode":39321})");
    EXPECT_EQ(1, outer);
    EXPECT_EQ(0, inner);
    ASSERT_EQ(2u, transport->jobs.size());
    AnswerAndDispatch(1, R"({"resCode":39321})");
    EXPECT_EQ(1, inner);
}

// Both results are queued before the single dispatch, so the second really stands behind the one
// that throws. The exception must be caught per result and logged, or the delivery would end
// there.
TEST_F(RestApiTest, FailingCallbackDoesNotStrandTheResultsBehindIt)
{
    int delivered = 0;
    client->GetClientVersion([](int, const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&) {
        throw std::runtime_error("window gone");
    });
    client->GetClientVersion([&](int, const std::wstring&, const std::wstring&, const std::wstring&,
                                 const std::wstring&) { ++delivered; });
    transport->Finish(0, R"({"resCode":39321})");
    transport->Finish(1, R"({"resCode":39321})");
    client->DispatchResults();
    EXPECT_EQ(1, delivered);
    EXPECT_TRUE(log.Contains("RestApi::DispatchResults: a result callback failed: window gone"));
}

TEST_F(RestApiTest, WhateverAReplyHandlerThrowsItsEntryIsTakenAndTheResultsBehindAreDelivered)
{
    struct Case {
        const char* name;
        std::function<void()> sessionLost;
        std::function<void()> callback;
        std::string logged;
    };
    // The reply with code 32768 can fail in two places, the session-lost handler or the request's
    // own callback, and each row makes one of them throw. A thrown number has no text to log,
    // hence "unknown exception".
    const Case cases[] = {
        {"callback throws a number", [] {}, [] { throw 42; },
         "RestApi::DispatchResults: a result callback failed: unknown exception"},
        {"session-lost handler throws a number", [] { throw 7; }, [] {},
         "RestApi::DispatchResults: a result callback failed: unknown exception"},
        {"session-lost handler throws a standard error", [] { throw std::runtime_error("window gone"); }, [] {},
         "RestApi::DispatchResults: a result callback failed: window gone"},
    };
    client->oauthToken = L"tok";
    client->refreshToken = L"ref";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        client->SetSessionLostHandler(c.sessionLost);
        int delivered = 0;
        const int failing = client->GetUserInfo([&](int, const std::wstring&, const AccountInfo&) { c.callback(); });
        const int next = client->GetUserInfo([&](int, const std::wstring&, const AccountInfo&) { ++delivered; });
        // Each pass adds two jobs, so the last but one is the request that fails and the last is
        // the one queued behind it.
        transport->Finish(transport->jobs.size() - 2, R"({"resCode":32768})");
        transport->Finish(transport->jobs.size() - 1, R"({"resCode":39321})");
        EXPECT_NO_THROW(client->DispatchResults());
        client->SetSessionLostHandler([] {});
        EXPECT_EQ(1, delivered);
        // The entry is gone although handling the reply threw, so the failure leaves no request
        // that looks unanswered.
        EXPECT_EQ(0u, client->pendingRequests.count(failing));
        EXPECT_EQ(0u, client->pendingRequests.count(next));
        EXPECT_FALSE(client->HasQueuedResults());
        EXPECT_TRUE(lines.Contains(c.logged)) << c.logged;
        client->SetLogWriter(log.Writer());
    }
}

// Id 99 was never given out. An entry made by the cancel would stay for good, since no reply would
// come to take it; taking an unknown id simply gives false.
TEST_F(RestApiTest, CancelOfAnAnsweredRequestAddsNoEntry)
{
    client->CancelRequest(99);
    EXPECT_TRUE(client->pendingRequests.empty());
    EXPECT_FALSE(client->TakePendingRequest(99));
}

TEST_F(RestApiTest, PageUrls)
{
    EXPECT_EQ(L"http://127.0.0.1:8080/static/index.html", client->GetWebIndexUrl());
    // With no token held the risk URL still ends in "oauthToken=", with an empty value, unlike the
    // request forms, which leave the parameter out.
    EXPECT_EQ(L"http://127.0.0.1:8080/static/index.html#/risk?oauthToken=", client->GetRiskPageUrl());
    client->oauthToken = L"t";
    EXPECT_EQ(L"http://127.0.0.1:8080/static/index.html#/risk?oauthToken=t", client->GetRiskPageUrl());

    std::wstring opened;
    RestApi::SetUrlOpener([&](const std::wstring& url) { opened = url; });
    RestApi::OpenUrl(client->GetWebIndexUrl());
    // The opener is set on the class and not on a client, so it would outlive this test while
    // still referring to the local string.
    RestApi::SetUrlOpener(nullptr);
    EXPECT_EQ(L"http://127.0.0.1:8080/static/index.html", opened);
}

// Gives each test an INI path of its own process and removes the file afterwards. Removing a file
// that was never written is no error, so a test may leave out Write.
class ConfigFile : public ::testing::Test {
protected:
    // Each call replaces the earlier content. The stream is a temporary that closes at the end of
    // the statement, so the text is on disk before ReadBaseUrl opens the file.
    void Write(const std::string& text) { std::ofstream(path_) << text; }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_ = ProcessTempPath("networking-config-test", ".ini").string();
};

// Section and key are matched without regard to case, and spaces around the equals sign do not
// count. Of a comma-separated list only the part before the first comma is used. The key under
// another section is not found and gives an empty string.
TEST_F(ConfigFile, BaseUrlIsTheFirstServer)
{
    Write("[servers]\nTServers = http://10.0.0.1:8080,http://10.0.0.2:8080\n");
    EXPECT_EQ(L"http://10.0.0.1:8080", RestApi::ReadBaseUrl(path_));
    Write("[Servers]\ntservers=http://10.0.0.3\n");
    EXPECT_EQ(L"http://10.0.0.3", RestApi::ReadBaseUrl(path_));
    Write("[Other]\ntservers=http://10.0.0.3\n");
    EXPECT_EQ(L"", RestApi::ReadBaseUrl(path_));
}

// A file that cannot be found gives the same empty string as a missing key, not an exception, so a
// caller has one case to check for.
TEST_F(ConfigFile, MissingFileGivesEmptyBaseUrl)
{
    EXPECT_EQ(L"", RestApi::ReadBaseUrl(path_ + ".missing"));
}

} // namespace
} // namespace Networking
