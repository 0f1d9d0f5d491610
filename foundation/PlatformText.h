#pragma once
// The platform converters behind TextConversion.h (TextConversionWin.cpp,
// TextConversionPosix.cpp): whole-input conversions, zero units included.

#include <string>
#include <string_view>

namespace pando::Utility::Platform {

enum class NarrowEncoding { Utf8, Ansi };

std::wstring NarrowToWide(NarrowEncoding encoding, std::string_view narrow);
std::string WideToNarrow(NarrowEncoding encoding, std::wstring_view wide);

} // namespace pando::Utility::Platform
