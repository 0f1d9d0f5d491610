// The operations under "/api/open/v1/": they need no session (but still send
// the token while the client holds one).

#include "FormEncoding.h"
#include "LookupReplies.h"
#include "ReplyHandler.h"
#include "RestApi.h"
#include "SessionReplies.h"
#include "TradingReplies.h"

namespace Networking {
namespace {

// Whether a sign-in under userName is for another account than the one the
// client's account fields describe. Nothing is known before the first login.
bool IsAnotherAccount(const RestApi& client, const std::wstring& userName)
{
    if (client.loginUserName.empty())
        return false;
    return userName != client.loginUserName && userName != client.bussinessAccount
        && userName != client.mobilePhone;
}

// Whether userName names the account the client's fields describe, by any
// of its names; nothing is known before the first login.
bool IsTheAccountHeld(const RestApi& client, const std::wstring& userName)
{
    return !client.loginUserName.empty() && !IsAnotherAccount(client, userName);
}

// What a reply that signs in says of the account; a member the reply lacks
// is empty (a registration's reply carries none).
struct SignedInAccount {
    std::optional<std::wstring> bussinessAccount;
    std::optional<std::wstring> mobilePhone;
    std::optional<std::wstring> realName;
    std::optional<bool> needRisk;
};

// An account field of the reply replaces the client's; an absent one keeps
// the value of a same-account sign-in and is reset for another account, so
// the windows never name the previous holder nor take over its flags.
template <class Value>
void StoreAccountField(Value& field, const std::optional<Value>& value, bool anotherAccount)
{
    if (value)
        field = *value;
    else if (anotherAccount)
        field = Value();
}

// Every reply that signs in (login, registration) writes the account
// through here.
void StoreSignedInAccount(RestApi& client, const std::wstring& userName, const SignedInAccount& account)
{
    const bool anotherAccount = IsAnotherAccount(client, userName);
    client.signedInAnotherAccount = anotherAccount;
    StoreAccountField(client.bussinessAccount, account.bussinessAccount, anotherAccount);
    StoreAccountField(client.mobilePhone, account.mobilePhone, anotherAccount);
    StoreAccountField(client.realName, account.realName, anotherAccount);
    StoreAccountField(client.needRisk, account.needRisk, anotherAccount);
    client.loginUserName = userName;
}

void WriteLogin(RestApi& client, const std::wstring& userName, const LoginReply& reply)
{
    client.kanpeki = reply.kanpeki;
    client.oauthToken = reply.oauthToken;
    client.refreshToken = reply.refreshToken;
    StoreSignedInAccount(client, userName,
                         {reply.bussinessAccount, reply.mobilePhone, reply.realName, reply.needRisk});
}

// The login reply writes the session only while its sender still waits: a
// login that its dialog gave up on takes no effect (ReplyHandler).
void StoreLogin(RestApi& client, const std::wstring& userName, const LoginReply& reply)
{
    WriteLogin(client, userName, reply);
    client.SessionStoredForItsSender();
}

// A login given up (ReplyHandler: only over the very session it went out
// with): the exchange has taken it and ended that session, so for the
// account held its reply's session is the only live one, and it is stored
// as a re-login of that account would store it. Another account's changes
// nothing. The handler notes the renewal, which ends the change
// (NoteSessionRenewed).
void StoreGivenUpLogin(RestApi& client, const std::wstring& userName, const LoginReply& reply)
{
    if (!IsTheAccountHeld(client, userName))
        return;
    WriteLogin(client, userName, reply);
    client.NotifySessionRenewed();
}

void StoreRegistration(RestApi& client, const std::wstring& userName, const TextPair& tokens)
{
    client.oauthToken = tokens.first;
    client.refreshToken = tokens.second;
    // An account registered a moment ago has none of its data yet, whatever
    // the session held before said of its own.
    client.kanpeki = false;
    StoreSignedInAccount(client, userName, {});
    client.SessionStoredForItsSender();
}

} // namespace

bool RestApi::NamesTheAccountHeld(const std::wstring& userName) const
{
    return IsTheAccountHeld(*this, userName);
}

int RestApi::Login(const std::wstring& userName, const std::wstring& password, LoginCallback callback)
{
    const ParameterMap params{{L"userName", userName}, {L"pwd", Md5Hex(password)}};
    const int id = BeginRequest();
    // Reached once the reply has been stored or refused: what this login
    // held goes before its sender hears of it, so nothing the sender sends
    // from its callback waits for the very login it answers. The sender gets
    // the client's tokens: after a failure, those it held before.
    ReplyHandler<LoginReply>::Deliver deliver = [this, id, callback](int code, const std::wstring& message,
                                                                     const LoginReply& reply) {
        SendRequestsHeldFor(id);
        if (!callback)
            return;
        const std::wstring token = oauthToken;
        const std::wstring refresh = refreshToken;
        callback(code, message, token, refresh, reply.updatePwdFlag, reply.needRisk.value_or(false));
    };
    auto store = [userName](RestApi& client, const LoginReply& reply) { StoreLogin(client, userName, reply); };
    auto storeGivenUp = [userName](RestApi& client, const LoginReply& reply) {
        StoreGivenUpLogin(client, userName, reply);
    };
    loginsOut_.insert(id);
    // Once the exchange takes it, the session held is over: what would carry
    // that session waits for this reply (PostOrHold).
    if (HoldsSession() && IsTheAccountHeld(*this, userName))
        heldAccountLoginsOut_.emplace(id, oauthToken);
    const ReplyHandler<LoginReply> handler(*this, id, kPlainReply, ParseLoginReply, deliver, store, storeGivenUp);
    try {
        PostAsync(L"/api/open/v1/user/login.html", &params,
                  [this, id, handler](int code, const std::wstring& message, const Json::Value& data) {
                      try {
                          handler(code, message, data);
                      } catch (...) {
                          LoginAnswered(id);
                          throw;
                      }
                      LoginAnswered(id);
                  });
    } catch (...) {
        // No reply will come to release what waits for it.
        LoginAnswered(id);
        throw;
    }
    return id;
}

int RestApi::Register(const std::wstring& userName, const std::wstring& password, const std::wstring& brokerCode,
                      const std::wstring& mediator, const std::wstring& verifyCode, TokenCallback callback)
{
    const ParameterMap params{{L"userName", userName},
                              {L"pwd", Base64Utf8Text(password)},
                              {L"brokerCode", brokerCode},
                              {L"mediator", mediator},
                              {L"verifyCode", verifyCode}};
    ReplyHandler<TextPair>::Deliver deliver;
    if (callback) {
        deliver = [this, callback](int code, const std::wstring& message, const TextPair&) {
            const std::wstring token = oauthToken;
            const std::wstring refresh = refreshToken;
            callback(code, message, token, refresh);
        };
    }
    auto store = [userName](RestApi& client, const TextPair& tokens) { StoreRegistration(client, userName, tokens); };
    return Send<TextPair>(L"/api/open/v1/user/register.html", FixedForm(params), kPlainReply, ParseRegisterReply, deliver,
                          store);
}

int RestApi::GetRegisterCode(const std::wstring& phone, ResultCallback callback)
{
    const ParameterMap params{{L"phone", phone}};
    return SendCommand(L"/api/open/v1/user/getRegisterCode.html", FixedForm(params), kPlainReply, std::move(callback));
}

int RestApi::GetBrokerList(TextMapCallback callback)
{
    return Send<TextMap>(L"/api/open/v1/user/getBrokerList.html", nullptr, kPlainReply, ParseBrokers,
                         std::move(callback));
}

int RestApi::GetMediatorList(const std::wstring& brokerNumber, TextMapCallback callback)
{
    const ParameterMap params{{L"brokerNumber", brokerNumber}};
    return Send<TextMap>(L"/api/open/v1/user/getMediatorList.html", FixedForm(params), kPlainReply, ParseMediators,
                         std::move(callback));
}

int RestApi::GetClientVersion(VersionCallback callback)
{
    const int id = BeginRequest();
    ReplyHandler<VersionInfo>::Deliver deliver;
    if (callback) {
        deliver = [callback](int code, const std::wstring& message, const VersionInfo& version) {
            callback(code, message, version.minVersion, version.latestVersion, version.downloadUrl);
        };
    }
    // The only operation that posts to a complete URL of its own making.
    PostAsyncFullUrl(baseUrl + L"/api/open/v1/basic/clients.html", nullptr,
                     ReplyHandler<VersionInfo>(*this, id, kPlainReply, ParseVersion, deliver));
    return id;
}

int RestApi::GetConfig(ConfigCallback callback)
{
    ReplyHandler<ServerLists>::Deliver deliver;
    if (callback) {
        deliver = [callback](int code, const std::wstring& message, const ServerLists& lists) {
            callback(code, message, lists.quoteServers, lists.webServers);
        };
    }
    return Send<ServerLists>(L"/api/open/v1/basic/config.html", nullptr, kPlainReply, ParseServerLists, deliver);
}

int RestApi::GetNotices(ItemsCallback<std::list<NoticeItem>> callback)
{
    return Send<std::list<NoticeItem>>(L"/api/open/v1/basic/notices.html", nullptr, kPlainReply, ParseNotices,
                                       std::move(callback));
}

int RestApi::GetBankList(ItemsCallback<std::vector<BankItem>> callback)
{
    return Send<std::vector<BankItem>>(L"/api/open/v1/basic/bank.html", nullptr, kSessionCheckedReply, ParseBanks,
                                       std::move(callback));
}

int RestApi::SendModifyPwdPhoneCode(int sendFlag, const std::wstring& phone, ResultCallback callback)
{
    const ParameterMap params{{L"sendFlag", std::to_wstring(sendFlag)}, {L"phone", phone}};
    return SendCommand(L"/api/open/v1/account/sendModifyPwdPhoneCode.html", FixedForm(params), kPlainReply,
                       std::move(callback));
}

int RestApi::SmsModifyPwd(const std::wstring& phone, const std::wstring& smsCode, const std::wstring& newPassword,
                          ResultCallback callback)
{
    const ParameterMap params{{L"phone", phone},
                              {L"smsCode", smsCode},
                              {L"newPwd", Base64Utf8Text(newPassword)},
                              {L"sendFlag", L"1"}};
    return SendCommand(L"/api/open/v1/account/sms/modifyPwd.html", FixedForm(params), kPlainReply, std::move(callback));
}

} // namespace Networking
