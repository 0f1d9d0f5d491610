#include "RestApi.h"

#include <exception>

#include "FormEncoding.h"
#include "Platform.h"
#include "ReplyEnvelope.h"
#include "RequestTransport.h"
#include "core/AppProfile.h"
#include "core/IniFile.h"
#include "core/Logger.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"

namespace Networking {
namespace {

std::wstring ProductVersion()
{
    const Utils::CAppProfile* profile = Utils::CAppProfile::s_instance;
    return profile ? pando::Utility::AnsiToWide(profile->productVersionAnsi) : std::wstring();
}

RestApi::UrlOpener& TestUrlOpener()
{
    static RestApi::UrlOpener opener;
    return opener;
}

std::string WorkerLogPrefix(uint32_t threadId)
{
    return "[TID=" + std::to_string(threadId) + "]RestApi::SendPostRequest: ";
}

} // namespace

RestApi::RestApi()
    : RestApi(ReadBaseUrl("config.ini"), MakeDefaultTransport())
{
    WriteLog("cURL version = " + TransportVersionText());
}

RestApi::RestApi(std::wstring baseUrl, std::unique_ptr<RequestTransport> transport)
    : baseUrl(std::move(baseUrl)), transport_(std::move(transport))
{
}

RestApi::~RestApi() = default;

std::wstring RestApi::ReadBaseUrl(const std::string& configPath)
{
    Utils::CIniFile config(configPath);
    config.Load();
    const std::string servers = config.GetValue("Servers", "tservers");
    return pando::Utility::Utf8ToWide(servers.substr(0, servers.find(',')));
}

// ---- session

void RestApi::SetSessionLostHandler(SessionLostHandler handler)
{
    sessionLostHandler = std::move(handler);
}

void RestApi::ClearSession()
{
    oauthToken.clear();
    refreshToken.clear();
    kanpeki = false;
}

bool RestApi::TakePendingRequest(int id)
{
    const auto entry = pendingRequests.find(id);
    if (entry == pendingRequests.end())
        return false;
    const bool wanted = entry->second;
    pendingRequests.erase(entry);
    return wanted;
}

void RestApi::CancelRequest(int id)
{
    const auto entry = pendingRequests.find(id);
    if (entry != pendingRequests.end())
        entry->second = false;
}

void RestApi::NotifySessionLost()
{
    if (sessionLostHandler)
        sessionLostHandler();
}

std::wstring RestApi::GetWebIndexUrl() const
{
    return baseUrl + L"/static/index.html";
}

std::wstring RestApi::GetRiskPageUrl() const
{
    return baseUrl + L"/static/index.html#/risk" + L"?oauthToken=" + oauthToken;
}

void RestApi::OpenUrl(const std::wstring& url)
{
    if (TestUrlOpener())
        TestUrlOpener()(url);
    else
        Platform::OpenInBrowser(url);
}

void RestApi::SetUrlOpener(UrlOpener opener)
{
    TestUrlOpener() = std::move(opener);
}

int RestApi::BeginRequest()
{
    const int id = ++requestSeq;
    pendingRequests[id] = true;
    return id;
}

// ---- signing

SignedForm RestApi::SignForm(const ParameterMap* params) const
{
    SigningInput input;
    input.tick = pando::Utility::GetMilliseconds();
    input.appKey = pando::Utility::Utf8ToWide(Utils::CAppProfile::kApplicationKey);
    input.versionNumber = VersionNumberText(ProductVersion());
    input.oauthToken = oauthToken;
    return BuildSignedForm(params, input);
}

void RestApi::BuildSignedQuery(const ParameterMap* params, std::string& out) const
{
    out = SignForm(params).body;
}

// ---- requests and results

bool RestApi::PostAsync(const std::wstring& path, const ParameterMap* params, RawCallback callback)
{
    return PostAsyncFullUrl(baseUrl + path, params, std::move(callback));
}

bool RestApi::PostAsyncFullUrl(const std::wstring& url, const ParameterMap* params, RawCallback callback)
{
    auto job = std::make_unique<RequestJob>();
    job->owner = this;
    job->callback = std::move(callback);
    SignedForm form = SignForm(params);
    job->body = std::move(form.body);
    job->logBody = std::move(form.logText);
    job->url = pando::Utility::WideToUtf8(url);
    transport_->Start(std::move(job));
    return true;
}

void RestApi::FinishRequest(const RequestJob& job, uint32_t threadId, int transferCode, const std::string& reply)
{
    const std::string prefix = WorkerLogPrefix(threadId);
    const std::string request = job.url + "?" + job.logBody;
    WriteLog(prefix + "curl returned: " + std::to_string(transferCode));
    if (transferCode != 0) {
        WriteLog(prefix + "request " + request + " failed: code = " + std::to_string(transferCode));
        const ReplyEnvelope failure = ReplyEnvelope::TransportFailure();
        QueueResult(failure.code, failure.message, failure.data, job.callback);
        return;
    }
    WriteLog(prefix + "request " + request + " returned:\r\n " + reply);
    ReplyEnvelope envelope;
    if (!ReplyEnvelope::TryRead(reply, envelope)) {
        WriteLog(prefix + "parse json failed!");
        envelope = ReplyEnvelope::ParseFailure();
    }
    QueueResult(envelope.code, envelope.message, envelope.data, job.callback);
}

void RestApi::QueueResult(int code, const std::wstring& message, const Json::Value& data, const RawCallback& callback)
{
    // Once the result is queued the client may be dispatched (and, in tests,
    // destroyed) at any moment, so nothing of it is touched afterwards.
    const uint32_t resultThread = resultThread_;
    {
        Guard guard(*this);
        resultQueue_.push_back({code, message, data, callback});
    }
    Platform::PostResultNotice(resultThread);
}

bool RestApi::PopResult(QueuedResult& result)
{
    Guard guard(*this);
    if (resultQueue_.empty())
        return false;
    result = std::move(resultQueue_.front());
    resultQueue_.pop_front();
    return true;
}

bool RestApi::HasQueuedResults()
{
    Guard guard(*this);
    return !resultQueue_.empty();
}

void RestApi::DispatchResults()
{
    QueuedResult result;
    while (PopResult(result)) {
        if (!result.callback)
            continue;
        // A failing callback must not take the user-interface thread down
        // nor strand the results behind it.
        try {
            result.callback(result.code, result.message, result.data);
        } catch (const std::exception& error) {
            WriteLog(std::string("RestApi::DispatchResults: a result callback failed: ") + error.what());
        }
    }
}

void RestApi::SetResultThread(uint32_t threadId)
{
    resultThread_ = threadId;
}

void RestApi::SetLogWriter(LogWriter writer)
{
    logWriter_ = std::move(writer);
}

void RestApi::WriteLog(const std::string& line) const
{
    if (logWriter_)
        logWriter_(line);
    else
        g_logger.Write(line);
}

} // namespace Networking
