#include "RequestTimeLimit.h"

#include <algorithm>

namespace Networking {
namespace {

// An unreadable photo is sent as an empty value: no photo to wait for.
bool CarriesPhoto(const ParameterMap& params)
{
    return std::any_of(params.begin(), params.end(),
                       [](const auto& pair) { return IsPictureKey(pair.first) && !pair.second.empty(); });
}

} // namespace

std::chrono::milliseconds RequestTimeLimit(const ParameterMap* params, std::size_t formBytes,
                                           const RequestTimeLimits& limits)
{
    if (params == nullptr || limits.bytesPerExtraSecond == 0 || !CarriesPhoto(*params))
        return limits.plain;
    const auto extraSeconds = static_cast<std::chrono::seconds::rep>(formBytes / limits.bytesPerExtraSecond);
    return limits.plain + std::chrono::seconds(extraSeconds);
}

} // namespace Networking
