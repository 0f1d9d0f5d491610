// The real workers against the stand-in web service on 127.0.0.1: the test's
// thread acts as the user-interface thread, receives WM_RESTAPI_RESULT and
// dispatches the results.

#include <gtest/gtest.h>

#include <winsock2.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "FakeTransport.h"
#include "StandinControl.h"
#include "UiThreadPump.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "foundation/Thread.h"
#include "networking/CappedReply.h"
#include "networking/CurlTransport.h"
#include "networking/ReplyHandler.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "networking/SecretMasking.h"
#include "tests/core/LogCapture.h"

namespace Networking {
namespace {

using Testing::LogLines;
using Testing::StandinControl;
using Testing::UiThreadPump;

constexpr const char* kLoginPath = "/api/open/v1/user/login.html";
constexpr const char* kVersionPath = "/api/open/v1/basic/clients.html";

struct LoginResult {
    int calls = 0;
    int code = -1;
    std::wstring message;
    std::wstring oauthToken;
    std::wstring refreshToken;
    bool updatePwdFlag = true;
    bool needRisk = true;
};

struct VersionResult {
    int calls = 0;
    int code = -1;
    std::wstring message;
    std::wstring minVersion;
    std::wstring latestVersion;
    std::wstring downloadUrl;
};

Json::Value Rule(const char* path, const char* action)
{
    Json::Value rule;
    rule["path"] = path;
    rule["action"] = action;
    return rule;
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort()
{
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    return ntohs(address.sin_port);
}

// A port on 127.0.0.1 that answers no attempt to connect: its listener's
// queue is full and nobody accepts, so the system drops further attempts
// and a client waits until its own time-out.
class UnansweredPort {
public:
    UnansweredPort()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        filler_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        filled_ = connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~UnansweredPort()
    {
        closesocket(filler_);
        closesocket(listener_);
    }
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    bool Filled() const { return filled_; }
    int Port() const { return port_; }

private:
    SOCKET listener_ = INVALID_SOCKET;
    SOCKET filler_ = INVALID_SOCKET;
    bool filled_ = false;
    int port_ = 0;
};

class Loopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(standin.Running()) << "run through tests/standin/run_with.py --webservice (ctest does so)";
        standin.Reset();
        client = MakeClient(standin.BaseUrl(), CurlSettings{});
    }

    void TearDown() override
    {
        // Held replies are let go and every worker is waited for before the
        // client goes away.
        if (standin.Running())
            standin.Reset();
        if (client)
            pump->PumpUntil([&] { return client->pendingRequests.empty(); });
    }

    std::unique_ptr<RestApi> MakeClient(const std::wstring& baseUrl, CurlSettings settings)
    {
        auto made = std::make_unique<RestApi>(baseUrl, std::make_unique<CurlTransport>(settings));
        made->SetLogWriter(log.Writer());
        pump = std::make_unique<UiThreadPump>(*made);
        return made;
    }

    // The client holds the stand-in's account 13800138000 (trading account
    // 8000000001), with the stand-in's live session when sessionHeld; the
    // stand-in keeps one session per user.
    void HoldTheAccount(bool sessionHeld = true)
    {
        standin.KeepOneSessionPerUser();
        client->loginUserName = L"13800138000";
        client->bussinessAccount = L"8000000001";
        client->mobilePhone = L"13800138000";
        if (!sessionHeld)
            return;
        const Json::Value session = standin.Session("13800138000");
        client->oauthToken = pando::Utility::Utf8ToWide(session["oauthToken"].asString());
        client->refreshToken = pando::Utility::Utf8ToWide(session["refreshToken"].asString());
    }

    // The next login through the gate is taken by the stand-in, its reply held.
    void TakeAndHoldTheNextLogin(const char* gate = "login")
    {
        Json::Value rule = Rule(kLoginPath, "answer_then_hold");
        rule["gate"] = gate;
        rule["times"] = 1;
        standin.Rule(rule);
    }

    RestApi::LoginCallback Into(LoginResult& result)
    {
        return [&result](int code, const std::wstring& message, const std::wstring& token,
                         const std::wstring& refresh, bool updatePwd, bool risk) {
            result = {result.calls + 1, code, message, token, refresh, updatePwd, risk};
        };
    }

    RestApi::VersionCallback Into(VersionResult& result)
    {
        return [&result](int code, const std::wstring& message, const std::wstring& minimum,
                         const std::wstring& latest, const std::wstring& url) {
            result = {result.calls + 1, code, message, minimum, latest, url};
        };
    }

    bool Wait(const int& calls, int count = 1)
    {
        return pump->PumpUntil([&] { return calls >= count; });
    }

