#include "windowlayer/DataExchangeParsing.h"

#include <cmath>
#include <cwchar>

namespace WTL {
namespace {

const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (*p == L' ' || *p == L'\t') {
        ++p;
    }
    return p;
}

const wchar_t* SkipDigits(const wchar_t* p)
{
    while (*p >= L'0' && *p <= L'9') {
        ++p;
    }
    return p;
}

const wchar_t* SkipSign(const wchar_t* p)
{
    return (*p == L'+' || *p == L'-') ? p + 1 : p;
}

// The end of the plain decimal number at p, or nullptr when none starts
// there. At least one digit before or after the point.
const wchar_t* EndOfDecimal(const wchar_t* p)
{
    p = SkipSign(p);
    const wchar_t* integerEnd = SkipDigits(p);
    bool hasDigits = integerEnd != p;
    p = integerEnd;
    if (*p == L'.') {
        const wchar_t* fractionEnd = SkipDigits(p + 1);
        hasDigits = hasDigits || fractionEnd != p + 1;
        p = fractionEnd;
    }
    if (!hasDigits) {
        return nullptr;
    }
    if (*p == L'e' || *p == L'E') {
        const wchar_t* exponent = SkipSign(p + 1);
        const wchar_t* exponentEnd = SkipDigits(exponent);
        if (exponentEnd == exponent) {
            return nullptr;
        }
        p = exponentEnd;
    }
    return p;
}

}  // namespace

bool ParseDataExchangeDouble(const wchar_t* text, double& value)
{
    if (text == nullptr) {
        return false;
    }
    const wchar_t* start = SkipBlanks(text);
    const wchar_t* numberEnd = EndOfDecimal(start);
    if (numberEnd == nullptr || *SkipBlanks(numberEnd) != L'\0') {
        return false;
    }
    // The text is a plain decimal now, which every runtime converts alike.
    wchar_t* converted = nullptr;
    const double parsed = std::wcstod(start, &converted);
    if (converted != numberEnd || !std::isfinite(parsed)) {
        return false;
    }
    if (parsed == 0.0 && *start != L'0') {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace WTL
