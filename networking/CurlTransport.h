#pragma once
// The program's request transport (Windows): one new worker thread per
// request, nobody waits for it; the worker posts the signed form with
// libcurl, logs the exchange and queues exactly one result on the job's
// owner. A connect time-out, a low-speed abort and the job's overall time
// limit keep a stalled or trickling request from holding its window for
// ever, and a reply is refused as soon as it grows past CappedReply's cap;
// each ends as a transfer failure.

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
    // The worker runs the job's RestApi::SendPostRequest with the POST as
    // its transfer. A worker that cannot be started, whatever the reason,
    // ends its job as a transfer failure.
    void Start(std::unique_ptr<RestApi::RequestJob> job) override;

protected:
    // Runs body(argument) on a new thread that nobody waits for (its handle
    // is released at once); throws when no thread can be started, and then
    // the argument is still the caller's.
    virtual void StartWorker(void (*body)(void*), void* argument);

private:
    CurlSettings settings_;
};

} // namespace Networking