    StandinControl standin;
    LogLines log;
    std::unique_ptr<RestApi> client;
    std::unique_ptr<UiThreadPump> pump;
};

TEST_F(Loopback, LoginFromTheUserInterfaceThread)
{
    LoginResult result;
    EXPECT_EQ(1, client->Login(L"13800138000", L"123456", Into(result)));
    EXPECT_EQ(0, result.calls);
    ASSERT_TRUE(Wait(result.calls));

    EXPECT_GE(pump->Notices(), 1);
    EXPECT_EQ(1, result.calls);
    EXPECT_EQ(RESCODE_SUCCESS, result.code);
    EXPECT_EQ(L"登录成功", result.message);
    EXPECT_EQ(32u, result.oauthToken.size());
    EXPECT_EQ(client->oauthToken, result.oauthToken);
    EXPECT_EQ(client->refreshToken, result.refreshToken);
    EXPECT_FALSE(result.updatePwdFlag);
    EXPECT_FALSE(result.needRisk);
    EXPECT_TRUE(client->kanpeki);
    EXPECT_EQ(L"8000000001", client->bussinessAccount);
    EXPECT_EQ(L"13800138000", client->mobilePhone);
    EXPECT_EQ(L"张三", client->realName);
    EXPECT_TRUE(client->pendingRequests.empty());

    const std::string url = "http://127.0.0.1:" + std::to_string(standin.Port()) + kLoginPath;
    EXPECT_TRUE(log.Contains("]RestApi::SendPostRequest: curl request: " + url + "?appkey="));
    EXPECT_TRUE(log.Contains("]RestApi::SendPostRequest: curl returned: 0"));
    EXPECT_TRUE(log.Contains("]RestApi::SendPostRequest: request " + url + "?"));
    EXPECT_TRUE(log.Contains(" returned:\r\n {\"resCode\": 39321"));
    EXPECT_TRUE(log.Contains("&pwd=******&"));
    EXPECT_FALSE(log.Contains("E10ADC3949BA59ABBE56E057F20F883E"));
    // The worker writes with its own thread id.
    EXPECT_FALSE(log.Contains("[TID=" + std::to_string(GetCurrentThreadId()) + "]"));
}

// A login sent without a session puts every input of its signature on the
// log line but the password digest, so a logged signature would let a
// reader of the program's log try passwords until one matches. The lines
// show the other pairs as they were sent.
TEST_F(Loopback, TheProgramsLogShowsTheLoginWithoutSignatureOrPasswordDigest)
{
    const MarketDataTesting::LogCapture capture;
    client->SetLogWriter(nullptr);  // into client.log, as the program writes
    LoginResult result;
    client->Login(L"13800138000", L"123456", Into(result));
    ASSERT_TRUE(Wait(result.calls));
    ASSERT_EQ(RESCODE_SUCCESS, result.code);

    const std::string body = standin.Requests()[0]["body"].asString();
    const std::string digest = "E10ADC3949BA59ABBE56E057F20F883E";
    const size_t signa = body.rfind("&signa=");
    ASSERT_NE(std::string::npos, signa);
    const std::string signature = body.substr(signa + 7);
    ASSERT_EQ(32u, signature.size());
    std::string logged = body.substr(0, signa) + "&signa=******";
    logged.replace(logged.find(digest), digest.size(), "******");

    const std::string url = "http://127.0.0.1:" + std::to_string(standin.Port()) + kLoginPath;
    std::vector<std::string> lines;
    for (const std::string& entry : capture.Entries()) {
        if (entry.find(url) != std::string::npos)
            lines.push_back(entry);
    }
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("]RestApi::SendPostRequest: curl request: " + url + "?" + logged))
        << lines[0];
    EXPECT_NE(std::string::npos, lines[1].find("]RestApi::SendPostRequest: request " + url + "?" + logged + " returned:"))
        << lines[1];
    for (const std::string& line : lines) {
        EXPECT_EQ(std::string::npos, line.find(signature)) << line;
        EXPECT_EQ(std::string::npos, line.find(digest)) << line;
    }

    // The reply follows its request line on the next line of the file: the
    // holder's name and phone number are masked, the account stays.
    const std::vector<std::string> entries = capture.Entries();
    const auto returned = std::find(entries.begin(), entries.end(), lines[1]);
    ASSERT_NE(entries.end(), returned);
    ASSERT_NE(entries.end(), returned + 1);
    for (const char* part : {"\"realName\": \"******\"", "\"mobilePhone\": \"******8000\"", "\"8000000001\""})
        EXPECT_NE(std::string::npos, returned[1].find(part)) << part << " in " << returned[1];
    for (const std::string& entry : entries) {
        EXPECT_EQ(std::string::npos, entry.find("张三")) << entry;
        if (entry.find("userName=13800138000") == std::string::npos) {
            EXPECT_EQ(std::string::npos, entry.find("13800138000")) << entry;
        }
    }
}

