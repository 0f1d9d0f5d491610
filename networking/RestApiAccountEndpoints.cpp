// The operations of a logged-in user's account: account data and its
// completion, bank card, passwords, friends, the mall token and points.

#include "FormEncoding.h"
#include "LookupReplies.h"
#include "ReplyHandler.h"
#include "RestApi.h"
#include "SessionReplies.h"
#include "TradingReplies.h"

namespace Networking {
namespace {

// The account data also tell the client whether the risk notice is due.
void StoreAccountInfo(RestApi& client, const AccountInfoReply& reply)
{
    // A reply without this member leaves the client's flag as it was, so a value stored by an
    // earlier login survives.
    if (reply.hasNeedRisk)
        client.needRisk = reply.info.needRisk;
}

// The photo of a file that can be read replaces the value set before.
void SetPicture(ParameterMap& params, const wchar_t* key, const std::wstring& path)
{
    // Without an encoded picture the map is left untouched. What that means depends on the caller:
    // a key set to empty beforehand stays in the form as empty, while a key never set is missing
    // from the form altogether.
    if (std::optional<std::wstring> picture = EncodePictureFile(path))
        params[key] = std::move(*picture);
}

// The fields that both account-completion forms send; the pictures start
// empty.
ParameterMap AccountCompletionForm(const std::wstring& realName, const std::wstring& idNo,
                                   const std::wstring& bankCode, const std::wstring& bankNo,
                                   const std::wstring& idPicturePath, const std::wstring& bankPicturePath,
                                   const std::wstring& branch, const std::wstring& zipCode,
                                   const std::wstring& province, const std::wstring& city, const std::wstring& area,
                                   const std::wstring& address, const std::wstring& email,
                                   const std::wstring& payPassword)
{
    // The payment password is being set here, so it goes as the Base64 of its UTF-8 text; "abc"
    // becomes "YWJj". PointExchange sends the same key, "payPwd", as an MD5 digest because there
    // it only proves an existing password. The two encodings must not be swapped.
    ParameterMap params{{L"realName", realName},
                        {L"idNo", idNo},
                        {L"bankCode", bankCode},
                        {L"bankNo", bankNo},
                        {L"branch", branch},
                        {L"zipCode", zipCode},
                        {L"province", province},
                        {L"city", city},
                        {L"area", area},
                        {L"address", address},
                        {L"email", email},
                        {L"payPwd", Base64Utf8Text(payPassword)},
                        {L"bankPic", L""},
                        {L"idPic", L""}};
    // These calls must follow the construction of the map: they overwrite the empty entries it
    // holds, and an empty entry that is not overwritten still keeps its key in the form.
    SetPicture(params, L"bankPic", bankPicturePath);
    SetPicture(params, L"idPic", idPicturePath);
    return params;
}

} // namespace

// The reply is used twice: StoreAccountInfo takes the risk flag from it into the client, and the
// callback gets the account data.
int RestApi::GetUserInfo(AccountInfoCallback callback)
{
    ReplyHandler<AccountInfoReply>::Deliver deliver;
    // The wrapping lambda would itself count as a set callback, so without this test an empty
    // callback would be called once the reply came. Left empty, deliver shows that nobody is
    // waiting.
    if (callback) {
        // Only the account data goes out; whether the reply carried the risk flag stays between
        // the parser and StoreAccountInfo.
        deliver = [callback](int code, const std::wstring& message, const AccountInfoReply& reply) {
            callback(code, message, reply.info);
        };
    }
    return Send<AccountInfoReply>(L"/api/common/v1/account/userInfo.html", nullptr, kSessionCheckedReply,
                                  ParseAccountInfo, deliver, StoreAccountInfo);
}

// Sixteen of the parameters are plain strings, so arguments in the wrong order still compile. Two
// ignored ones stand between the two picture paths that are used; the bank picture is therefore
// the eighth argument here but the sixth in PerfectUserInfor.
int RestApi::PerfectUserInfo(const std::wstring& realName, const std::wstring& idNo, const std::wstring& bankCode,
                             const std::wstring& bankNo, const std::wstring& idPicturePath,
                             const std::wstring& /*unusedPicturePath1*/, const std::wstring& /*unusedPicturePath2*/,
                             const std::wstring& bankPicturePath, const std::wstring& branch,
                             const std::wstring& zipCode, const std::wstring& province, const std::wstring& city,
                             const std::wstring& area, const std::wstring& address, const std::wstring& email,
                             const std::wstring& payPassword, ResultCallback callback)
{
    // The map is not const, because this form adds two keys to the shared fourteen.
    ParameterMap params = AccountCompletionForm(realName, idNo, bankCode, bankNo, idPicturePath, bankPicturePath,
                                                branch, zipCode, province, city, area, address, email, payPassword);
    // These two keys belong to this form alone and go out empty whatever paths were passed;
    // PerfectUserInfor does not send them.
    params[L"idBackPic"] = L"";
    params[L"idHandPic"] = L"";
    return SendCommand(L"/api/common/v1/user/perfect.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

// It differs from PerfectUserInfo in its path, in the two picture keys it leaves out and in the
// two parameters it lacks. A field added to AccountCompletionForm reaches both operations.
int RestApi::PerfectUserInfor(const std::wstring& realName, const std::wstring& idNo, const std::wstring& bankCode,
                              const std::wstring& bankNo, const std::wstring& idPicturePath,
                              const std::wstring& bankPicturePath, const std::wstring& branch,
                              const std::wstring& zipCode, const std::wstring& province, const std::wstring& city,
                              const std::wstring& area, const std::wstring& address, const std::wstring& email,
                              const std::wstring& payPassword, ResultCallback callback)
{
    const ParameterMap params = AccountCompletionForm(realName, idNo, bankCode, bankNo, idPicturePath,
                                                      bankPicturePath, branch, zipCode, province, city, area,
                                                      address, email, payPassword);
    return SendCommand(L"/api/common/v1/user/perfectInfor.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

int RestApi::DoUpdateBankCard(const std::wstring& bankCode, const std::wstring& branch, const std::wstring& bankNo,
                              const std::wstring& bankCardPicturePath, ResultCallback callback)
{
    ParameterMap params{{L"bankCode", bankCode}, {L"branch", branch}, {L"bankNo", bankNo}};
    // No empty entry was placed for this key, unlike in the completion forms, so a picture that
    // cannot be encoded leaves "bankCardPic" out of the form and the other three fields still go.
    SetPicture(params, L"bankCardPic", bankCardPicturePath);
    return SendCommand(L"/api/common/v1/account/doUpdateBankCard.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

// The old password only has to be compared, so its MD5 digest is enough; the new one has to be
// set, so its text goes in Base64. The other operations here that set a password encode the new
// one in the same way.
int RestApi::ModifyPwd(const std::wstring& oldPassword, const std::wstring& newPassword, ResultCallback callback)
{
    const ParameterMap params{{L"pwd", Md5Hex(oldPassword)}, {L"newPwd", Base64Utf8Text(newPassword)}};
    return SendCommand(L"/api/common/v1/account/modifyPwd.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

int RestApi::ModifyPayPwd(const std::wstring& oldPayPassword, const std::wstring& newPayPassword,
                          ResultCallback callback)
{
    // The old payment password travels as "pwd", like the old login password.
    const ParameterMap params{{L"pwd", Md5Hex(oldPayPassword)}, {L"newPayPwd", Base64Utf8Text(newPayPassword)}};
    return SendCommand(L"/api/common/v1/account/modifyPayPwd.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

int RestApi::SendLoginModifyPwdSmsCode(int sendFlag, ResultCallback callback)
{
    // The flag travels as decimal text, so 2 becomes "2", the same form in which
    // SmsLoginModifyPayPwdByPhone writes it as a literal.
    const ParameterMap params{{L"sendFlag", std::to_wstring(sendFlag)}};
    return SendCommand(L"/api/common/v1/account/sendLoginModifyPwdSmsCode.html", FixedForm(params), kPlainReply,
                       std::move(callback));
}

// The code received by SMS takes the place of the old password: the form has no "pwd" key, unlike
// that of ModifyPwd.
int RestApi::SmsLoginModifyPwd(const std::wstring& smsCode, const std::wstring& newPassword, ResultCallback callback)
{
    const ParameterMap params{{L"smsCode", smsCode}, {L"newPwd", Base64Utf8Text(newPassword)}};
    return SendCommand(L"/api/common/v1/account/sms/loginModifyPwd.html", FixedForm(params), kPlainReply, std::move(callback));
}

// It posts to the same path as SmsLoginModifyPayPwdByPhone, but without a phone number or flag, so
// a change of path or reply handling has to be made in both.
int RestApi::SmsLoginModifyPayPwd(const std::wstring& smsCode, const std::wstring& newPayPassword,
                                  ResultCallback callback)
{
    const ParameterMap params{{L"smsCode", smsCode}, {L"newPayPwd", Base64Utf8Text(newPayPassword)}};
    return SendCommand(L"/api/common/v1/account/sms/loginModifyPayPwd.html", FixedForm(params), kPlainReply,
                       std::move(callback));
}

int RestApi::SmsLoginModifyPayPwdByPhone(const std::wstring& phone, const std::wstring& smsCode,
                                         const std::wstring& newPayPassword, ResultCallback callback)
{
    // The phone number and the fixed flag are what set this form apart from that of
    // SmsLoginModifyPayPwd; the code and the new password are encoded alike in both.
    const ParameterMap params{{L"phone", phone},
                              {L"smsCode", smsCode},
                              {L"newPayPwd", Base64Utf8Text(newPayPassword)},
                              {L"sendFlag", L"2"}};
    return SendCommand(L"/api/common/v1/account/sms/loginModifyPayPwd.html", FixedForm(params), kPlainReply,
                       std::move(callback));
}

int RestApi::GetMyFriends(ItemsCallback<std::list<InviteeInfoItem>> callback)
{
    // The callback takes the parsed list as it is, so it is passed straight on and needs no
    // wrapper like the one in GetUserInfo.
    return Send<std::list<InviteeInfoItem>>(L"/api/common/v1/account/myFriends.html", nullptr, kTakeFirstReply,
                                            ParseFriends, std::move(callback));
}

int RestApi::GetMallToken(TextCallback callback)
{
    // A parser receives only the data and the place for the result, while ParseText also needs the
    // name of the member to read; the lambda supplies "mallToken".
    return Send<std::wstring>(
        L"/api/common/v1/account/mallToken.html", nullptr, kTakeFirstReply,
        [](const Json::Value& data, std::wstring& token) { return ParseText(data, "mallToken", token); },
        std::move(callback));
}

// This path lies under the shop's part of the service, not under the account path that the
// neighbouring operations use.
int RestApi::ExchangeGold(double integral, ResultCallback callback)
{
    const ParameterMap params{{L"integral", FormatAmount(integral)}};
    return SendCommand(L"/api/shop/v1/gold/exchangeGold.html", FixedForm(params), kPlainReply, std::move(callback));
}

int RestApi::PointExchange(float point, const std::wstring& shopAccount, const std::wstring& payPassword,
                           ResultCallback callback)
{
    // Widening keeps the value the float really has: 0.1f arrives in FormatAmount as about
    // 0.1000000015, not as 0.1. The payment password goes as an MD5 digest here, since it confirms
    // the exchange and does not set a new password.
    const ParameterMap params{{L"point", FormatAmount(static_cast<double>(point))},
                              {L"shopAccount", shopAccount},
                              {L"payPwd", Md5Hex(payPassword)}};
    return SendCommand(L"/api/common/v1/account/pointExchange.html", FixedForm(params), kPlainReply, std::move(callback));
}

int RestApi::GetTransactionTips(ItemsCallback<std::list<TransactionTipItem>> callback)
{
    // The service spells the path so.
    return Send<std::list<TransactionTipItem>>(L"/api/common/v1/account/getTranstactionTips.html", nullptr,
                                               kTakeFirstReply, ParseTransactionTips, std::move(callback));
}

} // namespace Networking
