#pragma once
// Conversion between the UTF-16 wide text held in memory and the narrow
// encodings of files and the wire (UTF-8, and the system's ANSI code page,
// 936 on the users' machines; the host build uses CP936 as that code page and
// its 32-bit wchar_t as the wide form).
//
// Narrow results end at their first zero byte; Utf8ToWide ends at the first
// zero unit, AnsiToWide keeps every unit. Characters the target cannot hold
// follow the platform converter's default: a replacement character (U+FFFD
// for malformed input, "?" for characters the code page lacks). A text the
// converter cannot take at all gives the empty result.

#include <string>
#include <string_view>

namespace pando::Utility {

std::string WideToUtf8(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToAnsi(std::wstring_view wide);
std::wstring AnsiToWide(std::string_view ansi);
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace pando::Utility
