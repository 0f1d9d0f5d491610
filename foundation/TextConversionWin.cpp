/*
 * Converts text with the Windows converters, calling each twice: once without a buffer to learn
 * the length, then again to fill a string of that size. Empty input and failures give an empty
 * result.
 */
#include "PlatformText.h"

#include <climits>

#include <windows.h>

namespace pando::Utility::Platform {

namespace {

UINT CodePage(NarrowEncoding encoding)
{
    return encoding == NarrowEncoding::Utf8 ? CP_UTF8 : CP_ACP;
}

} // namespace

std::wstring NarrowToWide(NarrowEncoding encoding, std::string_view narrow)
{
    // The converters take their lengths as int, so a longer text is refused before the cast below
    // could change its length.
    if (narrow.empty() || narrow.size() > INT_MAX)
        return {};
    const int inputLength = static_cast<int>(narrow.size());
    // The explicit input length means no terminator is needed or counted, and zeros inside the
    // text are converted like other characters.
    const int units = MultiByteToWideChar(CodePage(encoding), 0, narrow.data(), inputLength, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(units), L'\0');
    const int written = MultiByteToWideChar(CodePage(encoding), 0, narrow.data(), inputLength, wide.data(), units);
    wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return wide;
}

std::string WideToNarrow(NarrowEncoding encoding, std::wstring_view wide)
{
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int inputLength = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CodePage(encoding), 0, wide.data(), inputLength, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string narrow(static_cast<size_t>(bytes), '\0');
    const int written = WideCharToMultiByte(CodePage(encoding), 0, wide.data(), inputLength, narrow.data(), bytes, nullptr, nullptr);
    narrow.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return narrow;
}

} // namespace pando::Utility::Platform
