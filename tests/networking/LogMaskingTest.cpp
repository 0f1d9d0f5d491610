// What the client's log shows of a request and its reply: every form of
// every operation and the replies that carry session tokens, codes, identity
// and card numbers, names, phone numbers and addresses. The keys stay
// readable; their values never reach the log (a phone number's last four
// digits aside), and of a reply no more than its first 4 KiB.

#include <gtest/gtest.h>

#include <map>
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

// Sends operations through a RestApi over a fake transport and compares the captured log lines
// with the text that masking should leave. The fixture's tests take an operation from the table,
// let Run finish its transfer and look at both the log and the callback's outcome, since masking
// must change only the former. The tests without the fixture call the masking, address and cutting
// functions directly, with broken and cut texts too. The mask is six stars whatever the length of
// the value, so it does not give the length away.
const std::string kMasked = "******";

// Form keys whose values would let a reader of the log act as the user or
// find out who the user is, and the signature, a digest over them and a
// secret of the program.
const std::set<std::string>& SecretFormKeys()
{
    // The request test checks only keys that stand here or in PhoneFormKeys, so a new form field
    // with a secret value has to be added to one of them, or its value goes unchecked.
    static const std::set<std::string> keys{
        "pwd",      "newPwd",          "payPwd",          "newPayPwd",     "oauthToken",     "smsCode",
        "verifyCode", "idNo",          "bankNo",          "signa",         "realName",       "takeDeliveryMan",
        "takeDeliveryAddress", "mailConsignee", "extractAddress", "address", "email",         "zipCode"};
    return keys;
}

// Phone numbers: the log keeps their last four digits.
const std::set<std::string>& PhoneFormKeys()
{
    // A key must not stand in both sets: SecretFormKeys expects the bare mask, while a phone
    // number is expected as the mask and four digits, "******8000" for 13800138000.
    static const std::set<std::string> keys{"mobile", "mobilePhone", "phone", "contractPhone"};
    return keys;
}

// The form of a logged request line: the text after the "?" of the URL, up
// to where the line goes on (" failed: ..." or " returned:...").
std::string LoggedForm(const std::string& line)
{
    // A line without a "?" gives an empty form, which the caller takes as "not a request line".
    const size_t query = line.find('?');
    if (query == std::string::npos)
        return {};
    size_t end = line.find(" failed: code = ", query);
    if (end == std::string::npos)
        end = line.find(" returned:\r\n", query);
    return line.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
}

// Splits a form into keys and values in their order, keeping duplicates and leaving escapes as
// they are. "a=1&b" gives (a, 1) and (b, empty).
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& form)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start < form.size()) {
        // For the last pair find returns npos, which min turns into the size. The next start is
        // then past the end and the loop stops.
        const size_t end = std::min(form.find('&', start), form.size());
        const std::string pair = form.substr(start, end - start);
        const size_t equals = pair.find('=');
        // Only the first "=" separates, so a value may contain more of them.
        pairs.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
        start = end + 1;
    }
    return pairs;
}

// The data goes in as raw JSON, so a caller passes an object and not a quoted string.
std::string Envelope(const std::string& data)
{
    return R"({"resCode":39321,"resMsg":"ok","resData":)" + data + "}";
}

// A client with a fake transport and a captured log. Tests that look at single cases replace the
// log writer with one of their own, so that lines of an earlier case cannot satisfy or spoil a
// check.
class LogMasking : public ::testing::Test {
protected:
    LogMasking()
    {
        auto owned = std::make_unique<FakeTransport>();
        // The plain pointer has to be taken before the move below, which leaves the unique_ptr
        // empty. The transport then belongs to the client, and the fixture only uses it to finish
        // jobs.
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter(log.Writer());
        client->SetSessionLostHandler([] {});
    }

