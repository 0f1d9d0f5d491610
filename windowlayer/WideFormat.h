// Wide printf-style formatting by the Microsoft C runtime's own wide
// formatter, where "%s" and "%c" take wide text in a wide format ("%hs" and
// "%S" narrow), with "%I64u", "%.02f", "%.*f", "%02X"... as the windows
// write them. CStringW::Format and AppendFormat use it.
#pragma once

#include <cstdarg>
#include <string>

namespace ATL {

std::wstring FormatWideV(const wchar_t* format, va_list args);
std::wstring FormatWide(const wchar_t* format, ...);

}  // namespace ATL
