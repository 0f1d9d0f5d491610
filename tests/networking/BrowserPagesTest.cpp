// The pages the client opens in the browser instead of posting: the two
// payment gateways, and the rule that only web addresses are opened. Also
// the photos of the account forms, the one place where a form carries
// escaped values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeTransport.h"
#include "OperationTable.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "networking/RestApi.h"
#include "tests/ProcessTempPath.h"

namespace Networking {
namespace {

using Testing::FakeTransport;
using Testing::LogLines;

// MD5(MD5("112233") + "tok"), computed apart from the client.
constexpr const char* kGatewayDigestWithToken = Testing::kTableGatewayDigest;

// Runs a real RestApi over a fake transport, with a recorder in place of the browser. Each test
// can thus tell an opened page (in opened) from a posted request (in transport->jobs), and read
// what was logged about either.
class BrowserPages : public ::testing::Test {
protected:
    BrowserPages()
    {
        auto owned = std::make_unique<FakeTransport>();
        // The plain pointer is taken before ownership moves into the client. It stays valid as
        // long as the client keeps the transport.
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter(log.Writer());
        RestApi::SetUrlOpener([this](const std::wstring& url) { opened.push_back(url); });
    }
    // The opener is static and captures this fixture, so it outlives the client object. It is
    // cleared in the destructor's body, before the members it writes to are destroyed.
    ~BrowserPages() override { RestApi::SetUrlOpener(nullptr); }

    // The keys of the query of an opened address, in order.
    static std::vector<std::string> QueryKeys(const std::wstring& url)
    {
        const std::string query = pando::Utility::WideToUtf8(url.substr(url.find(L'?') + 1));
        std::vector<std::string> keys;
        // For "a=1&b=2" the first pass ends at 3 and yields "a"; the second starts at 4, finds no
        // further "&", so min turns npos into the size 7, and yields "b". The start then becomes 8
        // and the loop ends.
        for (size_t start = 0; start <= query.size();) {
            const size_t end = std::min(query.find('&', start), query.size());
            keys.push_back(query.substr(start, query.find('=', start) - start));
            start = end + 1;
        }
        return keys;
    }

    bool LogMentions(const std::string& text) { return log.Contains(text); }
    // Sets both tokens, because a session with one of them missing counts as none.
    void SignIn()
    {
        client->oauthToken = L"tok";
        client->refreshToken = L"ref";
    }