    // Looks an operation up by its name in the table. An unknown name throws, so a misspelled one
    // fails the test at once and does not pass by checking nothing.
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
        // Set before each call, so that a session changed by an earlier login or other reply does
        // not carry over into this request.
        client->oauthToken = Testing::kTableToken;
        client->refreshToken = Testing::kTableRefreshToken;
        Outcome outcome;
        operation.call(*client, outcome);
        // Finished jobs stay in the list, so the one that the call has just added is the last.
        transport->Finish(transport->jobs.size() - 1, body, transferCode);
        // Results reach the callback through this call. It has to come after Finish and before the
        // outcome is returned, or the outcome would still be empty.
        client->DispatchResults();
        return outcome;
    }

    // The order of these members matters: the clock is pinned before the constructor's body
    // creates the client, and the client, declared last, is destroyed first, while the log and the
    // pin still exist.
    pando::Utility::ScopedClockPin clock{123456789, 1700000000};
    LogLines log;
    FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
};

// Runs each operation of the table twice, once with a failed transfer and once with a reply,
// because the two outcomes are logged in different forms and both carry the request's form.
TEST_F(LogMasking, RequestLinesKeepTheKeysButNoSecretValueOfAnyForm)
{
    for (const OperationCase& operation : OperationTable()) {
        SCOPED_TRACE(operation.name);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        Run(operation, "", 7);
        // An operation without sample data gets an empty object, which keeps the envelope valid
        // JSON.
        Run(operation, Envelope(operation.replyData.empty() ? "{}" : operation.replyData));

        int requestLines = 0;
        for (const std::string& line : lines.Lines()) {
            const std::string form = LoggedForm(line);
            if (form.empty())
                continue;
            ++requestLines;
            std::map<std::string, std::string> logged;
            for (const auto& [key, value] : Pairs(form)) {
                // The map keeps the last value of a repeated key, so the secret check below is
                // made on each pair as it is read and not on the map afterwards.
                logged[key] = value;
                if (SecretFormKeys().count(key) != 0) {
                    EXPECT_EQ(kMasked, value) << key << " in " << line;
                }
            }
            // The session token is part of each request, also where the table's form does not list
            // it.
            EXPECT_EQ(1u, logged.count("oauthToken")) << line;
            for (const auto& [key, value] : operation.form) {
                EXPECT_EQ(1u, logged.count(key)) << key << " missing from " << line;
                // Looks for the plain value anywhere in the line, between "=" and "&" so that part
                // of a longer value does not match. Shorter values are left to the comparison with
                // the mask above.
                if (SecretFormKeys().count(key) != 0 && value.size() >= 4) {
                    EXPECT_EQ(std::string::npos, line.find("=" + value + "&")) << key << " in " << line;
                }
                if (PhoneFormKeys().count(key) != 0) {
                    // The phone numbers in the table need at least four characters, or substr
                    // would throw.
                    EXPECT_EQ(kMasked + value.substr(value.size() - 4), logged[key]) << key << " in " << line;
                }
                if (key == "userName") {
                    EXPECT_EQ(value, logged[key]) << line;
                }
            }
        }
        // One line for the failed transfer and one for the reply. Without this count a request
        // that is not logged at all would pass.
        EXPECT_EQ(2, requestLines);
    }
}

// Sends replies with known secrets and checks both sides: no log line contains a secret, and the
// callback still receives the real values.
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
    // The second case expects only refreshToken in the compact form, because blanks around the
    // colon of oauthToken stay in the log. In the quotation mark case "SECRET" stands behind an
    // escaped quotation mark: a mask that took it for the end of the string would leave the rest
    // readable. The reply cut short does not parse, so its token must reach neither the log nor
    // the callback.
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
            // Remembers that the reply was logged at all; otherwise the missing secrets would
            // prove nothing.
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
            // Checked on each line, while the expected parts below are looked for only in the line
            // that carries the reply.
            EXPECT_EQ(std::string::npos, line.find("SIG-SECRET")) << line;
            if (line.find(" returned:\r\n ") != std::string::npos)
                reply = line;
        }
        for (const std::string& part : c.logged)
            EXPECT_NE(std::string::npos, reply.find(part)) << part << " in " << reply;
    }
}

