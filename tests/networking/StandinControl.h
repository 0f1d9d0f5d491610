#pragma once
// The test's side of the stand-in web service: its address, from the
// environment that tests/standin/run_with.py sets up, and its control paths
// (script answers, release held replies, read back the requests received).

#include <string>

#include <json/json.h>

namespace Networking::Testing {

class StandinControl {
public:
    // Port 0 when the program runs without a stand-in.
    StandinControl();

    bool Running() const { return port_ != 0; }
    int Port() const { return port_; }
    std::wstring BaseUrl() const;

    void Reset();
    // Adds an answer rule, e.g. {"path": ..., "action": "not_json"}.
    void Rule(const Json::Value& rule);
    void Release(const std::string& gate);
    void SetVersion(const Json::Value& version);
    // Adds or replaces a user: "userName" and the fields of its account.
    void AddUser(const Json::Value& user);
    // Opens a session for the user; {"oauthToken", "refreshToken"}.
    Json::Value Session(const std::string& userName);
    // Until the next reset, a login ends the user's other sessions, as the
    // exchange does.
    void KeepOneSessionPerUser();
    // Every request received since the last reset, oldest first.
    Json::Value Requests();

private:
    // POSTs the JSON value to /__standin/<command>; the reply's JSON value.
    Json::Value Control(const std::string& command, const Json::Value& options);

    int port_ = 0;
};

} // namespace Networking::Testing
