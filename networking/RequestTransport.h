#pragma once
// How a signed request reaches the web service. The program's transport
// posts it over HTTP on a worker thread of its own (CurlTransport); tests put
// a transport of their own in its place.

#include <memory>
#include <string>

#include "RestApi.h"

namespace Networking {

class RequestTransport {
public:
    virtual ~RequestTransport() = default;
    // Takes the job and returns at once. Whatever happens later (also when
    // no worker can be started) the job ends in exactly one result queued
    // on its owner. Never throws.
    virtual void Start(std::unique_ptr<RestApi::RequestJob> job) = 0;
};

// The program's transport on this platform (HTTP on Windows; on the host,
// which has no HTTP client, every request fails as a transfer failure).
std::unique_ptr<RequestTransport> MakeDefaultTransport();
// The HTTP library's version text for the log.
std::string TransportVersionText();

} // namespace Networking