// Masking must leave other replies unchanged byte for byte. Here "idNo" is the value of a member
// and not its key, so it has to stay.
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
        {R"({"realName":"idNo","note":"\"idNo\":1"})", R"({"realName":"******","note":"\"idNo\":1"})"},
        {"", ""},
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(masked, MaskSecretMembers(text)) << text;
        // Masking a masked text must change nothing.
        EXPECT_EQ(masked, MaskSecretMembers(masked)) << text;
    }
}

// Names, phone numbers, mail and postal addresses at any depth; a phone
// keeps its last four digits only when it is known whole and they are
// digits. The login's user name stays: it names the account.
TEST(SecretMembers, PersonalDataMaskedPhonesKeepTheirLastFourDigits)
{
    // "138" is too short, "1380013800a" ends in a letter and the third number of that case
    // contains an escape, so these are masked whole. A bare number becomes a string: 13700137000
    // turns into "******7000". Of the cut texts only the last keeps 8000, because its closing
    // quotation mark shows that the number is complete; the bare 13800138 might go on.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"realName":"张三","mobilePhone":"13800138000","userName":"13800138000"})",
         R"({"realName":"******","mobilePhone":"******8000","userName":"13800138000"})"},
        {R"({"list":[{"takeDeliveryMan":"张三","contractPhone":"13900139000","takeDeliveryAddress":"建国路88号"}]})",
         R"({"list":[{"takeDeliveryMan":"******","contractPhone":"******9000","takeDeliveryAddress":"******"}]})"},
        {R"({"a":{"b":{"mailConsignee":"李四","extractAddress":"提货点","address":"建国路88号"}}})",
         R"({"a":{"b":{"mailConsignee":"******","extractAddress":"******","address":"******"}}})"},
        {R"({"email":"zhangsan@example.com","zipCode":100022,"mobile":13700137000,"x":1})",
         R"({"email":"******","zipCode":"******","mobile":"******7000","x":1})"},
        {R"({"phone":"138","mobile":"1380013800a","contractPhone":"1380013\u0038000"})",
         R"({"phone":"******","mobile":"******","contractPhone":"******"})"},
        {R"({"mobile":{"n":"13800138000"},"phone":["13800138000"]})", R"({"mobile":"******","phone":"******"})"},
        // Cut short inside the number: what stands there are not its last digits.
        {R"({"mobilePhone":"1380013)", R"({"mobilePhone":"******")"},
        {R"({"mobilePhone":13800138)", R"({"mobilePhone":"******")"},
        {R"({"realName":"张)", R"({"realName":"******")"},
        {R"({"mobilePhone":"13800138000")", R"({"mobilePhone":"******8000")"},
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(masked, MaskSecretMembers(text)) << text;
        // A second pass must also keep the four digits: "******8000" stays as it is.
        EXPECT_EQ(masked, MaskSecretMembers(masked)) << text;
    }
}

