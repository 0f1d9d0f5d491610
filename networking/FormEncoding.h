#pragma once
// Value encodings of the web service's form fields. The service expects the
// values exactly so: digests in hexadecimal, new passwords in base64 with
// OpenSSL's line feeds, amounts with two decimals, and picture files as
// escaped base64 (the only form values that carry escapes).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Networking {

// The 16 bytes of an MD5 digest as 32 upper-case hexadecimal digits.
std::wstring HexDigest(const unsigned char* digest);
// Every character lower-cased (ASCII letters only).
std::wstring ToLowerText(std::wstring_view text);
// MD5 of the text's UTF-8 bytes, 32 upper-case hexadecimal digits.
std::wstring Md5Hex(std::wstring_view text);
// MD5 of the bytes, as lower-case hexadecimal digits.
std::string Md5LowerHex(std::string_view bytes);
// Base64 of the text's UTF-8 bytes: a line feed after every 64 characters
// and one at the end.
std::wstring Base64Utf8Text(std::wstring_view text);
// Percent-escapes the UTF-8 bytes that would break a form value; keeps
// letters, digits, "%", "/", ":", "." and the other safe marks.
std::wstring EscapeUrlText(std::wstring_view text);
// The largest picture file the service takes.
constexpr std::size_t kMaxPictureBytes = 1048576;
// The whole file as escaped base64, or nothing when it cannot be opened or
// holds more than kMaxPictureBytes (logged).
std::optional<std::wstring> EncodePictureFile(const std::wstring& path);
// "%.02f": two decimals, whatever the C locale says.
std::wstring FormatAmount(double value);
// The "versionNumber" of the form: the product version up to its last ".",
// or "1.0.5" when that leaves nothing.
std::wstring VersionNumberText(std::wstring_view productVersion);

} // namespace Networking