// The stand-in pads its login reply with spaces to the length asked for. A
// reply past the cap stops arriving there (what arrived is counted in the
// log) and fails as a communication error; one at the cap is read. The log
// shows no more of a reply than its first 4 KiB, masked.
TEST_F(Loopback, ReplyPastTheCapFailsAndTheLogShowsAtMostFourKilobytesOfAReply)
{
    struct Case {
        const char* name;
        size_t bytes;
        int code;
        std::wstring message;
    };
    const size_t cap = CappedReply::kWebServiceCap;
    const Case cases[] = {
        {"one byte past the cap", cap + 1, 0, L"通讯错误！"},
        {"three times the cap", 3 * cap, 0, L"通讯错误！"},
        {"at the cap", cap, RESCODE_SUCCESS, L"登录成功"},
        {"a few kilobytes", 5000, RESCODE_SUCCESS, L"登录成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin.Reset();
        Json::Value pad = Rule(kLoginPath, "pad");
        pad["bytes"] = static_cast<Json::UInt64>(c.bytes);
        pad["times"] = 1;
        standin.Rule(pad);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        LoginResult result;
        client->Login(L"13800138000", L"123456", Into(result));
        ASSERT_TRUE(Wait(result.calls));
        EXPECT_EQ(c.code, result.code);
        EXPECT_EQ(c.message, result.message);

        const std::string returned = " returned:\r\n ";
        const std::string dropped = "]RestApi::SendPostRequest: dropped the ";
        bool counted = false;
        for (const std::string& line : lines.Lines()) {
            EXPECT_EQ(std::string::npos, line.find("张三")) << line.substr(0, 300);
            const size_t reply = line.find(returned);
            if (reply != std::string::npos) {
                const std::string shown = line.substr(reply + returned.size());
                EXPECT_EQ(std::string::npos, shown.find("13800138000")) << shown.substr(0, 300);
                EXPECT_LE(shown.size(), kLoggedReplyLength + std::string("...(") .size() + 9 + 1);
                EXPECT_EQ("...(" + std::to_string(c.bytes) + ")", shown.substr(shown.rfind("...(")));
            }
            const size_t count = line.find(dropped);
            if (count != std::string::npos) {
                counted = true;
                const size_t held = std::stoull(line.substr(count + dropped.size()));
                EXPECT_GT(held, 0u);
                EXPECT_LE(held, cap);
            }
        }
        EXPECT_EQ(c.code == 0, counted);
        EXPECT_EQ(c.code == 0, lines.Contains(" failed: code = 23"));
    }
}

// A reply of more values than the client reads (array elements and object
// members, nested ones included) is dropped by the worker that received
// it, with a log line saying how many came; one at the bound is read.
TEST_F(Loopback, AReplyPastTheValueBoundIsDroppedByTheWorker)
{
    const size_t bound = CappedReply::kValueCap;
    for (const size_t values : {bound + 1, bound}) {
        SCOPED_TRACE(values);
        standin.Reset();
        Json::Value rule = Rule(kLoginPath, "json");
        Json::Value& value = rule["value"];
        value["resCode"] = RESCODE_SUCCESS;
        value["resMsg"] = "登录成功";
        value["resData"]["tokenInfo"]["oauthToken"] = "o";
        value["resData"]["tokenInfo"]["refreshToken"] = "r";
        // Six values so far; "list" and the "twoLevellist" of its last
        // element make eight, the rest go half in the one, half in the other.
        constexpr size_t kFixed = 8;
        const size_t inList = (values - kFixed) / 2;
        Json::Value& list = value["resData"]["list"];
        for (size_t i = 0; i < inList; ++i)
            list.append(Json::Value(Json::objectValue));
        Json::Value& nested = list[static_cast<Json::ArrayIndex>(inList - 1)]["twoLevellist"];
        for (size_t i = 0; i < values - kFixed - inList; ++i)
            nested.append(Json::Value(Json::arrayValue));
        rule["times"] = 1;
        standin.Rule(rule);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        LoginResult result;
        client->Login(L"13800138000", L"123456", Into(result));
        ASSERT_TRUE(Wait(result.calls));
        const bool dropped = values > bound;
        EXPECT_EQ(dropped ? 0 : RESCODE_SUCCESS, result.code);
        EXPECT_EQ(dropped ? L"解析数据出错！" : L"登录成功", result.message);
        EXPECT_EQ(dropped, lines.Contains("]RestApi::SendPostRequest: reply dropped: " + std::to_string(values)
                                          + " values, more than the 100000 a reply may hold"));
        EXPECT_EQ(dropped ? L"" : L"o", client->oauthToken);
    }
}

TEST_F(Loopback, ServerReceivesTheHeadersAndTheExactBody)
{
    const pando::Utility::ScopedClockPin clock(123456789, 1700000000);
    LoginResult result;
    client->Login(L"13800138000", L"123456", Into(result));
    ASSERT_TRUE(Wait(result.calls));

    const Json::Value requests = standin.Requests();
    ASSERT_EQ(1u, requests.size());
    const Json::Value& request = requests[0];
    EXPECT_EQ("POST", request["method"].asString());
    EXPECT_EQ(kLoginPath, request["path"].asString());
    EXPECT_EQ("*/*", request["headers"]["accept"].asString());
    EXPECT_EQ("windows", request["headers"]["user-agent"].asString());
    EXPECT_EQ("application/x-www-form-urlencoded", request["headers"]["content-type"].asString());
    EXPECT_EQ("appkey=8F3A2C7D5E1B4096A7C3D2E1F0B9A8C7&mobileType=windows&pwd=E10ADC3949BA59ABBE56E057F20F883E"
              "&ts=123456789&userName=13800138000&versionNumber=1.0.5&signa=7C2B199E14A22D9B883094813C0F5487",
              request["body"].asString());
    EXPECT_TRUE(request["signatureValid"].asBool());
}

TEST_F(Loopback, RawValuesArriveUnescapedAndVerify)
{
    LoginResult result;
    client->Login(L"张三 a+b", L"密码", Into(result));
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(40101, result.code);  // an unknown user, but a valid signature
    const Json::Value request = standin.Requests()[0];
    EXPECT_EQ("张三 a+b", request["form"]["userName"].asString());
    EXPECT_TRUE(request["signatureValid"].asBool());
}

TEST_F(Loopback, VersionReturnsMinimumLatestAndUrl)
{
    Json::Value version;
    version["minVersion"] = "2.0.1";
    version["latestVersion"] = "2.0.6";
    version["downloadUrl"] = "http://127.0.0.1/ostrane-setup.exe";
    standin.SetVersion(version);
    VersionResult result;
    client->GetClientVersion(Into(result));
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(RESCODE_SUCCESS, result.code);
    EXPECT_EQ(L"2.0.1", result.minVersion);
    EXPECT_EQ(L"2.0.6", result.latestVersion);
    EXPECT_EQ(L"http://127.0.0.1/ostrane-setup.exe", result.downloadUrl);
}

// A signed download address carries its signature in the query: the
// logged reply shows the address without it, the updater gets it whole.
TEST_F(Loopback, TheProgramsLogShowsTheVersionReplysAddressWithoutItsQuery)
{
    const MarketDataTesting::LogCapture capture;
    client->SetLogWriter(nullptr);
    Json::Value version;
    version["minVersion"] = "2.0.1";
    version["latestVersion"] = "2.0.6";
    version["downloadUrl"] = "http://127.0.0.1/ostrane-setup.exe?Expires=1700000000&Signature=LOOPBACK-SIGNATURE";
    standin.SetVersion(version);
    VersionResult result;
    client->GetClientVersion(Into(result));
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(version["downloadUrl"].asString(), pando::Utility::WideToUtf8(result.downloadUrl));

    const std::string url = "http://127.0.0.1:" + std::to_string(standin.Port()) + kVersionPath;
    const std::vector<std::string> entries = capture.Entries();
    // The reply follows its request line on the next line of the file.
    const auto returned = std::find_if(entries.begin(), entries.end(), [&](const std::string& entry) {
        return entry.find("]RestApi::SendPostRequest: request " + url + "?") != std::string::npos
            && entry.find(" returned:") != std::string::npos;
    });
    ASSERT_NE(entries.end(), returned);
    ASSERT_NE(entries.end(), returned + 1);
    EXPECT_NE(std::string::npos, returned[1].find("\"downloadUrl\": \"http://127.0.0.1/ostrane-setup.exe\""))
        << returned[1];
    for (const std::string& entry : entries)
        EXPECT_EQ(std::string::npos, entry.find("LOOPBACK-SIGNATURE")) << entry;
}

TEST_F(Loopback, ClosedPortIsATransportFailure)
{
    client = MakeClient(L"http://127.0.0.1:" + std::to_wstring(ClosedPort()), CurlSettings{});
    LoginResult result;
    client->Login(L"13800138000", L"123456", Into(result));
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(0, result.code);
    EXPECT_EQ(L"通讯错误！", result.message);
    EXPECT_EQ(L"", client->oauthToken);
    EXPECT_TRUE(log.Contains(" failed: code = 7"));
}

TEST_F(Loopback, UnansweredConnectIsATransportFailureAfterTheConnectTimeOut)
{
    const UnansweredPort port;
    ASSERT_TRUE(port.Filled());
    CurlSettings impatient;
    impatient.connectTimeoutSeconds = 1;
    client = MakeClient(L"http://127.0.0.1:" + std::to_wstring(port.Port()), impatient);
    LoginResult result;
    client->Login(L"13800138000", L"123456", Into(result));
    // Without the time-out the attempt would last for minutes.
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(0, result.code);
    EXPECT_EQ(L"通讯错误！", result.message);
    EXPECT_TRUE(log.Contains(" failed: code = 28"));
}

TEST_F(Loopback, ScriptedAnswers)
{
    struct Case {
        const char* name;
        Json::Value rule;
        int code;
        std::wstring message;
    };
    Json::Value notJson = Rule(kLoginPath, "not_json");
    Json::Value serverError = Rule(kLoginPath, "http_error");
    serverError["status"] = 500;
    serverError["code"] = 50001;
    serverError["message"] = "服务器忙";
    Json::Value bareError = Rule(kLoginPath, "http_error");
    bareError["status"] = 502;
    bareError["body"] = "Bad Gateway";
    Json::Value notObject = Rule(kLoginPath, "json");
    notObject["value"] = Json::Value(Json::arrayValue);
    Json::Value wrongTypes = Rule(kLoginPath, "json");
    wrongTypes["value"]["resCode"] = RESCODE_SUCCESS;
    wrongTypes["value"]["resData"]["tokenInfo"] = "not an object";
    Json::Value closed = Rule(kLoginPath, "close");
    const Case cases[] = {
        {"not JSON", notJson, 0, L"解析数据出错！"},
        {"HTTP 500 with an envelope", serverError, 50001, L"服务器忙"},
        {"HTTP 502 without one", bareError, 0, L"解析数据出错！"},
        {"JSON that is not an object", notObject, 0, L"解析数据出错！"},
        {"members of the wrong type", wrongTypes, 0, L"解析数据出错！"},
        {"connection closed without a reply", closed, 0, L"通讯错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin.Reset();
        Json::Value rule = c.rule;
        rule["times"] = 1;
        standin.Rule(rule);
        LoginResult result;
        client->Login(L"13800138000", L"123456", Into(result));
        ASSERT_TRUE(Wait(result.calls));
        EXPECT_EQ(1, result.calls);
        EXPECT_EQ(c.code, result.code);
        EXPECT_EQ(c.message, result.message);
        EXPECT_EQ(L"", client->oauthToken);
    }
    EXPECT_TRUE(log.Contains("]RestApi::SendPostRequest: parse json failed!"));
}

TEST_F(Loopback, CallbacksRunInCompletionOrder)
{
    Json::Value hold = Rule(kLoginPath, "hold");
    hold["gate"] = "login";
    standin.Rule(hold);
    std::vector<std::string> order;
    client->Login(L"13800138000", L"123456", [&](int, const std::wstring&, const std::wstring&, const std::wstring&,
                                                 bool, bool) { order.push_back("login"); });
    client->GetClientVersion([&](int, const std::wstring&, const std::wstring&, const std::wstring&,
                                 const std::wstring&) { order.push_back("version"); });
    ASSERT_TRUE(pump->PumpUntil([&] { return !order.empty(); }));
    standin.Release("login");
    ASSERT_TRUE(pump->PumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"version", "login"}), order);
}