    // Members are destroyed in reverse order, so the pinned clock and the log, declared before the
    // client, are still there while it goes away.
    pando::Utility::ScopedClockPin clock{123456789, 1700000000};
    LogLines log;
    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
    std::vector<std::wstring> opened;
};

TEST_F(BrowserPages, GatewayOpensTheSignedQueryWithoutARequest)
{
    SignIn();
    EXPECT_EQ(0, client->OpenGatewayRecharge(L"https://pay.example.com/ips", 300, L"112233"));

    ASSERT_EQ(1u, opened.size());
    const std::wstring& url = opened[0];
    // The whole amount 300 is written with two decimals.
    EXPECT_EQ(0u, url.find(L"https://pay.example.com/ips?amount=300.00&appkey="));
    // The parameters are in alphabetical order, except for the signature, which is added last.
    EXPECT_EQ((std::vector<std::string>{"amount", "appkey", "mobileType", "oauthToken", "payPwd", "ts",
                                        "versionNumber", "signa"}),
              QueryKeys(url));
    // The "&" on both sides makes this a match of the whole value, not of a part of it.
    EXPECT_NE(std::wstring::npos, url.find(L"&payPwd=" + pando::Utility::Utf8ToWide(kGatewayDigestWithToken) + L"&"));
    // Opening a page leaves no trace in the request machinery: nothing posted, no sequence number
    // used, nothing pending.
    EXPECT_TRUE(transport->jobs.empty());
    EXPECT_EQ(0, client->requestSeq);
    EXPECT_TRUE(client->pendingRequests.empty());
}

// A signed payment page speaks for the account as a request does: without
// a session (half a session included) none is opened, and the log says so.
TEST_F(BrowserPages, GatewayWithoutASessionOpensNoPage)
{
    struct Case {
        const char* name;
        std::function<void(RestApi&)> open;
        std::string address;
    };
    const Case cases[] = {
        {"ips", [](RestApi& api) { api.OpenGatewayRecharge(L"https://pay.example.com/ips", 300, L"112233"); },
         "https://pay.example.com/ips"},
        {"gopay", [](RestApi& api) { api.OpenGopayRecharge(1000, L"112233"); },
         "http://127.0.0.1:8080/api/common/v1/recharge/gopay/doRecharge.html"},
    };
    struct Session {
        const wchar_t* oauthToken;
        const wchar_t* refreshToken;
    };
    for (const Case& c : cases) {
        // No tokens, then each token alone: all three must be refused.
        for (const Session& session : {Session{L"", L""}, Session{L"tok", L""}, Session{L"", L"ref"}}) {
            SCOPED_TRACE(std::string(c.name) + " " + pando::Utility::WideToUtf8(session.oauthToken) + "/" +
                         pando::Utility::WideToUtf8(session.refreshToken));
            client->oauthToken = session.oauthToken;
            client->refreshToken = session.refreshToken;
            // The count before the call lets the check below demand exactly one new log line for
            // each refused attempt.
            const size_t logged = log.Lines().size();
            opened.clear();
            c.open(*client);
            EXPECT_TRUE(opened.empty());
            const std::vector<std::string> lines = log.Lines();
            ASSERT_EQ(logged + 1, lines.size());
            EXPECT_NE(std::string::npos,
                      lines.back().find("RestApi::OpenGateway: no session, page not opened: " + c.address));
            // The address is logged up to its query; a "?" would mean that the signed parameters
            // had reached the log.
            EXPECT_EQ(std::string::npos, lines.back().find('?')) << lines.back();
        }
        // The same call with a full session does open a page, which shows that the refusals above
        // came from the session and not from the call itself.
        SignIn();
        opened.clear();
        c.open(*client);
        EXPECT_EQ(1u, opened.size()) << c.name;
    }
    EXPECT_TRUE(transport->jobs.empty());
    EXPECT_FALSE(client->HasQueuedResults());
}

TEST_F(BrowserPages, LogShowsTheGatewayQueryWithoutTheDigest)
{
    SignIn();
    client->OpenGatewayRecharge(L"http://pay.example.com/ips", 300, L"112233");
    EXPECT_TRUE(LogMentions("open gateway recharge with params amount=300.00&appkey="));
    EXPECT_TRUE(LogMentions("&payPwd=******&"));
    EXPECT_FALSE(LogMentions(kGatewayDigestWithToken));
    // Nor the signature over it.
    ASSERT_EQ(1u, opened.size());
    // The signature is cut from the address that was really opened, from its last "&signa=" to the
    // end, so the test needs no precomputed value.
    const std::string url = pando::Utility::WideToUtf8(opened[0]);
    EXPECT_FALSE(LogMentions(url.substr(url.rfind("&signa="))));
    EXPECT_TRUE(LogMentions("&versionNumber=1.0.5&signa=******"));
}

TEST_F(BrowserPages, OnlyWebAddressesFromTheServerAreOpened)
{
    struct Case {
        std::wstring url;
        bool web;
    };
    // The scheme is matched without regard to case, and a space inside the path is allowed. A
    // leading space, a missing host, a quote or a line break makes the address unacceptable even
    // with an http scheme. The quote case matters because a quote could end a quoted argument on a
    // command line.
    const Case cases[] = {
        {L"http://pay.example.com/ips", true},
        {L"HTTPS://pay.example.com/ips", true},
        {L"https://notice.example.com/a b.html", true},
        {L"file:///C:/Windows/System32/calc.exe", false},
        {L"javascript:alert(1)", false},
        {L"C:\\Windows\\System32\\cmd.exe", false},
        {L"ftp://files.example.com/", false},
        {L"mailto:service@example.com", false},
        {L"", false},
        {L"http://", false},
        {L" http://pay.example.com/", false},
        {L"http://pay.example.com/\" --kiosk", false},
        {L"http://pay.example.com/\r\nx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pando::Utility::WideToUtf8(c.url));
        // The predicate and the opening itself are both checked, so the two cannot drift apart
        // unnoticed.
        EXPECT_EQ(c.web, RestApi::IsWebAddress(c.url));
        opened.clear();
        RestApi::OpenUrl(c.url);
        EXPECT_EQ(c.web ? 1u : 0u, opened.size());
    }
    EXPECT_TRUE(LogMentions("RestApi::OpenUrl: not a web address, not opened: javascript:alert(1)"));
    // A refused address cannot break the log into lines of its own making.
    EXPECT_TRUE(LogMentions("not opened: http://pay.example.com/??x"));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find_first_of("\r\n")) << line;
}

TEST_F(BrowserPages, GatewayAddressThatIsNoWebAddressIsLoggedWithoutItsQuery)
{
    // Signed in, so that the address and not a missing session is what stops the page.
    SignIn();
    client->OpenGatewayRecharge(L"file:///C:/pay.html", 300, L"112233");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(LogMentions("RestApi::OpenUrl: not a web address, not opened: file:///C:/pay.html"));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find(kGatewayDigestWithToken)) << line;
}

// Adds two small photo files and a session to the fixture. The file bytes are chosen so that their
// Base64 text contains "+" and "=", which must be escaped in a form body.
class PhotoForms : public BrowserPages {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so tests do not share or delete each other's
        // files.
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = ProcessTempPath(std::string("networking-photos-") + test);
        std::filesystem::create_directories(folder_);
        // The 24 bits of FB EF BE split into four groups of 111110, or 62, which Base64 writes as
        // "++++".
        Write(L"id.jpg", "\xFB\xEF\xBE");
        // The length is given because the bytes include a zero, where a plain literal would end.
        // The extra 00 10 encodes as "ABA=", giving "++++ABA=" before escaping.
        Write(L"bank.jpg", std::string("\xFB\xEF\xBE\x00\x10", 5));
        // The account forms need a session to go out.
        client->oauthToken = L"tok";
        client->refreshToken = L"ref";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::wstring& name, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before a form reads them.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::wstring Path(const std::wstring& name) const { return (folder_ / name).wstring(); }

