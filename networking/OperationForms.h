#pragma once
// Parameter sets that several operations share.

#include <string>

#include "SignedForm.h"

namespace Networking {

inline ParameterMap PageForm(int page)
{
    return {{L"page", std::to_wstring(page)}};
}

// The date texts go out as the caller wrote them.
inline ParameterMap DateRangeForm(const std::wstring& startTime, const std::wstring& endTime, int page)
{
    return {{L"startTime", startTime}, {L"endTime", endTime}, {L"page", std::to_wstring(page)}};
}

} // namespace Networking