TEST_F(Loopback, CallbackStartsANewRequestDuringDispatch)
{
    LoginResult login;
    bool loginDuringOperation = true;
    VersionResult version;
    client->GetClientVersion([&](int code, const std::wstring&, const std::wstring&, const std::wstring&,
                                 const std::wstring&) {
        version.calls++;
        version.code = code;
        client->Login(L"13800138000", L"123456", Into(login));
        loginDuringOperation = login.calls != 0;
    });
    ASSERT_TRUE(Wait(login.calls));
    EXPECT_EQ(1, version.calls);
    EXPECT_FALSE(loginDuringOperation);
    EXPECT_EQ(RESCODE_SUCCESS, login.code);
    EXPECT_EQ(2, client->requestSeq);
}

TEST_F(Loopback, SessionLostCodeRunsTheHandlerBeforeTheWantedTest)
{
    // An operation on the session-lost list, answered with a session-lost code:
    // the handler (like the trade window's lock) cancels the sender's request.
    standin.Rule(Rule("/api/common/v1/account/cash.html", "session_lost"));
    const Json::Value session = standin.Session("13800138000");
    client->oauthToken = pando::Utility::Utf8ToWide(session["oauthToken"].asString());
    client->refreshToken = pando::Utility::Utf8ToWide(session["refreshToken"].asString());
    int handlerRuns = 0;
    int callbacks = 0;
    const int id = ++client->requestSeq;
    client->pendingRequests[id] = true;
    client->SetSessionLostHandler([&] {
        ++handlerRuns;
        client->CancelRequest(id);
    });
    client->PostAsync(L"/api/common/v1/account/cash.html", nullptr,
                      ReplyHandler<NoValues>(*client, id, kSessionCheckedReply, nullptr,
                                             [&](int, const std::wstring&, const NoValues&) { ++callbacks; }));
    ASSERT_TRUE(Wait(handlerRuns));
    EXPECT_EQ(0, callbacks);
    EXPECT_TRUE(client->pendingRequests.empty());

    // Login is not on the list: the code reaches its callback, no handler runs.
    standin.Rule(Rule(kLoginPath, "session_lost"));
    LoginResult result;
    client->Login(L"13800138000", L"123456", Into(result));
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(0x8001, result.code);
    EXPECT_EQ(1, handlerRuns);
}