// Checks the same rules through the client, with replies to real operations. The account number
// and the status in the expected parts show that members next to the personal ones stay readable.
TEST_F(LogMasking, LoggedRepliesShowNoPersonalData)
{
    struct Case {
        const char* name;
        const char* operation;
        std::string data;
        std::vector<std::string> personal;  // none of them on any line
        std::vector<std::string> logged;    // each a part of the logged reply
    };
    // Pictures are masked like names, whether they come as encoded data, as an address or as an
    // object.
    const Case cases[] = {
        {"login", "Login",
         R"({"tokenInfo":{"oauthToken":"o","refreshToken":"r"},"realName":"张三","mobilePhone":"13812345678",)"
         R"("bussinessAccount":"8000000001"})",
         {"张三", "13812345678"}, {R"("realName":"******","mobilePhone":"******5678","bussinessAccount":"8000000001")"}},
        {"account", "GetUserInfo",
         R"({"realName":"王五","mobile":"13600136000","address":"建国路88号","email":"w@example.com","zipCode":"100022"})",
         {"王五", "13600136000", "建国路88号", "w@example.com", "100022"},
         {R"({"realName":"******","mobile":"******6000","address":"******","email":"******","zipCode":"******"})"}},
        {"deliveries", "GetExtractApplyList",
         R"({"list":[{"takeDeliveryMan":"赵六","contractPhone":"13500135000","takeDeliveryAddress":"朝阳区1号",)"
         R"("mailConsignee":"钱七","extractAddress":"提货点甲"}]})",
         {"赵六", "13500135000", "朝阳区1号", "钱七", "提货点甲"},
         {R"({"takeDeliveryMan":"******","contractPhone":"******5000","takeDeliveryAddress":"******",)"
          R"("mailConsignee":"******","extractAddress":"******"})"}},
        {"pick-up places", "GetExtractAddressList", R"({"list":[{"address":"提货点乙"}]})", {"提货点乙"},
         {R"({"address":"******"})"}},
        {"pictures of identity and bank cards", "GetUserInfo",
         R"({"idPic":"/9j/4AAQ-ID-FRONT","idBackPic":"http://p.example.com/ID-BACK.jpg","idHandPic":"ID-IN-HAND",)"
         R"("bankPic":"/9j/4AAQ-BANK-FRONT","bankCardPic":{"data":"CARD-PHOTO"},"status":1})",
         {"ID-FRONT", "ID-BACK", "ID-IN-HAND", "BANK-FRONT", "CARD-PHOTO"},
         {R"({"idPic":"******","idBackPic":"******","idHandPic":"******","bankPic":"******",)"
          R"("bankCardPic":"******","status":1})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        client->SetLogWriter(lines.Writer());
        EXPECT_EQ(1, Run(Operation(c.operation), Envelope(c.data)).calls);
        std::string reply;
        for (const std::string& line : lines.Lines()) {
            for (const std::string& personal : c.personal)
                EXPECT_EQ(std::string::npos, line.find(personal)) << line;
            if (line.find(" returned:\r\n ") != std::string::npos)
                reply = line;
        }
        for (const std::string& part : c.logged)
            EXPECT_NE(std::string::npos, reply.find(part)) << part << " in " << reply;
    }
}

// Whether the text is whole UTF-8 sequences.
bool IsWholeUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence. A byte from 0x80 to 0xBF cannot begin
        // one and gives 0. The character 张 has three bytes, so a text that ends after two of them
        // is refused by the length check below.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        i += length;
    }
    return true;
}

