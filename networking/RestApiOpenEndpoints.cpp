// The operations under "/api/open/v1/": they need no session (but still send
// the token while the client holds one).

#include "FormEncoding.h"
#include "ReplyHandler.h"
#include "RestApi.h"
#include "SessionReplies.h"

namespace Networking {
namespace {

// The login reply writes the session before its sender is asked, so a
// login that its dialog gave up on still takes effect.
void StoreLogin(RestApi& client, const LoginReply& reply)
{
    client.kanpeki = reply.kanpeki;
    client.oauthToken = reply.oauthToken;
    client.refreshToken = reply.refreshToken;
    if (reply.bussinessAccount)
        client.bussinessAccount = *reply.bussinessAccount;
    if (reply.mobilePhone)
        client.mobilePhone = *reply.mobilePhone;
    if (reply.realName)
        client.realName = *reply.realName;
    if (reply.needRisk)
        client.needRisk = *reply.needRisk;
}

} // namespace

int RestApi::Login(const std::wstring& userName, const std::wstring& password, LoginCallback callback)
{
    const int id = BeginRequest();
    const ParameterMap params{{L"userName", userName}, {L"pwd", Md5Hex(password)}};
    ReplyHandler<LoginReply>::Deliver deliver;
    if (callback) {
        // The sender gets the client's tokens: after a failure, those it held before.
        deliver = [this, callback](int code, const std::wstring& message, const LoginReply& reply) {
            const std::wstring token = oauthToken;
            const std::wstring refresh = refreshToken;
            callback(code, message, token, refresh, reply.updatePwdFlag, reply.needRisk.value_or(false));
        };
    }
    PostAsync(L"/api/open/v1/user/login.html", &params,
              ReplyHandler<LoginReply>(*this, id, kPlainReply, ParseLoginReply, deliver, StoreLogin));
    return id;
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
    PostAsyncFullUrl(baseUrl + L"/api/open/v1/basic/clients.html", nullptr,
                     ReplyHandler<VersionInfo>(*this, id, kPlainReply, ParseVersion, deliver));
    return id;
}

} // namespace Networking