// The login of another account held at the exchange while its dialog is
// closed, then let go: the client keeps the first account's session, and the
// next request speaks for that account.
TEST_F(Loopback, CancelledLoginStoresNothingAndTheNextRequestCarriesTheFirstSession)
{
    LoginResult first;
    client->Login(L"13800138000", L"123456", Into(first));
    ASSERT_TRUE(Wait(first.calls));
    ASSERT_EQ(RESCODE_SUCCESS, first.code);
    const std::wstring firstToken = client->oauthToken;

    Json::Value hold = Rule(kLoginPath, "hold");
    hold["gate"] = "login";
    standin.Rule(hold);
    LoginResult second;
    const int id = client->Login(L"13900139000", L"654321", Into(second));
    ASSERT_TRUE(pump->PumpUntil([&] { return standin.Requests().size() == 2; }));
    client->CancelRequest(id);
    standin.Release("login");
    ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));
    EXPECT_EQ(0, second.calls);
    EXPECT_EQ(firstToken, client->oauthToken);
    EXPECT_EQ(L"8000000001", client->bussinessAccount);
    EXPECT_EQ(L"13800138000", client->mobilePhone);
    EXPECT_EQ(L"张三", client->realName);
    EXPECT_FALSE(client->needRisk) << "the second account's risk flag";

    int cashCalls = 0;
    client->GetCash([&](int, const std::wstring&, double, double, double, double, double) { ++cashCalls; });
    ASSERT_TRUE(Wait(cashCalls));
    const Json::Value requests = standin.Requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(pando::Utility::WideToUtf8(firstToken), requests[2]["form"]["oauthToken"].asString());
}

