#include "CurlTransport.h"

#include <curl/curl.h>

#include <string>
#include <string_view>

#include "CappedReply.h"
#include "foundation/BaseSocket.h"
#include "foundation/Thread.h"

namespace Networking {
namespace {

// libcurl's global set-up before the entry function, its clean-up at exit.
// libcurl does not start Winsock itself (no flags); the socket layer does.
class CurlGlobalGuard {
public:
    CurlGlobalGuard()
    {
        pando::Socket::StartSockets();
        curl_global_init(CURL_GLOBAL_NOTHING);
    }
    ~CurlGlobalGuard() { curl_global_cleanup(); }
    CurlGlobalGuard(const CurlGlobalGuard&) = delete;
    CurlGlobalGuard& operator=(const CurlGlobalGuard&) = delete;
};
CurlGlobalGuard g_curlGlobalGuard;

struct WorkerStart {
    std::unique_ptr<RestApi::RequestJob> job;
    CurlSettings settings;
};

size_t CurlWriteCallback(char* data, size_t size, size_t count, void* reply)
{
    // Returning less than given makes libcurl abort the transfer: a reply
    // past the cap stops arriving at once. An exception must not cross into
    // the library.
    try {
        const size_t length = size * count;
        return static_cast<CappedReply*>(reply)->Append(std::string_view(data, length)) ? length : 0;
    } catch (...) {
        return 0;
    }
}

// Performs the POST; the libcurl result code (CURLE_OK when a reply came).
CURLcode Perform(const RestApi::RequestJob& job, const CurlSettings& settings, std::string& reply)
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return CURLE_FAILED_INIT;
    curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
    headers = curl_slist_append(headers, "User-Agent: windows");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlWriteCallback);
    CappedReply capped(reply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &capped);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedLimitBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedTimeSeconds);
    if (job.timeLimit.count() > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.timeLimit.count()));
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

void RunWorker(void* argument)
{
    const std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(argument));
    const RestApi::RequestJob& job = *start->job;
    const CurlSettings& settings = start->settings;
    job.owner->SendPostRequest(job, [&job, &settings](std::string& reply) {
        return static_cast<int>(Perform(job, settings, reply));
    });
}

} // namespace

CurlTransport::CurlTransport(CurlSettings settings)
    : settings_(settings)
{
}

void CurlTransport::Start(std::unique_ptr<RestApi::RequestJob> job)
{
    // The job stays here until a worker owns it: whatever fails on the way
    // (no thread, no memory), it still ends in its one result.
    std::unique_ptr<WorkerStart> start;
    try {
        start = std::make_unique<WorkerStart>();
        start->settings = settings_;
        start->job = std::move(job);
        StartWorker(RunWorker, start.get());
        start.release();  // the worker owns it now
        return;
    } catch (...) {
    }
    const RestApi::RequestJob& failed = start ? *start->job : *job;
    failed.owner->FailRequest(failed, "no worker thread could be started");
}

void CurlTransport::StartWorker(void (*body)(void*), void* argument)
{
    pando::Threading::Thread worker;
    worker.Start(body, argument);
    worker.Detach();
}

std::unique_ptr<RequestTransport> MakeDefaultTransport()
{
    return std::make_unique<CurlTransport>();
}

std::string TransportVersionText()
{
    return curl_version();
}

} // namespace Networking