// A reply is cut to its first 4 KiB before it is masked: wherever the cut
// falls, inside a name, a phone number or a token, nothing of them shows
// but what the whole reply shows, and the text stays whole UTF-8.
TEST(ReplyForLogCut, AnyReplyShowsAtMostItsFirstFourKilobytesMasked)
{
    const std::string member = R"("title":"书画","realName":"张三丰","mobilePhone":"13800138000","oauthToken":"TOKEN-SECRET",)";
    // The long run of blanks keeps the reply over the limit at each offset and puts the identity
    // number well behind the cut.
    const std::string tail = std::string(10000, ' ') + R"("idNo":"110101198001010011"}})";
    // Single characters of the name, and each run of four digits in the phone number except its
    // last, 8000, which a complete number may show.
    const char* const hidden[] = {"张", "三", "丰", "1380", "3800", "8001", "0013", "0138", "TOKEN", "SECRET", "1101"};
    // Moves the cut byte by byte through the members, from just before the first to one byte past
    // the last, so that it also falls inside characters, keys and quotation marks.
    for (size_t offset = 0; offset <= member.size() + 1; ++offset) {
        SCOPED_TRACE(offset);
        // The cut falls "offset" bytes into the members.
        const std::string head = R"({"resCode":39321,"resData":{)";
        // The head and the blanks together are "offset" bytes shorter than the limit, so exactly
        // that many bytes of the members come before the cut.
        const std::string reply = head + std::string(kLoggedReplyLength - head.size() - offset, ' ') + member + tail;
        const std::string logged = ReplyForLog(reply);
        // A cut reply ends with the length of the whole reply in bytes, not the length of what is
        // shown.
        const std::string mark = "...(" + std::to_string(reply.size()) + ")";
        ASSERT_GE(logged.size(), mark.size());
        EXPECT_EQ(mark, logged.substr(logged.size() - mark.size()));
        EXPECT_LE(logged.size(), kLoggedReplyLength + mark.size());
        // The mark is taken off first, because a character cut in half would stand right before
        // it.
        EXPECT_TRUE(IsWholeUtf8(logged.substr(0, logged.size() - mark.size())));
        EXPECT_EQ(0u, logged.find(head));
        for (const char* part : hidden)
            EXPECT_EQ(std::string::npos, logged.find(part)) << part << " in " << logged.substr(4000);
        // Cut inside the phone number: its last digits are not known, it is
        // masked whole (and the mask may be cut in turn).
        const size_t phone = member.find("13800138000");
        // From one to all eleven digits are before the cut, but not the closing quotation mark.
        // Even with all eleven the number is not known to be complete; one byte later it is, and
        // 8000 may show.
        if (offset > phone && offset <= phone + 11) {
            const std::string key = R"("mobilePhone":")";
            const size_t value = logged.find(key) + key.size();
            // Keeps the length computed for the next substr from wrapping round below zero.
            ASSERT_LE(value, logged.size() - mark.size());
            const std::string rest = logged.substr(value, logged.size() - mark.size() - value);
            // The name's mask is three bytes shorter than 张三丰. With one digit before the cut, at
            // most four bytes are left for the phone's value, so a mask of four stars is accepted
            // as a beginning of the full one.
            EXPECT_TRUE(rest == kMasked + "\"" || kMasked.compare(0, rest.size(), rest) == 0) << rest;
        }
    }
}

TEST(ReplyForLogCut, ShortRepliesAreNotCutAndHugeOnesCostTheSame)
{
    // The text around the filling takes eight bytes, six before and two after, so the reply is
    // exactly as long as the limit. That length must still be logged whole and without a mark.
    const std::string exact = R"({"a":")" + std::string(kLoggedReplyLength - 8, 'x') + R"("})";
    ASSERT_EQ(kLoggedReplyLength, exact.size());
    EXPECT_EQ(exact, ReplyForLog(exact));

    // Short, but its masks would make it longer than the log shows.
    std::string manyCodes = "{";
    // Each member has eight bytes and the last is added below the limit less eight, so the text
    // stays under the limit. Masked, a member has fifteen bytes, and the result is too long.
    while (manyCodes.size() < kLoggedReplyLength - 8)
        manyCodes += R"("pwd":1,)";
    const std::string shownCodes = ReplyForLog(manyCodes);
    // The opening brace and two masked members of fifteen bytes make 31.
    EXPECT_EQ(R"({"pwd":"******","pwd":"******",)", shownCodes.substr(0, 31));
    // The shown text is cut again after masking, exactly at the limit, and the mark gives the
    // length from before masking.
    EXPECT_EQ("...(" + std::to_string(manyCodes.size()) + ")", shownCodes.substr(kLoggedReplyLength));

    const std::string huge = R"({"realName":"张三","note":")" + std::string(20u * 1024 * 1024, 'x') + R"("})";
    const std::string logged = ReplyForLog(huge);
    EXPECT_EQ(0u, logged.find(R"({"realName":"******","note":"xxx)"));
    // The last full stop is the third of the mark's three, so going back two finds where the mark
    // begins.
    EXPECT_EQ("...(" + std::to_string(huge.size()) + ")", logged.substr(logged.find_last_of('.') - 2));
    // The mark of this reply has 13 bytes: four before the number, eight digits and the closing
    // bracket.
    EXPECT_LE(logged.size(), kLoggedReplyLength + 16);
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
        // Cutting a text that has already been cut must change nothing.
        EXPECT_EQ(cut, CutAddressQueries(cut)) << text;
    }
}

} // namespace
} // namespace Networking