// The same while locked: the client held no session, and a login given up
// leaves it without one.
TEST_F(Loopback, CancelledLoginWhileLockedLeavesNoSession)
{
    client->bussinessAccount = L"8000000001";
    Json::Value hold = Rule(kLoginPath, "hold");
    hold["gate"] = "login";
    standin.Rule(hold);
    LoginResult result;
    const int id = client->Login(L"13900139000", L"654321", Into(result));
    ASSERT_TRUE(pump->PumpUntil([&] { return standin.Requests().size() == 1; }));
    client->CancelRequest(id);
    standin.Release("login");
    ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));
    EXPECT_EQ(0, result.calls);
    EXPECT_FALSE(client->HoldsSession());
    EXPECT_EQ(L"8000000001", client->bussinessAccount);

    int calls = 0;
    client->GetStocks([&](int, const std::wstring&, const std::vector<StockCollectionItem>&) { ++calls; });
    ASSERT_TRUE(Wait(calls));
    EXPECT_EQ(1u, standin.Requests().size()) << "nothing sent without the session";
}

// A login given up while its reply is out, the exchange keeping one session
// per user and taking the login before its answer waits: for the account
// held, over the very session the login went out with, the reply's session
// is the only live one and the client keeps it (the holder's fields as a
// re-login keeps them) and says so; otherwise nothing changes. The sender
// hears nothing either way, and what waits for the logins out runs after the
// reply of one that may renew the session, seeing what it left, and at once
// for one that cannot.
TEST_F(Loopback, AGivenUpLoginRenewsOnlyTheHeldAccountsSessionItWentOutWith)
{
    struct Case {
        const char* name;
        const wchar_t* user;
        const wchar_t* password;
        bool sessionHeld;        // false: at start-up, or while locked
        bool replacedMeanwhile;  // another login stored a session before the reply
        bool renewed;
    };
    const Case cases[] = {
        {"the held account by its mobile number", L"13800138000", L"123456", true, false, true},
        {"the held account by its trading account", L"8000000001", L"123456", true, false, true},
        {"another account", L"13900139000", L"654321", true, false, false},
        {"no session held", L"13800138000", L"123456", false, false, false},
        {"a session stored meanwhile", L"13800138000", L"123456", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin.Reset();
        client->ClearSession();
        client->realName = L"张三";
        HoldTheAccount(c.sessionHeld);
        int renewals = 0;
        client->SetSessionRenewedHandler([&] { ++renewals; });
        TakeAndHoldTheNextLogin();

        LoginResult result;
        const std::size_t sent = standin.Requests().size();
        const int id = client->Login(c.user, c.password, Into(result));
        ASSERT_TRUE(pump->PumpUntil([&] { return standin.Requests().size() == sent + 1; }));
        client->CancelRequest(id);
        if (c.replacedMeanwhile) {
            const Json::Value later = standin.Session("13800138000");
            client->oauthToken = pando::Utility::Utf8ToWide(later["oauthToken"].asString());
        }
        const std::wstring before = client->oauthToken;
        int afterLogins = 0;
        std::wstring tokenAfterLogins;
        client->AfterLoginsAnswered([&] {
            ++afterLogins;
            tokenAfterLogins = client->oauthToken;
        });
        EXPECT_EQ(c.renewed ? 0 : 1, afterLogins) << (c.renewed ? "a login that may renew the session is out"
                                                                : "a login that can renew nothing holds nothing");
        standin.Release("login");
        ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));

        EXPECT_EQ(0, result.calls);
        EXPECT_EQ(c.renewed ? 1 : 0, renewals);
        EXPECT_EQ(c.renewed, client->oauthToken != before);
        EXPECT_EQ(c.sessionHeld, client->HoldsSession());
        EXPECT_EQ(L"13800138000", client->mobilePhone);
        EXPECT_EQ(L"8000000001", client->bussinessAccount);
        EXPECT_EQ(L"张三", client->realName);
        EXPECT_EQ(1, afterLogins);
        EXPECT_EQ(client->oauthToken, tokenAfterLogins);
        client->SetSessionRenewedHandler(nullptr);
        if (!c.renewed)
            continue;
        int cashCode = 0;
        client->GetCash([&](int code, const std::wstring&, double, double, double, double, double) { cashCode = code; });
        ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));
        EXPECT_EQ(RESCODE_SUCCESS, cashCode) << "the renewed session is the live one";
    }
    int atOnce = 0;
    client->AfterLoginsAnswered([&] { ++atOnce; });
    EXPECT_EQ(1, atOnce) << "no login out";
}

