#pragma once
// The session and account replies: login, registration, account data,
// balances, client version, single texts and the server lists. Each parser
// reads the reply data ("resData") of a successful reply and returns false
// when a member has a type that does not fit (the values are then not to be
// used).

#include <map>
#include <optional>
#include <string>

#include <json/json.h>

#include "AccountInfo.h"

namespace Networking {

struct LoginReply {
    bool kanpeki = false;
    std::wstring oauthToken;
    std::wstring refreshToken;
    // Optional members: an absent one keeps the client's value for the same
    // account and resets it for another (RestApi::Login).
    std::optional<std::wstring> bussinessAccount;
    std::optional<std::wstring> mobilePhone;
    std::optional<std::wstring> realName;
    bool updatePwdFlag = false;
    std::optional<bool> needRisk;
};

// Two texts of one reply (the registration's tokens, a gateway's order
// number and time).
struct TextPair {
    std::wstring first;
    std::wstring second;
};

struct AccountInfoReply {
    AccountInfo info;
    bool hasNeedRisk = false;
};

struct FundsInfo {
    double availableAmount = 0.0;
    double totalAmount = 0.0;
    double exchangeAmount = 0.0;
    double lockAmount = 0.0;
    double cashableAmount = 0.0;  // the available amount when the reply has none
};

struct VersionInfo {
    std::wstring minVersion;
    std::wstring latestVersion;
    std::wstring downloadUrl;
};

struct ServerLists {
    std::map<std::wstring, std::wstring> quoteServers;  // name -> address
    std::map<std::wstring, std::wstring> webServers;    // name -> url
};

bool ParseLoginReply(const Json::Value& data, LoginReply& reply);
// Tokens at the top level of the data ("oauthToken", "refreshToken").
bool ParseRegisterReply(const Json::Value& data, TextPair& tokens);
bool ParseTextPair(const Json::Value& data, const char* firstName, const char* secondName, TextPair& pair);
bool ParseAccountInfo(const Json::Value& data, AccountInfoReply& reply);
bool ParseFunds(const Json::Value& data, FundsInfo& funds);
// Reads the object "windows".
bool ParseVersion(const Json::Value& data, VersionInfo& version);
bool ParseText(const Json::Value& data, const char* name, std::wstring& text);
bool ParseServerLists(const Json::Value& data, ServerLists& lists);

} // namespace Networking
