/*
 * Describes the client's operations as data, so that one test loop can run them all: a row holds
 * the call to make, the path and form fields it must send, a sample reply and the summary that
 * reply must give. Small adapters build the callbacks, whose arguments differ widely, and flatten
 * whatever arrives into one text in an Outcome. They keep a reference to that Outcome, which
 * therefore has to live until the callback has run. OperationTable builds the rows on first use
 * and hands out the same vector afterwards. For the sending side, AllPairs and OwnPairs split a
 * form body into pairs that can be held against a row, and ExpectedFormValue works out the one
 * value that depends on the session token.
 */
#include "OperationTable.h"

#include <cwchar>
#include <initializer_list>

#include "networking/FormEncoding.h"
#include "foundation/TextConversion.h"

namespace Networking::Testing {
namespace {

// Written in hexadecimal, unlike the code below; in decimal it is 39321.
constexpr int kSuccess = 0x9999;
constexpr int kRefused = 40200;  // the stand-in's refusal by a business rule

// The parts joined by "|"; "" when every part is empty.
std::wstring Join(std::initializer_list<std::wstring> parts)
{
    // Emptiness is tracked apart from the joined text, because the separators alone make that text
    // non-empty: two empty parts would leave "|".
    bool allEmpty = true;
    std::wstring joined;
    for (const std::wstring& part : parts) {
        allEmpty = allEmpty && part.empty();
        // Comparing addresses tells the first part from later ones even while the joined text is
        // still empty. Thus {"", "x"} gives "|x" and not "x", and a value that lands in the wrong
        // position changes the summary.
        if (!joined.empty() || &part != parts.begin())
            joined += L"|";
        joined += part;
    }
    // A callback that delivers nothing but empty texts thus matches an empty expected summary,
    // whatever its number of parts.
    return allEmpty ? std::wstring() : joined;
}

// Zero becomes an empty string so that Join can reduce a callback with only zero amounts to "". A
// single zero among other amounts shows as an empty place between two separators.
std::wstring Number(double value)
{
    wchar_t text[64];
    // %g keeps six significant digits: 1500.75 stays as it is, but 1234567 would turn into
    // 1.23457e+06. Amounts in the sample replies need to fit in six digits if the summary is to
    // check them exactly.
    std::swprintf(text, 64, L"%g", value);
    return value == 0.0 ? std::wstring() : std::wstring(text);
}

// False gives "0" and not an empty string, so a summary with flags is never reduced to "". Two
// empty texts and two false flags come to "||0|0".
std::wstring Flag(bool value)
{
    return value ? L"1" : L"0";
}

// The count goes up on each call while the other members are overwritten. A callback that runs
// twice is therefore visible in the count, even when both runs deliver the same values.
void Record(Outcome& outcome, int code, const std::wstring& message, std::wstring summary)
{
    ++outcome.calls;
    outcome.code = code;
    outcome.message = message;
    outcome.summary = std::move(summary);
}

// For operations that report only a code and a message. The summary is set to an empty text
// explicitly, so nothing remains from an earlier use of the same Outcome.
RestApi::ResultCallback Result(Outcome& o)
{
    return [&o](int code, const std::wstring& message) { Record(o, code, message, L""); };
}

// The described items joined by ",".
template <class Container, class Describe>
RestApi::ItemsCallback<Container> Items(Outcome& o, Describe describe)
{
    // The describing function is copied into the callback because the argument may be a temporary
    // that is gone by the time the reply arrives; the Outcome is taken by reference because the
    // test reads it afterwards.
    return [&o, describe](int code, const std::wstring& message, const Container& items) {
        std::wstring summary;
        // Items are taken in the order of the container, so the summary checks their order as well
        // as their values. The comma depends on text already being there: an empty description at
        // the front leaves no trace, unlike an empty part in Join.
        for (const auto& item : items)
            summary += (summary.empty() ? L"" : L",") + describe(item);
        Record(o, code, message, summary);
    };
}

// The text is the summary unchanged, for operations that return a single value such as a token or
// a payment address.
RestApi::TextCallback Text(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const std::wstring& text) { Record(o, code, message, text); };
}

// Serves every operation with two result texts, not only those with tokens. Register gives
// "T2|R2", and BaofooDoRecharge gives its trade number and time as "BF1|20240101120000".
RestApi::TokenCallback Pair(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const std::wstring& first, const std::wstring& second) {
        Record(o, code, message, Join({first, second}));
    };
}

// Joins with commas in list order, like Items, but needs no describing function since the elements
// are texts already.
RestApi::TextListCallback Texts(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const RestApi::TextList& texts) {
        std::wstring summary;
        for (const std::wstring& text : texts)
            summary += (summary.empty() ? L"" : L",") + text;
        Record(o, code, message, summary);
    };
}

// The entries come in the order of the map and not of the reply. The GetBrokerList row shows it:
// the reply names 010 first, while the expected summary starts with 008.
std::wstring MapText(const RestApi::TextMap& map)
{
    std::wstring summary;
    for (const auto& [key, value] : map)
        summary += (summary.empty() ? L"" : L",") + key + L"=" + value;
    return summary;
}

RestApi::TextMapCallback Map(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const RestApi::TextMap& map) {
        Record(o, code, message, MapText(map));
    };
}

// The bar between the two maps shows which one an entry landed in: a quote server in the wrong map
// would move to the other side of it.
RestApi::ConfigCallback Config(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const RestApi::TextMap& quotes, const RestApi::TextMap& webs) {
        Record(o, code, message, Join({MapText(quotes), MapText(webs)}));
    };
}

// The amounts keep the order of the callback's arguments, so two swapped ones show up. In the
// GetCash row the reply has only four amounts, and the fifth is expected to equal the available
// one: "1500.75|2|3|4|1500.75".
RestApi::FundsCallback Funds(Outcome& o)
{
    return [&o](int code, const std::wstring& message, double available, double total, double exchange, double lock,
                double cashable) {
        Record(o, code, message,
               Join({Number(available), Number(total), Number(exchange), Number(lock), Number(cashable)}));
    };
}

