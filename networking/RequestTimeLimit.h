#pragma once
// How long one web-service request may take as a whole, from the connection
// to the last byte of the reply. A server that trickles a byte now and then
// passes the low-speed check; this limit still ends the request (as a
// transfer failure), so no window waits on it for ever. Forms that carry
// photos take longer to send and get time in proportion to their size.

#include <chrono>
#include <cstddef>

#include "SignedForm.h"

namespace Networking {

struct RequestTimeLimits {
    std::chrono::milliseconds plain{std::chrono::seconds(60)};
    // A form with a photo gets one more second for every so many bytes.
    std::size_t bytesPerExtraSecond = 8 * 1024;
};

// The limit of a request whose operation filled params (may be null) and
// whose signed form has formBytes bytes.
std::chrono::milliseconds RequestTimeLimit(const ParameterMap* params, std::size_t formBytes,
                                           const RequestTimeLimits& limits = {});

} // namespace Networking
