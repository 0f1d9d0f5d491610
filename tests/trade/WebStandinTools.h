// What the trade tests do with the stand-in web service: sign the client in,
// script its replies and read back the forms it received.
#pragma once

#include <string>
#include <vector>

#include <json/json.h>

#include "foundation/TextConversion.h"
#include "networking/RestApi.h"
#include "tests/networking/StandinControl.h"

namespace Views::Trade::Testing {

constexpr char kDemoAccount[] = "13800138000";
// A complete account beside the demo one (the stand-in's second account is
// incomplete: the bank panels would stop at the completion question).
constexpr char kCompleteAccount[] = "13700137000";
constexpr char kCompleteAccountsPassword[] = "777777";

// Adds the complete account to the stand-in (after each reset).
inline void AddCompleteAccount(Networking::Testing::StandinControl& web)
{
    Json::Value user;
    user["userName"] = kCompleteAccount;
    user["password"] = kCompleteAccountsPassword;
    user["payPassword"] = "778899";
    user["realName"] = "李四";
    user["bussinessAccount"] = "8000000003";
    user["mobilePhone"] = kCompleteAccount;
    user["kanpeki"] = true;
    user["idNo"] = "310101199002020022";
    // Another bank than the demo account's: its card's bank must not stay
    // chosen.
    user["bankCode"] = "CCB";
    user["bankNo"] = "6222020200998877665";
    user["branch"] = "上海浦东支行";
    user["province"] = "上海市";
    user["city"] = "上海市";
    user["area"] = "浦东新区";
    user["address"] = "世纪大道1号";
    user["zipCode"] = "200120";
    web.AddUser(user);
}

// Gives the client the tokens of a fresh session of the account, and the
// account's name as a login leaves it.
inline void SignIn(Networking::Testing::StandinControl& web, Networking::RestApi& client,
                   const std::string& account = kDemoAccount)
{
    const Json::Value session = web.Session(account);
    client.oauthToken = pando::Utility::Utf8ToWide(session["oauthToken"].asString());
    client.refreshToken = pando::Utility::Utf8ToWide(session["refreshToken"].asString());
    client.loginUserName = pando::Utility::Utf8ToWide(account);
}

// The forms the stand-in received for the path, oldest first.
inline std::vector<Json::Value> FormsSentTo(Networking::Testing::StandinControl& web, const std::string& path)
{
    std::vector<Json::Value> forms;
    for (const Json::Value& record : web.Requests()) {
        if (record["path"].asString() == path)
            forms.push_back(record["form"]);
    }
    return forms;
}

// The next `times` requests to the path get this reply (-1: every one).
inline void ScriptReply(Networking::Testing::StandinControl& web, const std::string& path, int code,
                        const std::string& message, const Json::Value& data, int times)
{
    Json::Value rule;
    rule["path"] = path;
    rule["action"] = "reply";
    rule["code"] = code;
    rule["message"] = message;
    rule["data"] = data;
    rule["times"] = times;
    web.Rule(rule);
}

// The next request to the path, ahead of every rule set before, waits until
// the test releases the gate and then gets this reply.
inline void HoldThenReply(Networking::Testing::StandinControl& web, const std::string& path, const std::string& gate,
                          int code, const Json::Value& data = Json::Value(), const std::string& message = "")
{
    Json::Value rule;
    rule["path"] = path;
    rule["action"] = "hold";
    rule["gate"] = gate;
    rule["code"] = code;
    rule["message"] = message;
    rule["data"] = data;
    rule["times"] = 1;
    rule["first"] = true;
    web.Rule(rule);
}

// Replies to the path wait until the test releases the gate.
inline void HoldReplies(Networking::Testing::StandinControl& web, const std::string& path, const std::string& gate)
{
    Json::Value rule;
    rule["path"] = path;
    rule["action"] = "hold";
    rule["gate"] = gate;
    web.Rule(rule);
}

// A reply's data that lists the records: {"list": [...]}.
inline Json::Value ListOf(const std::vector<Json::Value>& records)
{
    Json::Value data;
    data["list"] = Json::Value(Json::arrayValue);
    for (const Json::Value& record : records)
        data["list"].append(record);
    return data;
}

}  // namespace Views::Trade::Testing
