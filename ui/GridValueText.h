// How the grid control shows VARIANT values as text: plain conversion,
// amounts with two decimals in a locale's number format, dates and times in
// a locale's formats, and the tick of a check-box value.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "windowlayer/CComVariant.h"

namespace GridValueText {

bool IsEmptyOrNull(const VARIANT& value);
// What a cell can show of a stored value, kept beside it so that a paint
// never converts, compares or parses more of a long text than it shows: a
// text of more than pando::Utility::kShownTextLimit + 1 units as its first
// kShownTextLimit + 1 (which a cell cuts just as it cuts the whole text);
// empty (VT_EMPTY) for any other value, which a cell shows from the value.
ATL::CComVariant ShownPart(const VARIANT& value);
// The value converted to text; empty when it does not convert.
std::optional<std::wstring> ToText(const VARIANT& value);
// value with 2 decimals: separators, grouping, leading zero and negative
// format of the locale; nothing when it is no number.
std::optional<std::wstring> ToAmount(const VARIANT& value, LCID locale);
// The locale's short date, or its time format; nothing when the value is no date.
std::optional<std::wstring> ToDateOrTime(const VARIANT& value, bool timeOnly, LCID locale);
// A check-box value: ticked when it converts to a true Boolean (a non-zero
// number, "-1", "True").
bool IsTicked(const VARIANT& value);

}  // namespace GridValueText
