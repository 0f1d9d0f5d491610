#pragma once
// What the log may show of the values that would let its reader act as the
// user or find out who the user is: session tokens, verification codes,
// passwords, identity and bank card numbers, signed addresses, names, phone
// numbers, mail and postal addresses, pictures of identity and bank cards.
// The keys stay readable; their values are replaced or cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace Networking {

// What the log shows in place of a secret value.
inline constexpr std::string_view kMaskedValue = "******";

// How the log shows the value of a form key or a reply member: as it is,
// masked whole, or masked but for the last four digits (phone numbers).
enum class KeyMasking { kShown, kWhole, kLastFour };
KeyMasking MaskingOf(std::string_view key);
KeyMasking MaskingOf(std::wstring_view key);

// What the log shows in place of the value under a masked key (value is the
// value's text, complete: not cut short). kLastFour keeps the last four
// characters of a value longer than four whose last four are digits.
std::string MaskedValue(KeyMasking masking, std::string_view value);

// How much of a reply the log shows at most.
inline constexpr size_t kLoggedReplyLength = 4096;

// The JSON text with the value of every masked member (a text, a number, an
// object...) replaced by its MaskedValue as a text, wherever the member
// stands. Works on the text as it came: a reply that is cut short or not
// JSON at all is masked as far as it reads like JSON, everything else is
// copied unchanged; a value that may be cut short (it runs to the end of
// the text) is masked whole.
std::string MaskSecretMembers(std::string_view json);

// The JSON text with every string that is a web address (a scheme and
// "://" at its start) cut by AddressWithoutQuery: signed download and
// payment addresses carry their signatures and tokens in the query. Escapes
// are read (a "\/" is a slash, a "\u003f" a question mark) and the text up
// to the cut is copied as it came. Text that is not JSON is copied
// unchanged except inside what reads like a string.
std::string CutAddressQueries(std::string_view json);

// A reply as the log shows it: its first kLoggedReplyLength bytes at most,
// cut before anything else is done (so a reply of any size costs no more
// here than one of that length), addresses cut and members masked as
// above, and what is shown then cut to that length again (masks may
// lengthen a text). A cut never splits a UTF-8 sequence; a text that was
// cut is followed by "...(" + the reply's length + ")".
std::string ReplyForLog(std::string_view json);

} // namespace Networking
