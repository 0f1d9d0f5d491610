#include "StandinControl.h"

#include <curl/curl.h>

#include <cstdlib>
#include <stdexcept>

#include "networking/ReplyEnvelope.h"

namespace Networking::Testing {
namespace {

// Set by tests/standin/run_with.py, which runs every loopback test process
// with a stand-in of its own.
constexpr const char* kPortVariable = "OSTRANE_STANDIN_WEBSERVICE_PORT";

// libcurl may deliver one reply in several pieces, so each is appended. Returning any other number
// than the bytes offered would make it abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* text)
{
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

} // namespace

StandinControl::StandinControl()
{
    const char* port = std::getenv(kPortVariable);
    port_ = port ? std::atoi(port) : 0;
}

std::wstring StandinControl::BaseUrl() const
{
    return L"http://127.0.0.1:" + std::to_wstring(port_);
}

void StandinControl::Reset()
{
    Control("reset", Json::Value(Json::objectValue));
}

void StandinControl::Rule(const Json::Value& rule)
{
    Control("rule", rule);
}

void StandinControl::Release(const std::string& gate)
{
    Json::Value options;
    options["gate"] = gate;
    Control("release", options);
}

void StandinControl::AddUser(const Json::Value& user)
{
    Control("user", user);
}

void StandinControl::SetVersion(const Json::Value& version)
{
    Control("version", version);
}

Json::Value StandinControl::Session(const std::string& userName)
{
    Json::Value options;
    options["userName"] = userName;
    return Control("session", options);
}

void StandinControl::KeepOneSessionPerUser()
{
    Json::Value options;
    options["onePerUser"] = true;
    Control("sessions", options);
}

Json::Value StandinControl::Requests()
{
    return Control("requests", Json::Value(Json::objectValue));
}

Json::Value StandinControl::Control(const std::string& command, const Json::Value& options)
{
    const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/__standin/" + command;
    const std::string body = Json::writeString(Json::StreamWriterBuilder(), options);
    std::string reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl keeps this pointer without copying the text, so body must live until the transfer is
    // done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    // Must come before the cleanup, which frees the handle. Without a response the status stays 0
    // and fails the check below.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    Json::Value value;
    if (result != CURLE_OK || status != 200 || !ParseJsonText(reply, value))
        throw std::runtime_error("stand-in control " + command + " failed: " + reply);
    return value;
}

} // namespace Networking::Testing
