// What the client's log shows of a request and its reply: every form of
// every operation and the replies that carry session tokens, codes, identity
// and card numbers. The keys stay readable; their values never reach the log.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeTransport.h"
#include "OperationTable.h"
#include "foundation/Clock.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "networking/SecretMasking.h"

namespace Networking {
namespace {

using Testing::FakeTransport;
using Testing::LogLines;
using Testing::OperationCase;
using Testing::OperationTable;
using Testing::Outcome;

constexpr const char* kMasked = "******";

// Form keys whose values would let a reader of the log act as the user, and
// the signature, a digest over them and a secret of the program.
const std::set<std::string>& SecretFormKeys()
{
    static const std::set<std::string> keys{"pwd",     "newPwd",     "payPwd", "newPayPwd", "oauthToken",
                                            "smsCode", "verifyCode", "idNo",   "bankNo",    "signa"};
    return keys;
}

// The form of a logged request line: the text after the "?" of the URL, up
// to where the line goes on (" failed: ..." or " returned:...").
std::string LoggedForm(const std::string& line)
{
    const size_t query = line.find('?');
    if (query == std::string::npos)
        return {};
    size_t end = line.find(" failed: code = ", query);
    if (end == std::string::npos)
        end = line.find(" returned:\r\n", query);
    return line.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
}

std::vector<std::pair<std::string, std::string>> Pairs(const std::string& form)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start < form.size()) {
        const size_t end = std::min(form.find('&', start), form.size());
        const std::string pair = form.substr(start, end - start);
        const size_t equals = pair.find('=');
        pairs.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
        start = end + 1;
    }
    return pairs;
}

std::string Envelope(const std::string& data)
{
    return R"({"resCode":39321,"resMsg":"ok","resData":)" + data + "}";
}

class LogMasking : public ::testing::Test {
protected:
    LogMasking()
    {
        auto owned = std::make_unique<FakeTransport>();
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter(log.Writer());
        client->SetSessionLostHandler([] {});
    }

    const OperationCase& Operation(const std::string& name)
    {
        for (const OperationCase& operation : OperationTable()) {
            if (operation.name == name)
                return operation;
        }
        throw std::logic_error("no operation " + name);
    }

    // Calls the operation in the table's session and answers it with the
    // body (transfer code 0) or fails its transfer.
    Outcome Run(const OperationCase& operation, const std::string& body, int transferCode = 0)
    {
        client->oauthToken = Testing::kTableToken;
        client->refreshToken = Testing::kTableRefreshToken;
        Outcome outcome;
        operation.call(*client, outcome);
        transport->Finish(transport->jobs.size() - 1, body, transferCode);
        client->DispatchResults();
        return outcome;
    }

    pando::Utility::ScopedClockPin clock{123456789, 1700000000};
    LogLines log;
    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
};

TEST_F(LogMasking, RequestLinesKeepTheKeysButNoSecretValueOfAnyForm)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        Run(operation, "", 7);
        Run(operation, Envelope(operation.replyData.empty() ? "{}" : operation.replyData));

        int requestLines = 0;
        for (const std::string& line : lines.Lines()) {
            const std::string form = LoggedForm(line);
            if (form.empty())
                continue;
            ++requestLines;
            std::set<std::string> logged;
            for (const auto& [key, value] : Pairs(form)) {
                logged.insert(key);
                if (SecretFormKeys().count(key) != 0) {
                    EXPECT_EQ(kMasked, value) << key << " in " << line;
                }
            }
            EXPECT_EQ(1u, logged.count("oauthToken")) << line;
            for (const auto& [key, value] : operation.form) {
                EXPECT_EQ(1u, logged.count(key)) << key << " missing from " << line;
                if (SecretFormKeys().count(key) != 0 && value.size() >= 4) {
                    EXPECT_EQ(std::string::npos, line.find("=" + value + "&")) << key << " in " << line;
                }
            }
        }
        EXPECT_EQ(2, requestLines);
    }
}

