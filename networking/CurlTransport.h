#pragma once
// The program's request transport (Windows): one new worker thread per
// request, nobody waits for it; the worker posts the signed form with
// libcurl, logs the exchange and queues exactly one result on the job's
// owner. A connect time-out and a low-speed abort keep a stalled request
// from holding its window for ever; both end as a transfer failure.

#include <memory>

#include "RequestTransport.h"

namespace Networking {

struct CurlSettings {
    long connectTimeoutSeconds = 10;
    // The transfer is aborted when it stays below this many bytes per second...
    long lowSpeedLimitBytes = 1;
    // ...for this many seconds.
    long lowSpeedTimeSeconds = 30;
};

class CurlTransport : public RequestTransport {
public:
    explicit CurlTransport(CurlSettings settings = {});
    // A worker that cannot be started ends its job as a transfer failure.
    void Start(std::unique_ptr<RestApi::RequestJob> job) override;

    // The worker thread's body: performs the job and queues its result.
    static void SendPostRequest(RestApi::RequestJob& job, const CurlSettings& settings);

protected:
    // Runs body(argument) on a new thread that nobody waits for (its handle
    // is released at once); throws pando::Threading::Thread::Exception when
    // no thread can be started.
    virtual void StartWorker(void (*body)(void*), void* argument);

private:
    CurlSettings settings_;
};

} // namespace Networking
