// Wide printf-style formatting with the meaning the program's format strings
// were written for: in a wide format "%s" and "%c" take wide text, "%hs",
// "%S" and "%hc", "%C" take narrow text; "%I64d", "%I64u", "%I32d", "%ld",
// "%lld", "%zu", "%.02f", "%.*f", "%x", "%p" and "%%" work as expected.
//
// The C runtimes disagree about "%s" in wide formats (mingw's own printf
// reads it as narrow), so the layer parses the format itself and only hands
// single floating-point conversions to the narrow C library.
#pragma once

#include <cstdarg>
#include <string>

namespace ATL {

std::wstring FormatWideV(const wchar_t* format, va_list args);
std::wstring FormatWide(const wchar_t* format, ...);

}  // namespace ATL
