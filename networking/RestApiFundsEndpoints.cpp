// The operations that move money between the user's bank and the exchange,
// the payment gateways and the lists of the day's deposits and withdrawals.

#include "FormEncoding.h"
#include "OperationForms.h"
#include "LookupReplies.h"
#include "ReplyHandler.h"
#include "RestApi.h"
#include "SessionReplies.h"
#include "TradingReplies.h"
#include "foundation/TextConversion.h"

namespace Networking {
namespace {

// The digest a payment gateway wants: MD5 of (MD5 of the password, then the
// session token the request or page goes with).
std::wstring GatewayDigest(const std::wstring& passwordDigest, const std::wstring& oauthToken)
{
    // The order counts: with digest "D" and token "T" the text hashed is "DT". The first argument
    // must already be the MD5 of the password, as GatewayForm passes it.
    return Md5Hex(passwordDigest + oauthToken);
}

// The amount and digest of a payment gateway, over the token the request
// or page goes with, which one held for a login only knows as it goes.
FormMaker GatewayForm(double amount, const std::wstring& payPassword)
{
    // The amount text and the password digest are worked out at once, so a form that waits keeps
    // the digest and not the password. Only the step that needs the token is left for the call,
    // and each call builds a fresh map for the token it is given.
    return [amountText = FormatAmount(amount), passwordDigest = Md5Hex(payPassword)](const std::wstring& token) {
        return ParameterMap{{L"amount", amountText}, {L"payPwd", GatewayDigest(passwordDigest, token)}};
    };
}

// It has the same two keys as GatewayForm, but "payPwd" is the plain MD5 of the password without
// the token. The form is thus complete before the request goes, and its callers can wrap it in
// FixedForm.
ParameterMap AmountForm(double amount, const std::wstring& payPassword)
{
    return {{L"amount", FormatAmount(amount)}, {L"payPwd", Md5Hex(payPassword)}};
}

// A reply of two texts, read on success.
ReplyHandler<TextPair>::Parser TextPairParser(const char* firstName, const char* secondName)
{
    // The lambda keeps the two pointers and not copies of the names, so the names must outlive the
    // parser. The string literals its callers pass do.
    return [firstName, secondName](const Json::Value& data, TextPair& pair) {
        return ParseTextPair(data, firstName, secondName, pair);
    };
}

ReplyHandler<TextPair>::Deliver DeliverTextPair(RestApi::TokenCallback callback)
{
    // An empty callback must give an empty Deliver; wrapped in the lambda below it would look set
    // and be called with the reply. The test has to come before the callback is moved.
    if (!callback)
        return nullptr;
    // The two texts arrive in the order in which TextPairParser was given their names, so swapping
    // the names there swaps the callback's arguments.
    return [callback = std::move(callback)](int code, const std::wstring& message, const TextPair& pair) {
        callback(code, message, pair.first, pair.second);
    };
}

} // namespace

int RestApi::GetRechargeBankList(ItemsCallback<std::vector<BankCardItem>> callback)
{
    return Send<std::vector<BankCardItem>>(L"/api/member/v1/recharge/bankList.html", nullptr, kSessionCheckedReply,
                                           ParseBankCards, std::move(callback));
}

// DoCash and DoRecharge send identical forms; the path alone tells the service which of the two is
// meant.
int RestApi::DoCash(double amount, const std::wstring& payPassword, ResultCallback callback)
{
    const ParameterMap params = AmountForm(amount, payPassword);
    return SendCommand(L"/api/member/v1/recharge/doCash.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

int RestApi::DoRecharge(double amount, const std::wstring& payPassword, ResultCallback callback)
{
    const ParameterMap params = AmountForm(amount, payPassword);
    return SendCommand(L"/api/member/v1/recharge/doRecharge.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

// The form maker is passed on as it is, not through FixedForm, because its digest depends on the
// session token. The address in the reply is only handed to the callback; nothing is opened here.
int RestApi::IpsToRecharge(double amount, const std::wstring& payPassword, TextCallback callback)
{
    return Send<std::wstring>(
        L"/api/common/v1/recharge/IPS/toRecharge.html", GatewayForm(amount, payPassword), kPlainReply,
        [](const Json::Value& data, std::wstring& url) { return ParseText(data, "doRechargeUrl", url); },
        std::move(callback));
}

// The page is opened at once or, while a login is out, queued with the held requests. Both ways
// end in the same step, which checks the address again and builds the query from a form made for
// the token in use by then.
void RestApi::OpenGateway(const std::wstring& url, double amount, const std::wstring& payPassword)
{
    // A refused address ends here without a word to the caller; OpenGatewayRecharge and
    // OpenGopayRecharge return 0 all the same.
    if (!MayOpenSignedPage(url))
        return;
    // Asked again as it opens: a lock may have taken the session while the
    // page was held.
    Post open = [this, url](const ParameterMap* made, bool refused) {
        // The form is present only when one could be made, so the null test must come before it is
        // dereferenced in the call below.
        if (!refused && made != nullptr && MayOpenSignedPage(url))
            OpenSignedPage(url, *made);
    };
    if (HoldsRequestsForLogins()) {
        WriteLog("RestApi::OpenGateway: held until the login out is answered");
        // The entry records the user name and token of this moment, and the maker instead of a
        // finished form, so the digest can still be made over a later token. A page gets no reply,
        // hence no request number. The step is moved into the entry, so the return below must
        // stay: the last line would otherwise use it after the move.
        heldRequests_.push_back(
            {kNoRequest, url, loginUserName, oauthToken, GatewayForm(amount, payPassword), std::move(open)});
        return;
    }
    MakeFormAndPost(GatewayForm(amount, payPassword), open, false);
}

void RestApi::OpenSignedPage(const std::wstring& url, const ParameterMap& params)
{
    // One call fills both strings from the same parameters: the first is for the address, the
    // second for the log. They must not be exchanged, as only the second has the digest masked.
    std::string query;
    std::string logQuery;
    BuildSignedQuery(&params, query, logQuery);
    // The log shows the query with the digest masked.
    WriteLog("open gateway recharge with params " + logQuery);
    // The question mark is added without looking at the address, so the address must not carry a
    // query of its own: "page?x=1" would end up with two question marks.
    OpenUrl(url + L"?" + pando::Utility::Utf8ToWide(query));
}

// No request is posted and no callback exists, so there is no number to return. The 0 says nothing
// about whether the page was opened, held or refused.
int RestApi::OpenGatewayRecharge(const std::wstring& url, double amount, const std::wstring& payPassword)
{
    OpenGateway(url, amount, payPassword);
    return 0;
}

int RestApi::OpenGopayRecharge(double amount, const std::wstring& payPassword)
{
    // The address is built from the client's own base address, yet it passes through the same
    // checks and the same holding as one given by a caller.
    OpenGateway(baseUrl + L"/api/common/v1/recharge/gopay/doRecharge.html", amount, payPassword);
    return 0;
}

// This is the first of two steps. The callback receives the trade number and then the transaction
// time, the two values that BaofooDoRechargeConfirm sends back under the same keys.
int RestApi::BaofooDoRecharge(double amount, const std::wstring& payPassword, TokenCallback callback)
{
    const ParameterMap params = AmountForm(amount, payPassword);
    return Send<TextPair>(L"/api/common/v1/recharge/baofoo/doRecharge.html", FixedForm(params), kSessionCheckedReply,
                          TextPairParser("tradeNo", "txnTime"), DeliverTextPair(std::move(callback)));
}

int RestApi::BaofooDoRechargeConfirm(double amount, const std::wstring& tradeNo, const std::wstring& payPassword,
                                     const std::wstring& smsCode, const std::wstring& txnTime,
                                     ResultCallback callback)
{
    // The second step repeats the amount and password digest of the first and adds its two results
    // and the SMS code.
    ParameterMap params = AmountForm(amount, payPassword);
    params[L"tradeNo"] = tradeNo;
    params[L"smsCode"] = smsCode;
    params[L"txnTime"] = txnTime;
    return SendCommand(L"/api/common/v1/recharge/baofoo/doRechargeConfirm.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

// The first step for this gateway works like BaofooDoRecharge, but also sends the phone number and
// names the order "merOrderNo". EpayDoRechargeQianGateWay takes both of its results.
int RestApi::EpayRealNameAuth(const std::wstring& phone, double amount, const std::wstring& payPassword,
                              TokenCallback callback)
{
    ParameterMap params = AmountForm(amount, payPassword);
    params[L"phone"] = phone;
    return Send<TextPair>(L"/api/common/v1/recharge/epay/realNameAuth.html", FixedForm(params), kSessionCheckedReply,
                          TextPairParser("merOrderNo", "txnTime"), DeliverTextPair(std::move(callback)));
}

int RestApi::EpayDoRechargeQianGateWay(const std::wstring& phone, double amount, const std::wstring& merOrderNo,
                                       const std::wstring& payPassword, const std::wstring& smsCode,
                                       const std::wstring& txnTime, ResultCallback callback)
{
    // The phone number goes again with the second step, unlike in the Baofoo confirmation, which
    // has none.
    ParameterMap params = AmountForm(amount, payPassword);
    params[L"phone"] = phone;
    params[L"merOrderNo"] = merOrderNo;
    params[L"smsCode"] = smsCode;
    params[L"txnTime"] = txnTime;
    return SendCommand(L"/api/common/v1/recharge/epay/doRechargeQianGateWay.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

int RestApi::EpayNumberPaid(double amount, int /*unused*/, const std::wstring& payPassword, ResultCallback callback)
{
    const ParameterMap params = AmountForm(amount, payPassword);
    return SendCommand(L"/api/common/v1/cash/epay/numberPaid.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

int RestApi::GetProvinceList(TextListCallback callback)
{
    return Send<TextList>(L"/api/common/v1/cash/area/provinceList.html", nullptr, kSessionCheckedReply,
                          ParseProvinces, std::move(callback));
}

int RestApi::GetCityList(const std::wstring& province, TextMapCallback callback)
{
    const ParameterMap params{{L"province", province}};
    return Send<TextMap>(L"/api/common/v1/cash/area/cityList.html", FixedForm(params), kSessionCheckedReply, ParseCities,
                         std::move(callback));
}

int RestApi::GetRechargeTodayList(int page, ItemsCallback<std::vector<FundFlowItem>> callback)
{
    // Today's lists need only a page number. They and GetFundList share ParseFundFlows, so a
    // change to that parser affects all three lists.
    const ParameterMap params = PageForm(page);
    return Send<std::vector<FundFlowItem>>(L"/api/common/v1/fund/rechargeTodayList.html", FixedForm(params),
                                           kSessionCheckedReply, ParseFundFlows, std::move(callback));
}

int RestApi::GetCashTodayList(int page, ItemsCallback<std::vector<FundFlowItem>> callback)
{
    const ParameterMap params = PageForm(page);
    return Send<std::vector<FundFlowItem>>(L"/api/common/v1/fund/cashTodayList.html", FixedForm(params), kSessionCheckedReply,
                                           ParseFundFlows, std::move(callback));
}

int RestApi::GetFundList(const std::wstring& startTime, const std::wstring& endTime, int page,
                         ItemsCallback<std::vector<FundFlowItem>> callback)
{
    // The two times and the page are passed on as given; this is the one list of the three whose
    // caller chooses the period.
    const ParameterMap params = DateRangeForm(startTime, endTime, page);
    return Send<std::vector<FundFlowItem>>(L"/api/common/v1/fund/list.html", FixedForm(params), kSessionCheckedReply,
                                           ParseFundFlows, std::move(callback));
}

} // namespace Networking
