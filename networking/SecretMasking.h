#pragma once
// What the log may show of the values that would let its reader act as the
// user: session tokens, verification codes, passwords, identity and bank
// card numbers, signed addresses. The keys stay readable; their values are
// replaced or cut.

#include <string>
#include <string_view>

namespace Networking {

// What the log shows in place of a secret value.
inline constexpr std::string_view kMaskedValue = "******";

// Whether a form key or a reply member holds a secret value.
bool IsSecretKey(std::string_view key);
bool IsSecretKey(std::wstring_view key);

// The JSON text with the value of every secret member (a text, a number, an
// object...) replaced by kMaskedValue as a text, wherever the member
// stands. Works on the text as it came: a reply that is cut short or not
// JSON at all is masked as far as it reads like JSON, everything else is
// copied unchanged.
std::string MaskSecretMembers(std::string_view json);

// The JSON text with every string that is a web address (a scheme and
// "://" at its start) cut by AddressWithoutQuery: signed download and
// payment addresses carry their signatures and tokens in the query. Escapes
// are read (a "\/" is a slash, a "\u003f" a question mark) and the text up
// to the cut is copied as it came. Text that is not JSON is copied
// unchanged except inside what reads like a string.
std::string CutAddressQueries(std::string_view json);

// A reply as the log shows it: addresses cut, secret members masked.
std::string ReplyForLog(std::string_view json);

} // namespace Networking
