/*
 * Wraps the platform converters and cuts results at the first zero unit, except in AnsiToWide.
 * Conversions between the two narrow encodings go through wide text.
 */
#include "TextConversion.h"

#include "PlatformText.h"

namespace pando::Utility {

namespace {

template <class Text>
Text CutAtZero(Text text)
{
    const auto zero = text.find(typename Text::value_type(0));
    if (zero != Text::npos)
        text.resize(zero);
    return text;
}

} // namespace

std::string WideToUtf8(std::wstring_view wide)
{
    return CutAtZero(Platform::WideToNarrow(Platform::NarrowEncoding::Utf8, wide));
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    return CutAtZero(Platform::NarrowToWide(Platform::NarrowEncoding::Utf8, utf8));
}

std::string WideToAnsi(std::wstring_view wide)
{
    return CutAtZero(Platform::WideToNarrow(Platform::NarrowEncoding::Ansi, wide));
}

std::wstring AnsiToWide(std::string_view ansi)
{
    return Platform::NarrowToWide(Platform::NarrowEncoding::Ansi, ansi);
}

std::string AnsiToUtf8(std::string_view ansi)
{
    // AnsiToWide keeps zeros, so the cut comes in the second step: the three bytes "a", zero, "b"
    // end as "a".
    return WideToUtf8(AnsiToWide(ansi));
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    return WideToAnsi(Utf8ToWide(utf8));
}

} // namespace pando::Utility