// The held account's login given up twice over the same session (the user
// tries again and gives up again while the exchange is slow): the exchange
// took both in turn, so the second reply's session is the live one, over
// the session the first reply renewed.
TEST_F(Loopback, TwoGivenUpLoginsOfTheHeldAccountLeaveTheLastSessionTaken)
{
    HoldTheAccount();
    const char* gates[] = {"first", "second"};
    for (const char* gate : gates)
        TakeAndHoldTheNextLogin(gate);
    const std::wstring sentWith = client->oauthToken;
    int renewals = 0;
    client->SetSessionRenewedHandler([&] { ++renewals; });
    for (const char* gate : gates) {
        LoginResult result;
        const std::size_t sent = standin.Requests().size();
        client->CancelRequest(client->Login(L"13800138000", L"123456", Into(result)));
        ASSERT_TRUE(pump->PumpUntil([&] { return standin.Requests().size() == sent + 1; })) << gate;
    }
    for (const char* gate : gates) {
        const std::size_t waiting = client->pendingRequests.size();
        standin.Release(gate);
        ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.size() < waiting; })) << gate;
    }
    client->SetSessionRenewedHandler(nullptr);
    EXPECT_EQ(2, renewals);
    EXPECT_NE(sentWith, client->oauthToken);
    int cashCode = 0;
    client->GetCash([&](int code, const std::wstring&, double, double, double, double, double) { cashCode = code; });
    ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));
    EXPECT_EQ(RESCODE_SUCCESS, cashCode) << "the session the exchange took last is the live one";
}

// Senders of every kind a window has, each making its request and keeping
// the code its callback got (none: -1).
struct Sender {
    const char* name;
    std::function<int(RestApi&, int& code)> send;
    bool needsSession;
    bool callsBackOnFailure;
};

const std::vector<Sender>& SendersOfEveryKind()
{
    static const std::vector<Sender> senders = {
        {"the funds query", [](RestApi& c, int& code) {
             return c.GetCash([&code](int got, const std::wstring&, double, double, double, double, double) {
                 code = got;
             });
         },
         true, false},
        {"the holdings query", [](RestApi& c, int& code) {
             return c.GetStocks(
                 [&code](int got, const std::wstring&, const std::vector<StockCollectionItem>&) { code = got; });
         },
         true, true},
        {"a paged list query", [](RestApi& c, int& code) {
             return c.GetTodayOrder(2, [&code](int got, const std::wstring&, const std::vector<OrderItem>&) {
                 code = got;
             });
         },
         true, true},
        {"an order", [](RestApi& c, int& code) {
             return c.Entrust(L"100004", 100, 45.0, 1, [&code](int got, const std::wstring&) { code = got; });
         },
         true, true},
        {"the account query a reload sends", [](RestApi& c, int& code) {
             return c.GetUserInfo([&code](int got, const std::wstring&, const AccountInfo&) { code = got; });
         },
         true, true},
        {"the bank list (open, its reply checked)", [](RestApi& c, int& code) {
             return c.GetBankList([&code](int got, const std::wstring&, const std::vector<BankItem>&) { code = got; });
         },
         false, true},
    };
    return senders;
}

// Requests of every kind made while a login of the account held is out, the
// exchange keeping one session per user and having taken that login already:
// they go once its reply is handled, with the session the client holds then
// (the reply's own, or the old one after a failure), and every one succeeds;
// no lost session is reported.
TEST_F(Loopback, RequestsMadeWhileALoginOfTheAccountHeldIsOutGoWithTheSessionItLeaves)
{
    struct Case {
        const char* name;
        const wchar_t* password;
        bool givenUp;
        bool renewed;
    };
    const Case cases[] = {
        {"given up", L"123456", true, true},
        {"waited for", L"123456", false, true},
        {"failed", L"wrong", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin.Reset();
        HoldTheAccount();
        const std::wstring before = client->oauthToken;
        int sessionLost = 0;
        client->SetSessionLostHandler([&] { ++sessionLost; });
        TakeAndHoldTheNextLogin();

        LoginResult result;
        const int login = client->Login(L"13800138000", c.password, Into(result));
        ASSERT_TRUE(pump->PumpUntil([&] { return standin.Requests().size() == 1; }));
        if (c.givenUp)
            client->CancelRequest(login);
        std::vector<int> codes(SendersOfEveryKind().size(), -1);
        for (size_t i = 0; i < codes.size(); ++i)
            SendersOfEveryKind()[i].send(*client, codes[i]);
        standin.Release("login");
        ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));

        EXPECT_EQ(c.renewed, client->oauthToken != before);
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(RESCODE_SUCCESS, codes[i]) << SendersOfEveryKind()[i].name;
        EXPECT_EQ(0, sessionLost);
        const Json::Value requests = standin.Requests();
        ASSERT_EQ(1 + codes.size(), requests.size());
        for (Json::ArrayIndex i = 1; i < requests.size(); ++i) {
            EXPECT_EQ(pando::Utility::WideToUtf8(client->oauthToken), requests[i]["form"]["oauthToken"].asString())
                << requests[i]["path"].asString();
        }
        client->SetSessionLostHandler(nullptr);
    }
}