// Only the name and the bank number go into the summary; a change in how other members of the info
// are read does not show here.
RestApi::AccountInfoCallback Account(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const AccountInfo& info) {
        Record(o, code, message, Join({info.realName, info.bankNo}));
    };
}

// The flags follow the two tokens as 1 or 0, so a successful login with both set reads
// "T1|R1|1|1".
RestApi::LoginCallback LoginResult(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const std::wstring& token, const std::wstring& refresh,
                bool updatePwd, bool risk) {
        Record(o, code, message, Join({token, refresh, Flag(updatePwd), Flag(risk)}));
    };
}

// Minimum comes before latest, whereas the sample reply names the latest version first; the
// summary thus shows that both are taken by name.
RestApi::VersionCallback Version(Outcome& o)
{
    return [&o](int code, const std::wstring& message, const std::wstring& minimum, const std::wstring& latest,
                const std::wstring& url) { Record(o, code, message, Join({minimum, latest, url})); };
}

// Pages of the history queries.
constexpr const char* kFrom = "2024/01/01";
// The end lies well ahead, and both dates use slashes, which the form is expected to carry
// unchanged.
constexpr const char* kTo = "2030/12/31";
// The calls take wide text and the expected pairs are narrow, hence a wide twin for each date. The
// two forms must be changed together, or the history rows no longer match.
const std::wstring kFromW = L"2024/01/01";
const std::wstring kToW = L"2030/12/31";

// Digests and base64 texts of the passwords the table uses, computed apart
// from the client.
constexpr const char* kMd5Of123456 = "E10ADC3949BA59ABBE56E057F20F883E";
// In the rows, a password that proves who is asking is sent as an upper-case MD5 digest like
// these, while one that is being set is sent as base64. ModifyPwd uses both in one form: pwd is a
// digest and newPwd is base64.
constexpr const char* kMd5Of112233 = "D0970714757783E6CF17B26FB8E2298F";
// The line break at the end is part of the expected value. Six bytes make eight base64 characters
// without padding, and the break follows them, so the form must carry nine characters before it is
// encoded.
constexpr const char* kBase64Of123456 = "MTIzNDU2\n";
constexpr const char* kBase64Of112233 = "MTEyMjMz\n";
constexpr const char* kBase64OfAbcdef = "YWJjZGVm\n";
// Used for a new payment password, while the old one in the same form goes as a digest.
constexpr const char* kBase64Of654321 = "NjU0MzIx\n";
constexpr const char* kBase64OfAbc123 = "YWJjMTIz\n";

// Photos that cannot be read: sent empty, or left out.
const std::wstring kNoPhoto = L"/no/such/photo.jpg";

// Shared by the order queries, which differ only in path and form. The second order has no price,
// so an absent member must not fail the list.
const char* const kOrderList = R"({"list":[{"entrustOrderNo":"WT1","price":1.5},{"entrustOrderNo":"WT2"}]})";
// The spelling of transcationOrderNo is the same in the item type and in some of the paths.
// Correcting it in one place only would break the match.
const char* const kDealList = R"({"list":[{"transcationOrderNo":"CJ1"},{"transcationOrderNo":"CJ2"}]})";
// One status is a number and the other is text. Both have to come out as text, giving
// "CZ1:1,TX1:0".
const char* const kFlowList = R"({"list":[{"orderNo":"CZ1","status":1},{"orderNo":"TX1","status":"0"}]})";
// Both allotment queries use this reply, so a difference between their rows can only come from
// path, dates or page.
const char* const kAffirmList = R"({"list":[{"rationNo":"PS1","affirmStr":"待确认"}]})";

// A named function and not a lambda in the row, because all the order queries describe their items
// in this way.
std::wstring OrderNo(const OrderItem& order)
{
    return order.entrustOrderNo;
}

// The number alone is enough to show which deals were read and in what order.
std::wstring DealNo(const DealedOrderItem& deal)
{
    return deal.transcationOrderNo;
}

// The status is included because it is the member that the sample reply sends in two forms; the
// number alone would not show whether both were read.
std::wstring FlowNo(const FundFlowItem& flow)
{
    return flow.orderNo + L":" + flow.status;
}

// Adds the affirm text, which the reply supplies ready-made, so the summary also shows that
// non-ASCII text arrives intact.
std::wstring RationNo(const AffirmListItem& allotment)
{
    return allotment.rationNo + L":" + allotment.affirmStr;
}

