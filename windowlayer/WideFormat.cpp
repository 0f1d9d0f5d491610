/*
 * Formats in two passes, the first measuring the text and the second writing it into a string of
 * exactly that length.
 */
#include "windowlayer/WideFormat.h"

#include <cstdio>
#include <cwchar>

namespace ATL {

std::wstring FormatWideV(const wchar_t* format, va_list args)
{
    if (format == nullptr) {
        return {};
    }
    va_list counting;
    // A pass uses up its va_list, so both work on copies of args.
    va_copy(counting, args);
    const int length = ::_vscwprintf(format, counting);
    va_end(counting);
    if (length <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    va_list writing;
    va_copy(writing, args);
    const int written = ::_vsnwprintf(text.data(), text.size(), format, writing);
    va_end(writing);
    // For "%d" with 42, length and written are both 2; the string supplies its own terminator.
    text.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return text;
}

std::wstring FormatWide(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWideV(format, args);
    va_end(args);
    return text;
}

}  // namespace ATL