TEST_F(LogMasking, LoggedRepliesKeepTheKeysButNoTokenCodeIdentityOrCardNumber)
{
    struct Case {
        const char* name;
        const char* operation;
        std::string body;
        std::vector<std::string> secrets;
        std::vector<std::string> maskedKeys;  // each logged as "key":"******"
        std::wstring summary;                 // what the callback still receives
    };
    const Case cases[] = {
        {"login tokens", "Login",
         Envelope(R"({"tokenInfo":{"oauthToken":"OAUTH-SECRET-1","refreshToken":"REFRESH-SECRET-1"}})"),
         {"OAUTH-SECRET-1", "REFRESH-SECRET-1"}, {"oauthToken", "refreshToken"},
         L"OAUTH-SECRET-1|REFRESH-SECRET-1|0|0"},
        {"registration tokens", "Register",
         Envelope(R"({ "oauthToken" : "OAUTH-SECRET-2" ,
                       "refreshToken":"REFRESH-SECRET-2"})"),
         {"OAUTH-SECRET-2", "REFRESH-SECRET-2"}, {"refreshToken"}, L"OAUTH-SECRET-2|REFRESH-SECRET-2"},
        {"mall token", "GetMallToken", Envelope(R"({"mallToken":"MALL-SECRET-3"})"), {"MALL-SECRET-3"},
         {"mallToken"}, L"MALL-SECRET-3"},
        {"identity and card numbers", "GetUserInfo",
         Envelope(R"({"realName":"张三","idNo":"110101198001010011","bankNo":"6222020200112233445"})"),
         {"110101198001010011", "6222020200112233445"}, {"idNo", "bankNo"}, L"张三|6222020200112233445"},
        {"identity number written as a number", "GetUserInfo",
         Envelope(R"({"realName":"李四","idNo":110101198001010022,"bankNo":6222020200112233446})"),
         {"110101198001010022", "6222020200112233446"}, {"idNo", "bankNo"}, L"李四|6222020200112233446"},
        {"card numbers of a list", "GetRechargeBankList",
         Envelope(R"({"list":[{"bankCode":"ICBC","bankNo":"6222000011110001"},{"bankNo":"6222000011110002"}]})"),
         {"6222000011110001", "6222000011110002"}, {"bankNo"}, L"6222000011110001,6222000011110002"},
        {"escaped quotation marks inside a token", "GetMallToken",
         Envelope(R"({"mallToken":"MALL\"SECRET\\\"4"})"), {"SECRET"}, {"mallToken"}, L"MALL\"SECRET\\\"4"},
        {"reply cut short", "Login", R"({"resCode":39321,"resData":{"tokenInfo":{"oauthToken":"OAUTH-SECRET-5)",
         {"OAUTH-SECRET-5"}, {}, L"tok|ref|0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        const Outcome outcome = Run(Operation(c.operation), c.body);
        EXPECT_EQ(1, outcome.calls);
        EXPECT_EQ(c.summary, outcome.summary);
        bool replyLogged = false;
        for (const std::string& line : lines.Lines()) {
            replyLogged = replyLogged || line.find(" returned:\r\n ") != std::string::npos;
            for (const std::string& secret : c.secrets)
                EXPECT_EQ(std::string::npos, line.find(secret)) << line;
        }
        EXPECT_TRUE(replyLogged);
        for (const std::string& key : c.maskedKeys)
            EXPECT_TRUE(lines.Contains("\"" + key + "\":\"" + kMasked + "\"")) << key;
    }
}