// The lambdas capture nothing and take the client and the Outcome as arguments, so a row can be
// run many times and against different clients. Expected form fields are listed in key order; a
// new row should keep to that order.
std::vector<OperationCase> BuildTable()
{
    // This and the two names below keep the long rows readable, where a bare true or false would
    // say nothing.
    const Delivery standard = Delivery::kStandard;
    const bool checked = true;
    const bool unchecked = false;
    // The values are positional. After the call come the path, the form pairs, the flag and the
    // delivery, then the sample reply body and the summary it must give; the expected code stands
    // last. Two neighbouring texts put in the wrong order still compile.
    return {
        // ---- open endpoints
        {"Login", [](RestApi& c, Outcome& o) { return c.Login(L"13800138000", L"123456", LoginResult(o)); },
         "/api/open/v1/user/login.html", {{"pwd", kMd5Of123456}, {"userName", "13800138000"}}, unchecked,
         Delivery::kStoreFirst, R"({"tokenInfo":{"oauthToken":"T1","refreshToken":"R1"},"updatePwdFlag":true,"needRisk":true})",
         L"T1|R1|1|1", L"tok|ref|0|0", kSuccess},
        {"Register",
         [](RestApi& c, Outcome& o) {
             // The password is sent as base64 here, whereas Login sends a digest. The phone number
             // becomes userName, and the code from the text message becomes verifyCode.
             return c.Register(L"13700137000", L"abc123", L"008", L"M00801", L"123456", Pair(o));
         },
         "/api/open/v1/user/register.html",
         {{"brokerCode", "008"}, {"mediator", "M00801"}, {"pwd", kBase64OfAbc123}, {"userName", "13700137000"},
          {"verifyCode", "123456"}},
         unchecked, Delivery::kStoreFirst, R"({"oauthToken":"T2","refreshToken":"R2"})", L"T2|R2", L"tok|ref",
         kSuccess},
        {"GetRegisterCode", [](RestApi& c, Outcome& o) { return c.GetRegisterCode(L"13700137000", Result(o)); },
         "/api/open/v1/user/getRegisterCode.html", {{"phone", "13700137000"}}, unchecked, standard, "{}", L"", L"",
         kSuccess},
        {"GetBrokerList", [](RestApi& c, Outcome& o) { return c.GetBrokerList(Map(o)); },
         "/api/open/v1/user/getBrokerList.html", {}, unchecked, standard,
         R"({"list":[{"brokerNumber":"010","brokerName":"B"},{"brokerNumber":"008","brokerName":"A"}]})",
         L"008 - A=008,010 - B=010", L"", kSuccess},
        {"GetMediatorList", [](RestApi& c, Outcome& o) { return c.GetMediatorList(L"008", Map(o)); },
         "/api/open/v1/user/getMediatorList.html", {{"brokerNumber", "008"}}, unchecked, standard,
         R"({"list":[{"mediatorName":"李娜","mediatorNo":"M1"}]})", L"李娜=M1", L"", kSuccess},
        {"GetClientVersion", [](RestApi& c, Outcome& o) { return c.GetClientVersion(Version(o)); },
         "/api/open/v1/basic/clients.html", {}, unchecked, standard,
         R"({"windows":{"downloadUrl":"http://h/s.exe","latestVersion":"2.0.6","minVersion":"2.0.1"}})",
         L"2.0.1|2.0.6|http://h/s.exe", L"", kSuccess},
        {"GetConfig", [](RestApi& c, Outcome& o) { return c.GetConfig(Config(o)); }, "/api/open/v1/basic/config.html",
         {}, unchecked, standard,
         R"({"qservers":[{"name":"q","address":"1.2.3.4:5"}],"tservers":[{"name":"t","url":"http://t"}]})",
         L"q=1.2.3.4:5|t=http://t", L"", kSuccess},
        {"GetNotices",
         [](RestApi& c, Outcome& o) {
             // The items type has to be named, since it cannot be deduced from the lambda and must
             // match the list type that the operation's callback takes.
             return c.GetNotices(Items<std::list<NoticeItem>>(o, [](const NoticeItem& n) { return n.title; }));
         },
         "/api/open/v1/basic/notices.html", {}, unchecked, standard, R"({"list":[{"title":"公告","url":"http://n"}]})",
         L"公告", L"", kSuccess},
        {"GetBankList",
         [](RestApi& c, Outcome& o) {
             // Two banks, so that the summary shows the order of the reply being kept.
             return c.GetBankList(Items<std::vector<BankItem>>(o, [](const BankItem& b) { return b.bankCode; }));
         },
         "/api/open/v1/basic/bank.html", {}, checked, standard, R"({"list":[{"bankCode":"ICBC"},{"bankCode":"CMB"}]})",
         L"ICBC,CMB", L"", kSuccess},
        {"SendModifyPwdPhoneCode",
         [](RestApi& c, Outcome& o) { return c.SendModifyPwdPhoneCode(1, L"13800138000", Result(o)); },
         "/api/open/v1/account/sendModifyPwdPhoneCode.html", {{"phone", "13800138000"}, {"sendFlag", "1"}},
         unchecked, standard, "{}", L"", L"", kSuccess},
        {"SmsModifyPwd",
         [](RestApi& c, Outcome& o) { return c.SmsModifyPwd(L"13800138000", L"123456", L"123456", Result(o)); },
         "/api/open/v1/account/sms/modifyPwd.html",
         {{"newPwd", kBase64Of123456}, {"phone", "13800138000"}, {"sendFlag", "1"}, {"smsCode", "123456"}},
         unchecked, standard, "{}", L"", L"", kSuccess},

        // ---- account
        {"GetUserInfo", [](RestApi& c, Outcome& o) { return c.GetUserInfo(Account(o)); },
         "/api/common/v1/account/userInfo.html", {}, checked, standard,
         R"({"realName":"张三","bankNo":"6222","kanpeki":true,"status":1})", L"张三|6222", L"", kSuccess},
        {"PerfectUserInfo",
         [](RestApi& c, Outcome& o) {
             // An unreadable photo does not stop the request; its field is sent empty. The texts
             // unused1 and unused2 must not turn up anywhere in the form, where idBackPic and
             // idHandPic are expected to be empty. The payment password is being set here, hence
             // base64.
             return c.PerfectUserInfo(L"张三", L"110101198001010011", L"ICBC", L"6222020200112233445", kNoPhoto,
                                      L"unused1", L"unused2", kNoPhoto, L"北京朝阳支行", L"100022", L"北京市",
                                      L"北京市", L"朝阳区", L"建国路88号", L"zhangsan@example.com", L"112233",
                                      Result(o));
         },
         "/api/common/v1/user/perfect.html",
         {{"address", "建国路88号"}, {"area", "朝阳区"}, {"bankCode", "ICBC"}, {"bankNo", "6222020200112233445"},
          {"bankPic", ""}, {"branch", "北京朝阳支行"}, {"city", "北京市"}, {"email", "zhangsan@example.com"},
          {"idBackPic", ""}, {"idHandPic", ""}, {"idNo", "110101198001010011"}, {"idPic", ""},
          {"payPwd", kBase64Of112233}, {"province", "北京市"}, {"realName", "张三"}, {"zipCode", "100022"}},
         checked, standard, "{}", L"", L"", kSuccess},
        {"PerfectUserInfor",
         [](RestApi& c, Outcome& o) {
             // Close to the row above, but with its own path and without idBackPic and idHandPic,
             // which must be absent here and not merely empty.
             return c.PerfectUserInfor(L"张三", L"110101198001010011", L"ICBC", L"6222020200112233445", kNoPhoto,
                                       kNoPhoto, L"北京朝阳支行", L"100022", L"北京市", L"北京市", L"朝阳区",
                                       L"建国路88号", L"zhangsan@example.com", L"112233", Result(o));
         },
         "/api/common/v1/user/perfectInfor.html",
         {{"address", "建国路88号"}, {"area", "朝阳区"}, {"bankCode", "ICBC"}, {"bankNo", "6222020200112233445"},
          {"bankPic", ""}, {"branch", "北京朝阳支行"}, {"city", "北京市"}, {"email", "zhangsan@example.com"},
          {"idNo", "110101198001010011"}, {"idPic", ""}, {"payPwd", kBase64Of112233}, {"province", "北京市"},
          {"realName", "张三"}, {"zipCode", "100022"}},
         checked, standard, "{}", L"", L"", kSuccess},
        {"DoUpdateBankCard",
         [](RestApi& c, Outcome& o) {
             // The unreadable photo is left out entirely, in contrast to the two rows above, which
             // send an empty field. The branch comes before the card number in the arguments, so
             // swapped values would show in the form.
             return c.DoUpdateBankCard(L"CMB", L"北京分行营业部", L"6225880112345678", kNoPhoto, Result(o));
         },
         "/api/common/v1/account/doUpdateBankCard.html",
         {{"bankCode", "CMB"}, {"bankNo", "6225880112345678"}, {"branch", "北京分行营业部"}}, checked, standard, "{}",
         L"", L"", kSuccess},
        {"ModifyPwd", [](RestApi& c, Outcome& o) { return c.ModifyPwd(L"123456", L"abcdef", Result(o)); },
         "/api/common/v1/account/modifyPwd.html", {{"newPwd", kBase64OfAbcdef}, {"pwd", kMd5Of123456}}, checked,
         standard, "{}", L"", L"", kSuccess},
        {"ModifyPayPwd", [](RestApi& c, Outcome& o) { return c.ModifyPayPwd(L"112233", L"654321", Result(o)); },
         "/api/common/v1/account/modifyPayPwd.html", {{"newPayPwd", kBase64Of654321}, {"pwd", kMd5Of112233}},
         checked, standard, "{}", L"", L"", kSuccess},
        {"SendLoginModifyPwdSmsCode", [](RestApi& c, Outcome& o) { return c.SendLoginModifyPwdSmsCode(2, Result(o)); },
         "/api/common/v1/account/sendLoginModifyPwdSmsCode.html", {{"sendFlag", "2"}}, unchecked, standard, "{}", L"",
         L"", kSuccess},
        {"SmsLoginModifyPwd",
         [](RestApi& c, Outcome& o) { return c.SmsLoginModifyPwd(L"123456", L"abcdef", Result(o)); },
         "/api/common/v1/account/sms/loginModifyPwd.html", {{"newPwd", kBase64OfAbcdef}, {"smsCode", "123456"}},
         unchecked, standard, "{}", L"", L"", kSuccess},
        {"SmsLoginModifyPayPwd",
         [](RestApi& c, Outcome& o) { return c.SmsLoginModifyPayPwd(L"123456", L"654321", Result(o)); },
         "/api/common/v1/account/sms/loginModifyPayPwd.html", {{"newPayPwd", kBase64Of654321}, {"smsCode", "123456"}},
         unchecked, standard, "{}", L"", L"", kSuccess},
        {"SmsLoginModifyPayPwdByPhone",
         [](RestApi& c, Outcome& o) {
             // Goes to the same path as SmsLoginModifyPayPwd. What sets it apart is the form,
             // which adds the phone number and a sendFlag of 2 that the caller does not pass.
             return c.SmsLoginModifyPayPwdByPhone(L"13800138000", L"123456", L"654321", Result(o));
         },
         "/api/common/v1/account/sms/loginModifyPayPwd.html",
         {{"newPayPwd", kBase64Of654321}, {"phone", "13800138000"}, {"sendFlag", "2"}, {"smsCode", "123456"}},
         unchecked, standard, "{}", L"", L"", kSuccess},
        {"GetMyFriends",
         [](RestApi& c, Outcome& o) {
             // The friends in the reply carry nothing but a name, so the summary also relies on
             // all other members being optional.
             return c.GetMyFriends(
                 Items<std::list<InviteeInfoItem>>(o, [](const InviteeInfoItem& f) { return f.realName; }));
         },
         "/api/common/v1/account/myFriends.html", {}, unchecked, Delivery::kTakeFirst,
         R"({"list":[{"realName":"李四"},{"realName":"王五"}]})", L"李四,王五", L"", kSuccess},
        {"GetMallToken", [](RestApi& c, Outcome& o) { return c.GetMallToken(Text(o)); },
         "/api/common/v1/account/mallToken.html", {}, unchecked, Delivery::kTakeFirst, R"({"mallToken":"M1"})", L"M1",
         L"", kSuccess},
        {"ExchangeGold", [](RestApi& c, Outcome& o) { return c.ExchangeGold(1234.56, Result(o)); },
         "/api/shop/v1/gold/exchangeGold.html", {{"integral", "1234.56"}}, unchecked, standard, "{}", L"", L"",
         kSuccess},
        {"PointExchange",
         [](RestApi& c, Outcome& o) { return c.PointExchange(12.5f, L"zhangsan", L"112233", Result(o)); },
         "/api/common/v1/account/pointExchange.html",
         {{"payPwd", kMd5Of112233}, {"point", "12.50"}, {"shopAccount", "zhangsan"}}, unchecked, standard, "{}", L"",
         L"", kSuccess},
        {"GetTransactionTips",
         [](RestApi& c, Outcome& o) {
             // The items are read from transactionInfo. The reply also contains a list with the
             // number "not this", so reading the usual member would give a wrong summary instead
             // of passing unnoticed.
             return c.GetTransactionTips(
                 Items<std::list<TransactionTipItem>>(o, [](const TransactionTipItem& t) { return t.transactionNo; }));
         },
         "/api/common/v1/account/getTranstactionTips.html", {}, unchecked, Delivery::kTakeFirst,
         R"({"transactionInfo":[{"transactionNo":"CJ7"}],"list":[{"transactionNo":"not this"}]})", L"CJ7", L"",
         kSuccess},

        // ---- trading
        {"Entrust", [](RestApi& c, Outcome& o) { return c.Entrust(L"100001", 100, 1.5, 1, Result(o)); },
         "/api/common/v1/trade/entrust.html",
         {{"collectionCode", "100001"}, {"num", "100"}, {"orderType", "1"}, {"price", "1.50"}}, checked, standard,
         "{}", L"", L"", kSuccess},
        {"CancelOrder", [](RestApi& c, Outcome& o) { return c.CancelOrder(L"WT00000001", L"100002", Result(o)); },
         "/api/common/v1/trade/cancel.html", {{"cancelOrderNo", "WT00000001"}, {"collectionCode", "100002"}}, checked,
         standard, "{}", L"", L"", kSuccess},
        {"GetCanCancelOrder",
         [](RestApi& c, Outcome& o) { return c.GetCanCancelOrder(1, Items<std::vector<OrderItem>>(o, OrderNo)); },
         "/api/common/v1/trade/canCancelOrder.html", {{"page", "1"}}, checked, standard, kOrderList, L"WT1,WT2", L"",
         kSuccess},
        {"GetTodayOrder",
         [](RestApi& c, Outcome& o) { return c.GetTodayOrder(2, Items<std::vector<OrderItem>>(o, OrderNo)); },
         "/api/common/v1/trade/todayOrder.html", {{"page", "2"}}, checked, standard, kOrderList, L"WT1,WT2", L"",
         kSuccess},
        {"GetHistoryOrder",
         [](RestApi& c, Outcome& o) {
             // The first date must arrive as startTime and the second as endTime. They differ, so
             // a mix-up would show.
             return c.GetHistoryOrder(kFromW, kToW, 1, Items<std::vector<OrderItem>>(o, OrderNo));
         },
         "/api/common/v1/trade/historyOrder.html", {{"endTime", kTo}, {"page", "1"}, {"startTime", kFrom}}, checked,
         standard, kOrderList, L"WT1,WT2", L"", kSuccess},
        {"GetTodayTransaction",
         [](RestApi& c, Outcome& o) {
             // The path says transcation, and the server side is matched on the exact text, so it
             // must stay that way.
             return c.GetTodayTransaction(1, Items<std::vector<DealedOrderItem>>(o, DealNo));
         },
         "/api/common/v1/transcation/todayOrder.html", {{"page", "1"}}, checked, standard, kDealList, L"CJ1,CJ2", L"",
         kSuccess},
        {"GetHistoryTransaction",
         [](RestApi& c, Outcome& o) {
             // Page 3 differs from the page of the neighbouring rows, so a page number fixed
             // inside the client would not pass here.
             return c.GetHistoryTransaction(kFromW, kToW, 3, Items<std::vector<DealedOrderItem>>(o, DealNo));
         },
         "/api/common/v1/transcation/historyOrder.html", {{"endTime", kTo}, {"page", "3"}, {"startTime", kFrom}},
         checked, standard, kDealList, L"CJ1,CJ2", L"", kSuccess},
        {"GetCash", [](RestApi& c, Outcome& o) { return c.GetCash(Funds(o)); }, "/api/common/v1/account/cash.html", {},
         checked, Delivery::kSuccessOnly,
         R"({"availableAmount":1500.75,"totalAmount":2,"exchangeAmount":3,"lockAmount":4})",
         L"1500.75|2|3|4|1500.75", L"", kSuccess},
        {"GetStocks",
         [](RestApi& c, Outcome& o) {
             // The collection code identifies the holding; a reply with nothing else in it must
             // still be accepted.
             return c.GetStocks(Items<std::vector<StockCollectionItem>>(
                 o, [](const StockCollectionItem& s) { return s.collectionCode; }));
         },
         "/api/common/v1/account/stocks.html", {}, checked, standard, R"({"list":[{"collectionCode":"100001"}]})",
         L"100001", L"", kSuccess},
        {"ListEntrust", [](RestApi& c, Outcome& o) { return c.ListEntrust(L"100003", 10, 356.0, 2, true, Result(o)); },
         "/api/common/v1/trade/listEntrust.html",
         {{"collectionCode", "100003"}, {"listOrderType", "2"}, {"num", "10"}, {"price", "356.00"},
          {"realNameType", "2"}},
         checked, standard, "{}", L"", L"", kSuccess},
        {"DelistEntrust",
         [](RestApi& c, Outcome& o) {
             // The price 356.004 must be sent as 356.00, which shows the rounding to two decimals.
             // The last argument goes into realNameType as the number given, whereas ListEntrust
             // above takes a bool and sends 2 for true. The request is well formed, yet the code
             // to expect is a refusal.
             return c.DelistEntrust(L"100003", 10, 356.004, 2, L"GP00000099", 1, Result(o));
         },
         "/api/common/v1/trade/delistEntrust.html",
         {{"collectionCode", "100003"}, {"listOrderNo", "GP00000099"}, {"listOrderType", "2"}, {"num", "10"},
          {"price", "356.00"}, {"realNameType", "1"}},
         checked, standard, "{}", L"", L"", kRefused},
        {"DelistCancel", [](RestApi& c, Outcome& o) { return c.DelistCancel(L"100003", L"GP00000099", 2, Result(o)); },
         "/api/common/v1/trade/delistCancel.html",
         {{"cancelOrderNo", "GP00000099"}, {"collectionCode", "100003"}, {"listOrderType", "2"}}, checked, standard,
         "{}", L"", L"", kRefused},

        // ---- funds
        {"GetRechargeBankList",
         [](RestApi& c, Outcome& o) {
             // Only the card number is compared, and it is also the only member in the reply.
             return c.GetRechargeBankList(
                 Items<std::vector<BankCardItem>>(o, [](const BankCardItem& b) { return b.bankNo; }));
         },
         "/api/member/v1/recharge/bankList.html", {}, checked, standard, R"({"list":[{"bankNo":"6222"}]})", L"6222",
         L"", kSuccess},
        {"DoCash", [](RestApi& c, Outcome& o) { return c.DoCash(1000, L"112233", Result(o)); },
         "/api/member/v1/recharge/doCash.html", {{"amount", "1000.00"}, {"payPwd", kMd5Of112233}}, checked, standard,
         "{}", L"", L"", kSuccess},
        {"DoRecharge", [](RestApi& c, Outcome& o) { return c.DoRecharge(1000, L"112233", Result(o)); },
         "/api/member/v1/recharge/doRecharge.html", {{"amount", "1000.00"}, {"payPwd", kMd5Of112233}}, checked,
         standard, "{}", L"", L"", kSuccess},
        {"IpsToRecharge", [](RestApi& c, Outcome& o) { return c.IpsToRecharge(300, L"112233", Text(o)); },
         "/api/common/v1/recharge/IPS/toRecharge.html", {{"amount", "300.00"}, {"payPwd", kTableGatewayDigest}},
         unchecked, standard, R"({"doRechargeUrl":"http://pay/ips"})", L"http://pay/ips", L"", kSuccess},
        {"BaofooDoRecharge", [](RestApi& c, Outcome& o) { return c.BaofooDoRecharge(500, L"112233", Pair(o)); },
         "/api/common/v1/recharge/baofoo/doRecharge.html", {{"amount", "500.00"}, {"payPwd", kMd5Of112233}}, checked,
         standard, R"({"tradeNo":"BF1","txnTime":"20240101120000"})", L"BF1|20240101120000", L"", kSuccess},
        {"BaofooDoRechargeConfirm",
         [](RestApi& c, Outcome& o) {
             // The trade number and the time are of the kind that BaofooDoRecharge returns, and
             // must go back unchanged. No such recharge was begun for this number, so the row
             // expects a refusal although the form is complete.
             return c.BaofooDoRechargeConfirm(500, L"BF00000099", L"112233", L"123456", L"20240101120000", Result(o));
         },
         "/api/common/v1/recharge/baofoo/doRechargeConfirm.html",
         {{"amount", "500.00"}, {"payPwd", kMd5Of112233}, {"smsCode", "123456"}, {"tradeNo", "BF00000099"},
          {"txnTime", "20240101120000"}},
         checked, standard, "{}", L"", L"", kRefused},
        {"EpayRealNameAuth",
         [](RestApi& c, Outcome& o) { return c.EpayRealNameAuth(L"13800138000", 500, L"112233", Pair(o)); },
         "/api/common/v1/recharge/epay/realNameAuth.html",
         {{"amount", "500.00"}, {"payPwd", kMd5Of112233}, {"phone", "13800138000"}}, checked, standard,
         R"({"merOrderNo":"EP1","txnTime":"20240101120000","tradeNo":"not this"})", L"EP1|20240101120000", L"",
         kSuccess},
        {"EpayDoRechargeQianGateWay",
         [](RestApi& c, Outcome& o) {
             // The second step after EpayRealNameAuth, whose order number is called merOrderNo and
             // not tradeNo; that row's reply has a tradeNo of "not this" to catch a mix-up. Here
             // too the form is complete but a refusal is expected.
             return c.EpayDoRechargeQianGateWay(L"13800138000", 500, L"EP00000099", L"112233", L"123456",
                                                L"20240101120000", Result(o));
         },
         "/api/common/v1/recharge/epay/doRechargeQianGateWay.html",
         {{"amount", "500.00"}, {"merOrderNo", "EP00000099"}, {"payPwd", kMd5Of112233}, {"phone", "13800138000"},
          {"smsCode", "123456"}, {"txnTime", "20240101120000"}},
         checked, standard, "{}", L"", L"", kRefused},
        {"EpayNumberPaid", [](RestApi& c, Outcome& o) { return c.EpayNumberPaid(300, 7, L"112233", Result(o)); },
         "/api/common/v1/cash/epay/numberPaid.html", {{"amount", "300.00"}, {"payPwd", kMd5Of112233}}, checked,
         standard, "{}", L"", L"", kSuccess},
        {"GetProvinceList", [](RestApi& c, Outcome& o) { return c.GetProvinceList(Texts(o)); },
         "/api/common/v1/cash/area/provinceList.html", {}, checked, standard,
         R"({"list":[{"province":"北京市"},{"province":"广东省"}]})", L"北京市,广东省", L"", kSuccess},
        {"GetCityList", [](RestApi& c, Outcome& o) { return c.GetCityList(L"广东省", Map(o)); },
         "/api/common/v1/cash/area/cityList.html", {{"province", "广东省"}}, checked, standard,
         R"({"list":[{"cityName":"广州市","cityCode":"440100"}]})", L"广州市=440100", L"", kSuccess},
        {"GetRechargeTodayList",
         [](RestApi& c, Outcome& o) {
             // Uses the reply with both forms of status, as do the other two fund queries, so all
             // three have to read them alike.
             return c.GetRechargeTodayList(1, Items<std::vector<FundFlowItem>>(o, FlowNo));
         },
         "/api/common/v1/fund/rechargeTodayList.html", {{"page", "1"}}, checked, standard, kFlowList,
         L"CZ1:1,TX1:0", L"", kSuccess},
        {"GetCashTodayList",
         [](RestApi& c, Outcome& o) { return c.GetCashTodayList(2, Items<std::vector<FundFlowItem>>(o, FlowNo)); },
         "/api/common/v1/fund/cashTodayList.html", {{"page", "2"}}, checked, standard, kFlowList, L"CZ1:1,TX1:0", L"",
         kSuccess},
        {"GetFundList",
         [](RestApi& c, Outcome& o) {
             // Takes dates as well as a page, unlike the two queries for today, which send the
             // page alone.
             return c.GetFundList(kFromW, kToW, 1, Items<std::vector<FundFlowItem>>(o, FlowNo));
         },
         "/api/common/v1/fund/list.html", {{"endTime", kTo}, {"page", "1"}, {"startTime", kFrom}}, checked, standard,
         kFlowList, L"CZ1:1,TX1:0", L"", kSuccess},

        // ---- pre-purchase, allotment and delivery
        {"ApplyPurchase", [](RestApi& c, Outcome& o) { return c.ApplyPurchase(L"100101", 100, 1, 3001, Result(o)); },
         "/api/common/v1/purchase/apply.html",
         {{"collectionCode", "100101"}, {"num", "100"}, {"purchaseType", "1"}, {"releaseId", "3001"}}, unchecked,
         standard, "{}", L"", L"", kSuccess},
        {"ApplyPurchaseById", [](RestApi& c, Outcome& o) { return c.ApplyPurchaseById(1, 1, Result(o)); },
         "/api/common/v1/purchase/apply.html", {{"purchaseId", "1"}, {"type", "1"}}, unchecked, standard, "{}", L"",
         L"", kSuccess},
        {"GetCanPurchaseApplyList",
         [](RestApi& c, Outcome& o) {
             // The reply contains no status; the text is worked out from the start and end times.
             // Both lie in the year 2000, so any present-day clock gives the text for a period
             // that has ended.
             return c.GetCanPurchaseApplyList(Items<std::list<AvailablePurchaseItem>>(
                 o, [](const AvailablePurchaseItem& p) { return p.collectionCode + L":" + p.statusText; }));
         },
         "/api/common/v1/purchase/canPurchaseApplyList.html", {}, unchecked, standard,
         R"({"list":[{"collectionCode":"100101","purchaseStartTime":"2000-01-01 00:00:00",)"
         R"("purchaseEndTime":"2000-01-02 00:00:00"}]})",
         L"100101:已结束", L"", kSuccess},
        {"QueryStocksAssign",
         [](RestApi& c, Outcome& o) {
             // Empty dates must still be sent, as empty startTime and endTime fields, and not be
             // left out. The status text comes from the number: 1 gives 已报.
             return c.QueryStocksAssign(L"", L"", 1, Items<std::list<AppliedPurchaseItem>>(
                 o, [](const AppliedPurchaseItem& a) { return a.purchaseNo + L":" + a.statusText; }));
         },
         "/api/common/v1/purchase/stocksAssignQuery.html", {{"endTime", ""}, {"page", "1"}, {"startTime", ""}},
         unchecked, standard, R"({"list":[{"purchaseNo":"SG1","status":1}]})", L"SG1:已报", L"", kSuccess},
        {"QueryPurchaseRequestResult",
         [](RestApi& c, Outcome& o) {
             // Status 5 gives 未中签 here. The dates are filled in, so this row and the one above
             // cover both uses of the date fields.
             return c.QueryPurchaseRequestResult(kFromW, kToW, 1, Items<std::list<PurchaseResultItem>>(
                 o, [](const PurchaseResultItem& r) { return r.purchaseNo + L":" + r.statusText; }));
         },
         "/api/common/v1/purchase/requestResult.html", {{"endTime", kTo}, {"page", "1"}, {"startTime", kFrom}},
         unchecked, standard, R"({"list":[{"purchaseNo":"SG2","status":5}]})", L"SG2:未中签", L"", kSuccess},
        {"GetAffirmList",
         [](RestApi& c, Outcome& o) {
             // The empty dates go out as empty fields, as in QueryStocksAssign.
             return c.GetAffirmList(L"", L"", 1, Items<std::list<AffirmListItem>>(o, RationNo));
         },
         "/api/common/v1/twoLevelRation/getAffirmList.html", {{"endTime", ""}, {"page", "1"}, {"startTime", ""}},
         unchecked, standard, kAffirmList, L"PS1:待确认", L"", kSuccess},
        {"QueryAffirmList",
         [](RestApi& c, Outcome& o) {
             // Same items as GetAffirmList but another path, with real dates and page 2, so the
             // two operations cannot be exchanged unnoticed.
             return c.QueryAffirmList(kFromW, kToW, 2, Items<std::list<AffirmListItem>>(o, RationNo));
         },
         "/api/common/v1/twoLevelRation/queryAffirmList.html", {{"endTime", kTo}, {"page", "2"}, {"startTime", kFrom}},
         unchecked, standard, kAffirmList, L"PS1:待确认", L"", kSuccess},
        {"DoAffirm", [](RestApi& c, Outcome& o) { return c.DoAffirm(1, Result(o)); },
         "/api/common/v1/twoLevelRation/doAffirm.html", {{"id", "1"}}, unchecked, standard, "{}", L"", L"", kSuccess},
        {"DoAffirmCancel", [](RestApi& c, Outcome& o) { return c.DoAffirmCancel(1, Result(o)); },
         "/api/common/v1/twoLevelRation/doAffirmCancel.html", {{"id", "1"}}, unchecked, standard, "{}", L"", L"",
         kSuccess},
        {"ApplyExtract",
         [](RestApi& c, Outcome& o) {
             // The two empty arguments must reach the form as empty receiptPlace and
             // takeDeliveryDate fields. The phone number is sent under the name contractPhone.
             return c.ApplyExtract(L"100003", L"13800138000", 10, L"", L"北京市朝阳区建国路88号", L"", L"张三", 1,
                                   Result(o));
         },
         "/api/common/v1/extract/apply.html",
         {{"collectionCode", "100003"}, {"contractPhone", "13800138000"}, {"num", "10"}, {"receiptPlace", ""},
          {"takeDeliveryAddress", "北京市朝阳区建国路88号"}, {"takeDeliveryDate", ""}, {"takeDeliveryMan", "张三"},
          {"takeDeliveryType", "1"}},
         checked, standard, "{}", L"", L"", kSuccess},
        {"ApplyExtractByTransaction",
         [](RestApi& c, Outcome& o) {
             // Shares the path with ApplyExtract and adds transactionNo. The caller gives neither
             // place, date nor type, so the client has to fill these in: two empty fields and a
             // takeDeliveryType of 1.
             return c.ApplyExtractByTransaction(L"100003", L"CJ00000001", 10, L"张三", L"13800138000",
                                                L"北京市朝阳区建国路88号", Result(o));
         },
         "/api/common/v1/extract/apply.html",
         {{"collectionCode", "100003"}, {"contractPhone", "13800138000"}, {"num", "10"}, {"receiptPlace", ""},
          {"takeDeliveryAddress", "北京市朝阳区建国路88号"}, {"takeDeliveryDate", ""}, {"takeDeliveryMan", "张三"},
          {"takeDeliveryType", "1"}, {"transactionNo", "CJ00000001"}},
         checked, standard, "{}", L"", L"", kSuccess},
        {"CancelExtractApply", [](RestApi& c, Outcome& o) { return c.CancelExtractApply(1, Result(o)); },
         "/api/common/v1/extract/applyCancel.html", {{"applyId", "1"}}, checked, standard, "{}", L"", L"", kSuccess},
        {"GetExtractApplyList",
         [](RestApi& c, Outcome& o) {
             // The sample sends extractType as the text "2", the less obvious of the two forms it
             // can take.
             return c.GetExtractApplyList(L"100005", Items<std::vector<DeliveryListItem>>(o, [](const DeliveryListItem& d) {
                 // Printing the converted number shows that the text was understood: the result is
                 // "TH1:2", where a failed conversion to 0 would give "TH1:0".
                 return d.extractNo + L":" + std::to_wstring(d.extractType);
             }));
         },
         "/api/common/v1/extract/applyList.html", {{"collectionCode", "100005"}}, checked, standard,
         R"({"list":[{"extractNo":"TH1","extractType":"2"}]})", L"TH1:2", L"", kSuccess},
        {"GetExtractAddressList", [](RestApi& c, Outcome& o) { return c.GetExtractAddressList(Texts(o)); },
         "/api/common/v1/extract/addressList.html", {}, checked, standard, R"({"list":[{"address":"提货点"}]})",
         L"提货点", L"", kSuccess},
    };
}

} // namespace

