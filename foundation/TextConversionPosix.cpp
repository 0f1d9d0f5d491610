#include "PlatformText.h"

#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace pando::Utility::Platform {

namespace {

// The host build's stand-in for code page 936.
constexpr const char* kAnsiCharset = "CP936";

const char* Charset(NarrowEncoding encoding)
{
    return encoding == NarrowEncoding::Utf8 ? "UTF-8" : kAnsiCharset;
}

// Converts every byte of the input; where a sequence is malformed or the
// target lacks the character, writes `replacement` and goes on one input
// unit (of unitSize bytes) further, much as the Windows converters do.
std::string Convert(const char* to, const char* from, const char* input, size_t length,
                    size_t unitSize, const std::string& replacement)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};

    std::string output;
    char buffer[1024];
    char* in = const_cast<char*>(input);
    size_t inLeft = length;
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<size_t>(out - buffer));
        if (result != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        output += replacement;
        if (errno == EINVAL)
            break; // one replacement for a sequence cut off at the end
        const size_t skip = inLeft < unitSize ? inLeft : unitSize;
        in += skip;
        inLeft -= skip;
    }
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    output.append(buffer, static_cast<size_t>(out - buffer));
    iconv_close(converter);
    return output;
}

} // namespace

std::wstring NarrowToWide(NarrowEncoding encoding, std::string_view narrow)
{
    if (narrow.empty())
        return {};
    const wchar_t replacementUnit = L'\xFFFD';
    const std::string replacement(reinterpret_cast<const char*>(&replacementUnit), sizeof replacementUnit);
    const std::string bytes = Convert("WCHAR_T", Charset(encoding), narrow.data(), narrow.size(), 1, replacement);
    std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
    return wide;
}

std::string WideToNarrow(NarrowEncoding encoding, std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const std::string replacement = encoding == NarrowEncoding::Utf8 ? "\xEF\xBF\xBD" : "?";
    return Convert(Charset(encoding), "WCHAR_T", reinterpret_cast<const char*>(wide.data()),
                   wide.size() * sizeof(wchar_t), sizeof(wchar_t), replacement);
}

} // namespace pando::Utility::Platform
