#pragma once
// How an operation's form is made, and parameter sets that several
// operations share.

#include <functional>
#include <string>
#include <utility>

#include "SignedForm.h"

namespace Networking {

// Makes an operation's own pairs for the session its request goes out with,
// at the moment the request is posted (a request held for a login goes
// later, with the session that login left): whatever an operation derives
// from the token is computed from the token it is given here, never from the
// client's token at the call.
using FormMaker = std::function<ParameterMap(const std::wstring& oauthToken)>;

// The form of an operation whose pairs do not depend on the session.
inline FormMaker FixedForm(ParameterMap params)
{
    return [params = std::move(params)](const std::wstring&) { return params; };
}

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
