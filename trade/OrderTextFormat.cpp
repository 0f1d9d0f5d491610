/*
 * Turns numbers into wide text in fixed stack buffers with the bounded wide printf calls, and maps
 * a failure they report to an empty string.
 */
#include "trade/OrderTextFormat.h"

#include <cstdarg>
#include <cwchar>

namespace Views::Trade {

std::wstring FormatOrderText(const wchar_t* format, ...)
{
    // Holds 255 characters and the terminator; a longer result makes vswprintf return a negative
    // count, so the caller gets an empty text, not a shortened one.
    wchar_t buffer[256] = {};
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vswprintf(buffer, sizeof buffer / sizeof buffer[0], format, arguments);
    va_end(arguments);
    return written < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(written));
}

std::wstring MoneyText(double value)
{
    // Room for any double: a sign, 309 digits, the point and two decimals.
    wchar_t buffer[320] = {};
    const int written = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%.02f", value);
    return written < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(written));
}

}  // namespace Views::Trade
