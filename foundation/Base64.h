#pragma once
// Base64 through OpenSSL's filter streams: standard alphabet with "="
// padding, a line feed after every 64 output characters and one at the end.

#include <cstddef>
#include <string>

namespace pando::Utility {

// Empty input gives the empty text.
std::string Base64Encode(const void* bytes, size_t count);

// Decodes at most `count` bytes into `out`; `count` becomes the number
// written. Returns the end of the written bytes. The text is read as
// Base64Encode writes it (lines of at most 64 characters); the final line
// feed may be missing.
unsigned char* Base64Decode(const std::string& text, unsigned char* out, size_t& count);

} // namespace pando::Utility