// Callers may keep references to rows for the rest of the run, since the vector is const and is
// never rebuilt.
const std::vector<OperationCase>& OperationTable()
{
    // Built on the first call, and by one thread only even when several ask at once, as the
    // language guarantees for local statics.
    static const std::vector<OperationCase> table = BuildTable();
    return table;
}

// Yields what a form field should contain for the session in use. Only the IpsToRecharge row holds
// the marker digest, which is bound to the token; every other value comes back as it was given.
std::string ExpectedFormValue(const std::string& value, const std::wstring& oauthToken)
{
    // With the table's own token the stored digest is already the right one. For another token it
    // is computed anew: the password's MD5 hex text comes first, the token is appended, and the
    // whole is hashed again. The order matters, as the reverse would give a different digest.
    if (value != kTableGatewayDigest || oauthToken == kTableToken)
        return value;
    // The stand-in's tokens are random; it checks the digest on its own.
    return pando::Utility::WideToUtf8(Md5Hex(Md5Hex(L"112233") + oauthToken));
}

// Splits a form body in the order sent and keeps duplicates. Nothing is decoded: keys and values
// stay in their percent-encoded form.
std::vector<std::pair<std::string, std::string>> AllPairs(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // The comparison includes the size itself, so an empty body gives one pair of empty strings,
    // and a trailing & adds one at the end. Such a stray separator stays visible instead of being
    // swallowed.
    while (start <= body.size()) {
        // Without a further &, find returns npos, which min turns into the end of the body.
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        // Only the first = divides the pair: "a=b=c" gives "a" and "b=c". A piece without any =
        // becomes a key with an empty value.
        const size_t equals = pair.find('=');
        pairs.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
        // After the last pair this is one past the size, which ends the loop.
        start = end + 1;
    }
    return pairs;
}

// What remains is what the operation itself put into the form, in the order sent, ready to be
// compared with the pairs of a row. A body with nothing but common fields gives an empty vector,
// matching the rows with empty braces.
std::vector<std::pair<std::string, std::string>> OwnPairs(const std::string& body)
{
    // Fields that do not belong to one operation. If the client adds another of these to its
    // requests, it must be named here too, or it will show up as an extra pair in the comparison.
    static const char* const kCommon[] = {"appkey", "mobileType", "oauthToken", "signa", "ts", "versionNumber"};
    std::vector<std::pair<std::string, std::string>> pairs;
    // The vector is a temporary that lives until the loop ends, so its strings can be moved out
    // below instead of copied.
    for (auto& [key, value] : AllPairs(body)) {
        bool common = false;
        for (const char* name : kCommon)
            common = common || key == name;
        // The whole key has to match a common name, so a field such as "tsx" would be kept.
        if (!common)
            pairs.emplace_back(std::move(key), std::move(value));
    }
    return pairs;
}

} // namespace Networking::Testing
