/*
 * Converts VARIANT values to display text and tick states by letting ChangeType do the type work
 * and formatting the result for a given locale. Conversions work on local variants, so the
 * caller's value stays unchanged. A failed conversion gives an empty optional, or false for a
 * tick, whereas failed locale lookups fall back to fixed defaults so that an amount can still be
 * shown.
 */
#include "ui/GridValueText.h"

#include <cmath>
#include <cwchar>

#include "foundation/TextCut.h"

namespace GridValueText {
namespace {

std::wstring LocaleText(LCID locale, LCTYPE type, const wchar_t* fallback)
{
    wchar_t buffer[16] = {};
    if (::GetLocaleInfoW(locale, type, buffer, 16) <= 0) {
        return fallback;
    }
    return buffer;
}

UINT LocaleNumber(LCID locale, LCTYPE type, UINT fallback)
{
    // With LOCALE_RETURN_NUMBER the call writes a binary DWORD into the text buffer, whose size is
    // still counted in wchar_t units, here 2.
    DWORD number = 0;
    if (::GetLocaleInfoW(locale, type | LOCALE_RETURN_NUMBER, reinterpret_cast<wchar_t*>(&number),
                         sizeof(number) / sizeof(wchar_t)) <= 0) {
        return fallback;
    }
    return number;
}

// "3;2;0" -> 32, "3;0" -> 3: the NUMBERFMT form of a grouping.
UINT GroupingOf(const std::wstring& grouping)
{
    UINT result = 0;
    for (wchar_t ch : grouping) {
        if (ch >= L'0' && ch <= L'9') {
            result = result * 10 + (ch - L'0');
        }
    }
    // The closing zero was read as a digit too, so "3;2;0" stands at 320 here and the division
    // leaves 32.
    if (grouping.size() >= 2 && grouping.compare(grouping.size() - 2, 2, L";0") == 0) {
        result /= 10;
    }
    return result;
}

}  // namespace

bool IsEmptyOrNull(const VARIANT& value)
{
    return value.vt == VT_EMPTY || value.vt == VT_NULL;
}

ATL::CComVariant ShownPart(const VARIANT& value)
{
    constexpr UINT kPartLength = static_cast<UINT>(pando::Utility::kShownTextLimit + 1);
    ATL::CComVariant part;
    // The type is tested first because bstrVal is meaningful only for VT_BSTR. SysStringLen reads
    // the stored length without scanning the text.
    if (value.vt != VT_BSTR || ::SysStringLen(value.bstrVal) <= kPartLength) {
        return part;
    }
    part.vt = VT_BSTR;
    part.bstrVal = ::SysAllocStringLen(value.bstrVal, kPartLength);  // null, the empty text, when out of memory
    return part;
}

std::optional<std::wstring> ToText(const VARIANT& value)
{
    ATL::CComVariant text;
    if (FAILED(text.ChangeType(VT_BSTR, &value)) || text.vt != VT_BSTR) {
        return std::nullopt;
    }
    // A null BSTR is a valid empty string, but constructing a std::wstring from a null pointer is
    // not allowed.
    return std::wstring(text.bstrVal ? text.bstrVal : L"");
}

std::optional<std::wstring> ToAmount(const VARIANT& value, LCID locale)
{
    ATL::CComVariant number;
    // Infinity and NaN would print as words, which GetNumberFormatW cannot take as a number.
    if (FAILED(number.ChangeType(VT_R8, &value)) || !std::isfinite(number.dblVal)) {
        return std::nullopt;
    }
    // The largest double has 309 digits before the point; with sign, point, two decimals and
    // terminator that is 314 characters.
    wchar_t plain[400] = {};
    std::swprintf(plain, 400, L"%.2f", number.dblVal);
    // Both strings must outlive the GetNumberFormatW call, because format holds only pointers into
    // them.
    std::wstring decimal = LocaleText(locale, LOCALE_SDECIMAL, L".");
    std::wstring thousand = LocaleText(locale, LOCALE_STHOUSAND, L",");
    NUMBERFMTW format{};
    format.NumDigits = 2;
    format.LeadingZero = LocaleNumber(locale, LOCALE_ILZERO, 1);
    format.Grouping = GroupingOf(LocaleText(locale, LOCALE_SGROUPING, L"3;0"));
    format.lpDecimalSep = decimal.data();
    format.lpThousandSep = thousand.data();
    format.NegativeOrder = LocaleNumber(locale, LOCALE_INEGNUMBER, 1);
    wchar_t shown[512] = {};
    if (::GetNumberFormatW(locale, 0, plain, &format, shown, 512) <= 0) {
        // If locale formatting fails, the amount still appears, ungrouped and with two decimals.
        return std::wstring(plain);
    }
    return std::wstring(shown);
}

std::optional<std::wstring> ToDateOrTime(const VARIANT& value, bool timeOnly, LCID locale)
{
    ATL::CComVariant date;
    SYSTEMTIME time{};
    // An empty variant would convert to date 0, which is 30 December 1899, so it is turned away
    // before the conversion.
    if (IsEmptyOrNull(value) || FAILED(date.ChangeType(VT_DATE, &value)) ||
        !::VariantTimeToSystemTime(date.date, &time)) {
        return std::nullopt;
    }
    wchar_t shown[128] = {};
    const int length = timeOnly ? ::GetTimeFormatW(locale, 0, &time, nullptr, shown, 128)
                                : ::GetDateFormatW(locale, DATE_SHORTDATE, &time, nullptr, shown, 128);
    if (length <= 0) {
        return std::nullopt;
    }
    return std::wstring(shown);
}

bool IsTicked(const VARIANT& value)
{
    if (IsEmptyOrNull(value)) {
        return false;
    }
    ATL::CComVariant flag;
    if (SUCCEEDED(flag.ChangeType(VT_BOOL, &value))) {
        return flag.boolVal != VARIANT_FALSE;
    }
    // Reached only when the Boolean conversion fails; a value that is no integer either counts as
    // not ticked.
    ATL::CComVariant number;
    return SUCCEEDED(number.ChangeType(VT_I4, &value)) && number.lVal != 0;
}

}  // namespace GridValueText
