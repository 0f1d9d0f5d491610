#pragma once
// The web service client: one method per operation of the exchange's web
// service. Each operation numbers its request, signs its form, hands it to a
// worker and returns the request id at once; the worker queues the result and
// tells the user-interface thread, whose DispatchResults runs the operation's
// reply handler and then the caller's typed callback. Callbacks never run
// during the operation that was given them.
//
// Everything except QueueResult runs on the user-interface thread. The lock
// guards the result queue and nothing else.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "AccountInfo.h"
#include "SignedForm.h"
#include "foundation/Lock.h"
#include "foundation/Singleton.h"

namespace Networking {

class RequestTransport;

class RestApi : public pando::Utility::Singleton<RestApi>,
                public pando::Threading::ObjectLevelLockable<RestApi> {
public:
    using ParameterMap = Networking::ParameterMap;
    using RawCallback = std::function<void(int code, const std::wstring& message, const Json::Value& data)>;
    using SessionLostHandler = std::function<void()>;
    using LogWriter = std::function<void(const std::string& line)>;

    // The typed callbacks: code and message first, then the reply values,
    // valid only during the call.
    using TextList = std::vector<std::wstring>;
    using TextMap = std::map<std::wstring, std::wstring>;
    using ResultCallback = std::function<void(int code, const std::wstring& message)>;
    using TextCallback = std::function<void(int code, const std::wstring& message, const std::wstring& text)>;
    using TokenCallback = std::function<void(int code, const std::wstring& message, const std::wstring& first,
                                             const std::wstring& second)>;
    using VersionCallback = std::function<void(int code, const std::wstring& message, const std::wstring& minVersion,
                                               const std::wstring& latestVersion, const std::wstring& downloadUrl)>;
    using LoginCallback = std::function<void(int code, const std::wstring& message, const std::wstring& oauthToken,
                                             const std::wstring& refreshToken, bool updatePwdFlag, bool needRisk)>;
    using FundsCallback = std::function<void(int code, const std::wstring& message, double availableAmount,
                                             double totalAmount, double exchangeAmount, double lockAmount,
                                             double cashableAmount)>;
    using AccountInfoCallback = std::function<void(int code, const std::wstring& message, const AccountInfo& info)>;
    using TextListCallback = std::function<void(int code, const std::wstring& message, const TextList& texts)>;
    using TextMapCallback = std::function<void(int code, const std::wstring& message, const TextMap& texts)>;
    using ConfigCallback = std::function<void(int code, const std::wstring& message, const TextMap& quoteServers,
                                              const TextMap& webServers)>;
    template <class Container>
    using ItemsCallback = std::function<void(int code, const std::wstring& message, const Container& items)>;

    // One request on its way; owned by its worker.
    struct RequestJob {
        std::string url;      // UTF-8
        std::string body;     // the signed form, UTF-8
        std::string logBody;  // the form as the log shows it
        RawCallback callback;
        RestApi* owner = nullptr;
    };

    struct QueuedResult {
        int code = 0;
        std::wstring message;
        Json::Value data;
        RawCallback callback;
    };

    // The program's client: base URL from "config.ini" ("Servers",
    // "tservers", first entry), requests over HTTP.
    RestApi();
    // A client with the given base URL and request transport (tests, tools).
    RestApi(std::wstring baseUrl, std::unique_ptr<RequestTransport> transport);
    ~RestApi() override;

    // The first entry of "tservers" in section "Servers" of the INI file,
    // converted from UTF-8; empty when the file, section or key is missing.
    static std::wstring ReadBaseUrl(const std::string& configPath);

    // ---- session
    void SetSessionLostHandler(SessionLostHandler handler);
    // Empties both tokens and clears kanpeki; the other account fields stay.
    void ClearSession();
    // Erases the id's entry and returns whether its sender still wanted it;
    // false for an id that is not pending.
    bool TakePendingRequest(int id);
    // Marks a pending request as no longer wanted (its callback will not
    // run); an id that is not pending is left alone.
    void CancelRequest(int id);
    // Runs the session-lost handler when one is set.
    void NotifySessionLost();

    std::wstring GetWebIndexUrl() const;
    std::wstring GetRiskPageUrl() const;
    // Opens the URL in the user's browser ("open" verb, shown normally).
    static void OpenUrl(const std::wstring& url);
    using UrlOpener = std::function<void(const std::wstring& url)>;
    // Replaces the browser for tests; an empty opener restores the browser.
    static void SetUrlOpener(UrlOpener opener);

    // ---- open endpoints
    int Login(const std::wstring& userName, const std::wstring& password, LoginCallback callback);
    int GetClientVersion(VersionCallback callback);

    // ---- signing
    // The signed form of the parameters (params may be null) as UTF-8.
    void BuildSignedQuery(const ParameterMap* params, std::string& out) const;
    SignedForm SignForm(const ParameterMap* params) const;

    // ---- requests and results
    bool PostAsync(const std::wstring& path, const ParameterMap* params, RawCallback callback);
    bool PostAsyncFullUrl(const std::wstring& url, const ParameterMap* params, RawCallback callback);
    // Worker side: logs the outcome of a finished transfer (transferCode 0
    // means the reply text arrived) and queues the one result of the job.
    void FinishRequest(const RequestJob& job, uint32_t threadId, int transferCode, const std::string& reply);
    // Any thread: appends a result and tells the result thread.
    void QueueResult(int code, const std::wstring& message, const Json::Value& data, const RawCallback& callback);
    // Takes the oldest result; false when none is queued.
    bool PopResult(QueuedResult& result);
    bool HasQueuedResults();
    // Runs every queued result's callback, oldest first, outside the lock,
    // until the queue is empty. Cheap when nothing is queued, so it may be
    // called at any opportunity (results whose notice a modal loop swallowed
    // are delivered by the next call). A callback that throws is logged and
    // the results behind it are still delivered.
    void DispatchResults();
    // The thread that WM_RESTAPI_RESULT is posted to (the user-interface
    // thread, recorded once before the first request).
    void SetResultThread(uint32_t threadId);
    // Where the client's log lines go (the log file unless replaced).
    void SetLogWriter(LogWriter writer);
    void WriteLog(const std::string& line) const;

    // ---- session state, read directly by the windows
    std::wstring baseUrl;
    std::wstring oauthToken;
    std::wstring refreshToken;
    std::wstring bussinessAccount;
    std::wstring mobilePhone;
    std::wstring realName;
    bool kanpeki = false;
    bool needRisk = false;
    // Request id -> whether its sender still wants the answer.
    std::map<int, bool> pendingRequests;
    int requestSeq = 0;
    SessionLostHandler sessionLostHandler;

private:
    // Takes the next id and records it as wanted.
    int BeginRequest();

    std::deque<QueuedResult> resultQueue_;
    std::unique_ptr<RequestTransport> transport_;
    std::atomic<uint32_t> resultThread_{0};
    LogWriter logWriter_;
};

} // namespace Networking