// Signed download and payment addresses carry their signatures and tokens
// in the query: a logged reply shows every address up to its query, as the
// lines that open or download an address do, and the callback still gets
// the whole address.
TEST_F(LogMasking, LoggedRepliesShowEveryAddressWithoutItsQuery)
{
    struct Case {
        const char* name;
        const char* operation;
        std::string body;
        std::vector<std::string> logged;  // each a part of the logged reply
        std::wstring summary;
    };
    const Case cases[] = {
        {"signed download address", "GetClientVersion",
         Envelope(R"({"windows":{"downloadUrl":"http://dl.example.com/ostrane-setup.exe?Expires=1&Signature=SIG-SECRET",)"
                  R"("latestVersion":"2.0.6","minVersion":"2.0.1"}})"),
         {R"("downloadUrl":"http://dl.example.com/ostrane-setup.exe","latestVersion":"2.0.6")"},
         L"2.0.1|2.0.6|http://dl.example.com/ostrane-setup.exe?Expires=1&Signature=SIG-SECRET"},
        {"escaped slashes, a fragment", "GetClientVersion",
         Envelope(R"({"windows":{"downloadUrl":"HTTPS:\/\/dl.example.com\/s.exe#SIG-SECRET","minVersion":"2"}})"),
         {R"("downloadUrl":"HTTPS:\/\/dl.example.com\/s.exe","minVersion":"2")"},
         L"2||HTTPS://dl.example.com/s.exe#SIG-SECRET"},
        {"question mark written as an escape", "GetClientVersion",
         Envelope(R"({"windows":{"downloadUrl":" http://h/s.exe\u003fsig=SIG-SECRET"}})"),
         {R"({"downloadUrl":" http://h/s.exe"})"}, L"|| http://h/s.exe?sig=SIG-SECRET"},
        {"payment page", "IpsToRecharge",
         Envelope(R"({"doRechargeUrl":"https://pay.example.com/ips/recharge.do?order=1&sign=SIG-SECRET"})"),
         {R"({"doRechargeUrl":"https://pay.example.com/ips/recharge.do"})"},
         L"https://pay.example.com/ips/recharge.do?order=1&sign=SIG-SECRET"},
        {"notices, texts with question marks kept", "GetNotices",
         Envelope(R"({"list":[{"title":"有问题?请来电","url":"http://n.example.com/a?session=SIG-SECRET"},)"
                  R"({"title":"b","url":"http://n.example.com/b"}]})"),
         {R"({"title":"有问题?请来电","url":"http://n.example.com/a"})", R"({"title":"b","url":"http://n.example.com/b"})"},
         L"有问题?请来电,b"},
        {"reply cut short inside the address", "GetClientVersion",
         R"({"resCode":39321,"resData":{"windows":{"downloadUrl":"http://h/s.exe?sig=SIG-SECRET)",
         {R"({"downloadUrl":"http://h/s.exe)"}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        const Outcome outcome = Run(Operation(c.operation), c.body);
        EXPECT_EQ(1, outcome.calls);
        EXPECT_EQ(c.summary, outcome.summary);
        std::string reply;
        for (const std::string& line : lines.Lines()) {
            EXPECT_EQ(std::string::npos, line.find("SIG-SECRET")) << line;
            if (line.find(" returned:\r\n ") != std::string::npos)
                reply = line;
        }
        for (const std::string& part : c.logged)
            EXPECT_NE(std::string::npos, reply.find(part)) << part << " in " << reply;
    }
}

TEST_F(LogMasking, RepliesWithoutSecretsAreLoggedAsTheyCame)
{
    const std::string body = Envelope(R"({"list":[{"bankCode":"ICBC","bankName":"工商银行"}],"note":"idNo"})");
    Run(Operation("GetBankList"), body);
    EXPECT_TRUE(log.Contains(" returned:\r\n " + body));
}

TEST(SecretMembers, MaskedWhereverTheyStandAndHoweverTheyAreWritten)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"({"a":{"oauthToken":{"x":"S1"}},"b":2})", R"({"a":{"oauthToken":"******"},"b":2})"},
        {R"({"oauth\u0054oken":"S2"})", R"({"oauth\u0054oken":"******"})"},
        {R"({"bankNo" : [ "S3" , "S4" ] , "k":1})", R"({"bankNo" : "******" , "k":1})"},
        {R"({"smsCode":123456})", R"({"smsCode":"******"})"},
        {R"({"pwd":"S5)", R"({"pwd":"******")"},
        {R"({"idNo":{"a":1}}x,"idNo":1)", R"({"idNo":"******"}x,"idNo":"******")"},
        {R"(["idNo","x"])", R"(["idNo","x"])"},
        {"<html>idNo: 1</html>", "<html>idNo: 1</html>"},
        {R"({"realName":"idNo","note":"\"idNo\":1"})", R"({"realName":"idNo","note":"\"idNo\":1"})"},
        {"", ""},
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(masked, MaskSecretMembers(text)) << text;
        EXPECT_EQ(masked, MaskSecretMembers(masked)) << text;
    }
}

TEST(AddressQueries, CutInEveryStringThatIsAWebAddressAndNowhereElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"({"a":"http://h/p?x=1","b":["ftp://h/f#y"],"http://k?q":1})",
         R"({"a":"http://h/p","b":["ftp://h/f"],"http://k":1})"},
        {R"({"u":"http:\/\/h\/p\u003Fx","v":"http://h/p\\?x"})", R"({"u":"http:\/\/h\/p","v":"http://h/p\\"})"},
        {R"({"t":"see http://h/p?x","w":"www.h.com/p?x","s":"1http://h?x","e":"://h?x"})",
         R"({"t":"see http://h/p?x","w":"www.h.com/p?x","s":"1http://h?x","e":"://h?x"})"},
        {R"({"u":"http://h/p"})", R"({"u":"http://h/p"})"},
        {R"({"u":"http://h/p?x)", R"({"u":"http://h/p)"},
        {R"({"u":"http://h/\u00e9?x","v":"http://h/\u003"})", R"({"u":"http://h/\u00e9","v":"http://h/\u003"})"},
        {"<html>http://h/p?x</html>", "<html>http://h/p?x</html>"},
        {"", ""},
    };
    for (const auto& [text, cut] : cases) {
        EXPECT_EQ(cut, CutAddressQueries(text)) << text;
        EXPECT_EQ(cut, CutAddressQueries(cut)) << text;
    }
}

} // namespace
} // namespace Networking
