/*
 * Turns texts, digests, amounts and files into the plain ASCII values that go into a form. Wide
 * text is first converted to UTF-8, so digests, base64 and escapes work on bytes and not on
 * wchar_t units; the ASCII result is then widened again where the caller wants wide text. The
 * public functions are built from one another and from the small helpers at the top, and they keep
 * no state between calls.
 */
#include "FormEncoding.h"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "foundation/Base64.h"
#include "foundation/BoundedFileRead.h"
#include "foundation/TextConversion.h"

namespace Networking {
namespace {

constexpr size_t kDigestSize = 16;

std::array<unsigned char, kDigestSize> Md5(std::string_view bytes)
{
    std::array<unsigned char, kDigestSize> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

// Copies each char into one wchar_t without decoding, so it is right only for ASCII input such as
// base64 text or formatted digits.
std::wstring WidenAscii(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// The bytes that EscapeUrlText replaces by "%" and two hexadecimal digits.
bool MustEscape(unsigned char byte)
{
    if (byte < 32 || byte > 126)
        return true;
    // "%" is not in the list, so text that already holds escapes is not escaped twice: "%2b"
    // passes through unchanged.
    switch (byte) {
    case ' ': case '"': case '#': case '$': case '&': case '+': case ',':
    case ';': case '<': case '=': case '>': case '?': case '@':
    case '[': case '\\': case ']': case '^': case '`':
    case '{': case '|': case '}':
        return true;
    default:
        return false;
    }
}

} // namespace

std::wstring HexDigest(const unsigned char* digest)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    text.reserve(kDigestSize * 2);
    // Reads exactly kDigestSize bytes, so the pointer must have that many behind it. The high half
    // of each byte comes first: 0x3C gives "3C".
    for (size_t i = 0; i < kDigestSize; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0x0F];
    }
    return text;
}

std::wstring ToLowerText(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return lower;
}

std::wstring Md5Hex(std::wstring_view text)
{
    // The temporary digest array lives until the end of the full expression, so the pointer is
    // still valid while HexDigest reads it.
    return HexDigest(Md5(pando::Utility::WideToUtf8(text)).data());
}

std::string Md5LowerHex(std::string_view bytes)
{
    return pando::Utility::WideToUtf8(ToLowerText(HexDigest(Md5(bytes).data())));
}

std::wstring Base64Utf8Text(std::wstring_view text)
{
    const std::string utf8 = pando::Utility::WideToUtf8(text);
    return WidenAscii(pando::Utility::Base64Encode(utf8.data(), utf8.size()));
}

std::wstring EscapeUrlText(std::wstring_view text)
{
    static const char kDigits[] = "0123456789abcdef";
    std::wstring escaped;
    for (const char c : pando::Utility::WideToUtf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (MustEscape(byte)) {
            escaped += L'%';
            escaped += static_cast<wchar_t>(kDigits[byte >> 4]);
            escaped += static_cast<wchar_t>(kDigits[byte & 0x0F]);
        } else {
            escaped += static_cast<wchar_t>(byte);
        }
    }
    return escaped;
}

std::optional<std::wstring> EncodePictureFile(const std::wstring& path)
{
    // The size was checked when the file was picked; it may have grown since.
    std::vector<std::uint8_t> bytes;
    switch (pando::Utility::ReadFileUpTo(path, kMaxPictureBytes, bytes)) {
    case pando::Utility::BoundedRead::Unreadable:
        return std::nullopt;
    case pando::Utility::BoundedRead::TooLarge:
        g_logger.Write("EncodePictureFile(): the picture file is over " + std::to_string(kMaxPictureBytes) +
                       " bytes, not sent");
        return std::nullopt;
    case pando::Utility::BoundedRead::Read:
        break;
    }
    // The base64 must be made first and escaped second: its "+", "=" and line feeds become "%2b",
    // "%3d" and "%0a", while "/" and the letters and digits stay as they are.
    return EscapeUrlText(WidenAscii(pando::Utility::Base64Encode(bytes.data(), bytes.size())));
}

std::wstring FormatAmount(double value)
{
    char buffer[64];
    // Formats without the C locale, so the decimal mark is a point: 1234.5 gives "1234.50". No
    // terminating zero is written, hence the length taken from result.ptr. A value too long for
    // the 64 characters yields an error and falls back to "0.00".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return L"0.00";
    return WidenAscii(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::wstring VersionNumberText(std::wstring_view productVersion)
{
    // A version without any "." is sent whole.
    const size_t lastDot = productVersion.rfind(L'.');
    std::wstring_view number = productVersion.substr(0, lastDot);
    if (number.empty())
        return L"1.0.5";
    return std::wstring(number);
}

} // namespace Networking