    // Looks in the latest job, so at least one form must have been sent. The marker "(absent)"
    // separates a field that is missing from one sent empty.
    std::string Value(const std::string& key) const
    {
        for (const auto& [k, v] : Testing::OwnPairs(transport->jobs.back()->body)) {
            if (k == key)
                return v;
        }
        return "(absent)";
    }

    std::filesystem::path folder_;
};

TEST_F(PhotoForms, AccountCompletionSendsBothPhotosEscapedAndIgnoresTheUnusedPaths)
{
    client->PerfectUserInfo(L"张三", L"1", L"ICBC", L"2", Path(L"id.jpg"), Path(L"bank.jpg"), Path(L"id.jpg"),
                            Path(L"bank.jpg"), L"b", L"z", L"p", L"c", L"a", L"ad", L"e", L"112233", nullptr);
    // Each "+" becomes %2b, and the encoded text ends in a newline, escaped as %0a.
    EXPECT_EQ("%2b%2b%2b%2b%0a", Value("idPic"));
    EXPECT_EQ("%2b%2b%2b%2bABA%3d%0a", Value("bankPic"));
    // The third and fourth paths name readable files, yet both fields go out empty: this form does
    // not use them.
    EXPECT_EQ("", Value("idBackPic"));
    EXPECT_EQ("", Value("idHandPic"));

    // The second form takes two photos. One that cannot be read is sent as an empty field, while
    // the back photo is not a field of this form at all.
    client->PerfectUserInfor(L"张三", L"1", L"ICBC", L"2", Path(L"bank.jpg"), Path(L"missing.jpg"), L"b", L"z", L"p",
                             L"c", L"a", L"ad", L"e", L"112233", nullptr);
    EXPECT_EQ("%2b%2b%2b%2bABA%3d%0a", Value("idPic"));
    EXPECT_EQ("", Value("bankPic"));
    EXPECT_EQ("(absent)", Value("idBackPic"));
}

TEST_F(PhotoForms, BankCardPhotoIsLeftOutWhenItCannotBeRead)
{
    client->DoUpdateBankCard(L"CMB", L"b", L"6225", Path(L"id.jpg"), nullptr);
    EXPECT_EQ("%2b%2b%2b%2b%0a", Value("bankCardPic"));
    client->DoUpdateBankCard(L"CMB", L"b", L"6225", Path(L"missing.jpg"), nullptr);
    // Here an unreadable photo drops its field entirely, unlike the account forms, which keep it
    // empty.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"bankCode", "CMB"}, {"bankNo", "6225"}, {"branch", "b"}}),
              Testing::OwnPairs(transport->jobs.back()->body));
}

// Sends the same card with and without a photo and compares the signatures. The pinned clock gives
// both forms the same time, so a difference would point to the photo having been signed.
TEST_F(PhotoForms, PhotosStayOutOfTheSignature)
{
    client->DoUpdateBankCard(L"CMB", L"b", L"6225", Path(L"id.jpg"), nullptr);
    const std::string withPhoto = transport->jobs.back()->body;
    client->DoUpdateBankCard(L"CMB", L"b", L"6225", Path(L"missing.jpg"), nullptr);
    const std::string withoutPhoto = transport->jobs.back()->body;
    const auto signature = [](const std::string& body) { return body.substr(body.rfind("&signa=")); };
    EXPECT_EQ(signature(withoutPhoto), signature(withPhoto));
}

} // namespace
} // namespace Networking
