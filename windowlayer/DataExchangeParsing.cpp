#include "windowlayer/DataExchangeParsing.h"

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

}  // namespace

bool ParseDataExchangeDouble(const wchar_t* text, double& value)
{
    if (text == nullptr) {
        return false;
    }
    const wchar_t* start = SkipBlanks(text);
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(start, &end);
    if (end == start) {
        return false;  // nothing converted, empty text included
    }
    if (parsed == 0.0 && *start != L'0') {
        return false;
    }
    if (*SkipBlanks(end) != L'\0') {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace WTL
