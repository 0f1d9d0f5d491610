// The host build has no user-interface thread, browser or HTTP client: the
// notice and the browser do nothing, and every request fails as a transfer
// failure (tests give the client a transport of their own).

#include "Platform.h"
#include "RequestTransport.h"

namespace Networking {
namespace {

class UnavailableTransport : public RequestTransport {
public:
    void Start(std::unique_ptr<RestApi::RequestJob> job) override
    {
        constexpr int kUnsupportedProtocol = 1;  // libcurl's code for "no way to send this"
        job->owner->SendPostRequest(*job, [](std::string&) { return kUnsupportedProtocol; });
    }
};

} // namespace

std::unique_ptr<RequestTransport> MakeDefaultTransport()
{
    return std::make_unique<UnavailableTransport>();
}

std::string TransportVersionText()
{
    return "none (host build)";
}

namespace Platform {

void PostResultNotice(uint32_t) {}

void OpenInBrowser(const std::wstring&) {}

} // namespace Platform
} // namespace Networking