// A login of another account, or one without a session held (at start-up,
// while locked), holds nothing: while it is still held at the exchange, the
// requests of the session held are answered with that session, and without
// a session they fail at once without going out.
TEST_F(Loopback, ALoginOfAnotherAccountOrWithoutASessionHoldsNoRequest)
{
    struct Case {
        const char* name;
        const wchar_t* user;
        const wchar_t* password;
        bool sessionHeld;
    };
    const Case cases[] = {
        {"another account", L"13900139000", L"654321", true},
        {"no session held", L"13800138000", L"123456", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin.Reset();
        client->ClearSession();
        HoldTheAccount(c.sessionHeld);
        int sessionLost = 0;
        client->SetSessionLostHandler([&] { ++sessionLost; });
        TakeAndHoldTheNextLogin();

        const int login = client->Login(c.user, c.password, nullptr);
        ASSERT_TRUE(pump->PumpUntil([&] { return standin.Requests().size() == 1; }));
        client->CancelRequest(login);
        std::vector<int> codes(SendersOfEveryKind().size(), -1);
        std::vector<int> ids;
        for (size_t i = 0; i < codes.size(); ++i)
            ids.push_back(SendersOfEveryKind()[i].send(*client, codes[i]));
        // Not an assertion: the login is let go below either way.
        EXPECT_TRUE(pump->PumpUntil([&] {
            return std::none_of(ids.begin(), ids.end(), [&](int id) { return client->pendingRequests.count(id) != 0; });
        })) << "answered while the login is still out";
        for (size_t i = 0; i < codes.size(); ++i) {
            const Sender& sender = SendersOfEveryKind()[i];
            const int refused = sender.callsBackOnFailure ? kClientFailureCode : -1;
            EXPECT_EQ(c.sessionHeld || !sender.needsSession ? RESCODE_SUCCESS : refused, codes[i]) << sender.name;
        }
        EXPECT_EQ(0, sessionLost);
        standin.Release("login");
        ASSERT_TRUE(pump->PumpUntil([&] { return client->pendingRequests.empty(); }));
        client->SetSessionLostHandler(nullptr);
    }
}

TEST_F(Loopback, StalledTransferIsAbortedAsTransportFailure)
{
    CurlSettings impatient;
    impatient.lowSpeedTimeSeconds = 1;
    client = MakeClient(standin.BaseUrl(), impatient);
    // libcurl measures the speed over the last five seconds, so the abort
    // comes some six seconds after the request went out.
    Json::Value delay = Rule(kVersionPath, "delay");
    delay["seconds"] = 15;
    standin.Rule(delay);
    VersionResult result;
    client->GetClientVersion(Into(result));
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(0, result.code);
    EXPECT_EQ(L"通讯错误！", result.message);
}

TEST_F(Loopback, TrickledReplyEndsAtTheOverallLimitAsTransportFailure)
{
    client->SetRequestTimeLimits({std::chrono::seconds(2), 8 * 1024});
    // A byte every 0.2 s: far above the low-speed limit, so only the overall
    // limit ends the request (the whole reply would take half a minute).
    Json::Value trickle = Rule(kVersionPath, "trickle");
    trickle["interval"] = 0.2;
    standin.Rule(trickle);
    VersionResult result;
    client->GetClientVersion(Into(result));
    ASSERT_TRUE(Wait(result.calls));
    EXPECT_EQ(0, result.code);
    EXPECT_EQ(L"通讯错误！", result.message);
    EXPECT_TRUE(log.Contains(" failed: code = 28"));
}

// A transport whose workers cannot be started: starting one throws what the
// test gives.
class FailingStart : public CurlTransport {
public:
    explicit FailingStart(std::function<void()> fail) : fail_(std::move(fail)) {}

protected:
    void StartWorker(void (*)(void*), void*) override { fail_(); }

private:
    std::function<void()> fail_;
};

TEST_F(Loopback, WorkerThatCannotStartEndsAsTransportFailure)
{
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"no thread", [] { throw pando::Threading::Thread::Exception(); }},
        {"no memory", [] { throw std::bad_alloc(); }},
        {"not a standard exception", [] { throw 1; }},
    };
    pump.reset();
    client.reset();
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        LogLines lines;
        RestApi failing(standin.BaseUrl(), std::make_unique<FailingStart>(fail));
        failing.SetLogWriter(lines.Writer());
        UiThreadPump failingPump(failing);
        LoginResult result;
        failing.Login(L"13800138000", L"123456", Into(result));
        EXPECT_EQ(0, result.calls);  // not during the operation
        ASSERT_TRUE(failingPump.PumpUntil([&] { return result.calls > 0; }));
        EXPECT_EQ(1, result.calls);
        EXPECT_EQ(0, result.code);
        EXPECT_EQ(L"通讯错误！", result.message);
        EXPECT_FALSE(failing.HasQueuedResults());
        EXPECT_TRUE(failing.pendingRequests.empty());
        EXPECT_TRUE(lines.Contains("RestApi::PostAsync: no worker thread could be started for http://127.0.0.1:"
                                   + std::to_string(standin.Port()) + kLoginPath));
    }
    EXPECT_EQ(0u, standin.Requests().size());
}

TEST_F(Loopback, ResultWhoseNoticeWasSwallowedIsDeliveredWithTheNext)
{
    VersionResult first;
    client->GetClientVersion(Into(first));
    ASSERT_TRUE(pump->SwallowNotice());
    EXPECT_TRUE(client->HasQueuedResults());
    EXPECT_EQ(0, first.calls);

    VersionResult second;
    client->GetClientVersion(Into(second));
    ASSERT_TRUE(Wait(second.calls));
    EXPECT_EQ(1, first.calls);
    EXPECT_EQ(RESCODE_SUCCESS, first.code);
}

} // namespace
} // namespace Networking
