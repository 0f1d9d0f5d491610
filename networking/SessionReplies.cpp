/*
 * Turns the data of account-related replies into plain structs, text pairs and maps. The parsers
 * wrap the data in a JsonFields reader, copy members out by name and ask that reader for failure
 * once, at the end. The output is therefore written as the reading goes on, and a parser that
 * returns false may leave it partly filled. Members that may be missing are tested with Has first,
 * directly or through Optional, so that absence stays distinct from an empty or zero value.
 */
#include "SessionReplies.h"

#include "JsonFields.h"

namespace Networking {
namespace {

// Value is deduced from the reader method passed in, so &JsonFields::Text gives an optional text
// and &JsonFields::Flag an optional bool. An absent member gives nullopt and is not read at all.
template <class Value>
std::optional<Value> Optional(const JsonFields& fields, const char* name, Value (JsonFields::*read)(const char*) const)
{
    if (!fields.Has(name))
        return std::nullopt;
    return (fields.*read)(name);
}

} // namespace

bool ParseLoginReply(const Json::Value& data, LoginReply& reply)
{
    const JsonFields fields(data);
    reply.kanpeki = fields.Flag("kanpeki");
    const JsonFields tokenInfo = fields.Object("tokenInfo");
    reply.oauthToken = tokenInfo.Text("oauthToken");
    reply.refreshToken = tokenInfo.Text("refreshToken");
    reply.bussinessAccount = Optional(fields, "bussinessAccount", &JsonFields::Text);
    reply.mobilePhone = Optional(fields, "mobilePhone", &JsonFields::Text);
    reply.realName = Optional(fields, "realName", &JsonFields::Text);
    // An absent flag counts as false here, while needRisk below stays an optional and keeps the
    // absence visible to the caller.
    reply.updatePwdFlag = Optional(fields, "updatePwdFlag", &JsonFields::Flag).value_or(false);
    reply.needRisk = Optional(fields, "needRisk", &JsonFields::Flag);
    return !fields.Failed();
}

bool ParseRegisterReply(const Json::Value& data, TextPair& tokens)
{
    return ParseTextPair(data, "oauthToken", "refreshToken", tokens);
}

bool ParseTextPair(const Json::Value& data, const char* firstName, const char* secondName, TextPair& pair)
{
    const JsonFields fields(data);
    pair.first = fields.Text(firstName);
    pair.second = fields.Text(secondName);
    return !fields.Failed();
}

bool ParseAccountInfo(const Json::Value& data, AccountInfoReply& reply)
{
    const JsonFields fields(data);
    AccountInfo& info = reply.info;
    info.kanpeki = fields.Flag("kanpeki");
    info.realName = fields.Text("realName");
    info.address = fields.Text("address");
    info.area = fields.Text("area");
    info.bankCode = fields.Text("bankCode");
    info.bankNo = fields.Text("bankNo");
    info.bankPic = fields.Text("bankPic");
    info.branch = fields.Text("branch");
    info.city = fields.Text("city");
    info.email = fields.Text("email");
    info.idNo = fields.Text("idNo");
    info.idPic = fields.Text("idPic");
    info.province = fields.Text("province");
    info.zipCode = fields.Text("zipCode");
    info.statusStr = fields.Text("statusStr");
    info.status = fields.Int("status");
    // The presence is reported beside the value, because info.needRisk is left untouched when the
    // member is absent and could not tell the two cases apart.
    reply.hasNeedRisk = fields.Has("needRisk");
    if (reply.hasNeedRisk)
        info.needRisk = fields.Flag("needRisk");
    if (fields.Has("riskLevel"))
        info.riskLevel = fields.Text("riskLevel");
    return !fields.Failed();
}

bool ParseFunds(const Json::Value& data, FundsInfo& funds)
{
    const JsonFields fields(data);
    funds.availableAmount = fields.Real("availableAmount");
    funds.totalAmount = fields.Real("totalAmount");
    funds.exchangeAmount = fields.Real("exchangeAmount");
    funds.lockAmount = fields.Real("lockAmount");
    // Must follow the read of availableAmount, which is the fallback. With availableAmount 250.5
    // and no cashableAmount the result is 250.5; a cashableAmount of 0 that is present stays 0.
    funds.cashableAmount = Optional(fields, "cashableAmount", &JsonFields::Real).value_or(funds.availableAmount);
    return !fields.Failed();
}

bool ParseVersion(const Json::Value& data, VersionInfo& version)
{
    const JsonFields fields(data);
    const JsonFields windows = fields.Object("windows");
    version.downloadUrl = windows.Text("downloadUrl");
    version.minVersion = windows.Text("minVersion");
    version.latestVersion = windows.Text("latestVersion");
    return !fields.Failed();
}

bool ParseText(const Json::Value& data, const char* name, std::wstring& text)
{
    const JsonFields fields(data);
    text = fields.Text(name);
    return !fields.Failed();
}

bool ParseServerLists(const Json::Value& data, ServerLists& lists)
{
    const JsonFields fields(data);
    fields.ForEach("qservers", [&](const JsonFields& server) {
        // Servers are keyed by name: of two entries with the same name the later one wins. Entries
        // already in the caller's map stay unless a name repeats.
        lists.quoteServers[server.Text("name")] = server.Text("address");
    });
    fields.ForEach("tservers", [&](const JsonFields& server) {
        lists.webServers[server.Text("name")] = server.Text("url");
    });
    return !fields.Failed();
}

} // namespace Networking
