#include "SecretMasking.h"

#include <algorithm>
#include <array>
#include <vector>

#include "AddressForLog.h"

namespace Networking {
namespace {

struct MaskedKey {
    std::string_view key;
    KeyMasking masking;
};

// The login's "userName" stays: it names the account a line is about. A
// pick-up place's "address" is masked with the account's: nothing is lost.
// The pictures of the identity and bank cards are masked whole in replies;
// a form shows their start and length (SignedForm).
constexpr std::array<MaskedKey, 28> kMaskedKeys{{
    {"pwd", KeyMasking::kWhole},
    {"newPwd", KeyMasking::kWhole},
    {"payPwd", KeyMasking::kWhole},
    {"newPayPwd", KeyMasking::kWhole},
    {"oauthToken", KeyMasking::kWhole},
    {"refreshToken", KeyMasking::kWhole},
    {"mallToken", KeyMasking::kWhole},
    {"smsCode", KeyMasking::kWhole},
    {"verifyCode", KeyMasking::kWhole},
    {"idNo", KeyMasking::kWhole},
    {"bankNo", KeyMasking::kWhole},
    {"realName", KeyMasking::kWhole},
    {"takeDeliveryMan", KeyMasking::kWhole},
    {"takeDeliveryAddress", KeyMasking::kWhole},
    {"mailConsignee", KeyMasking::kWhole},
    {"extractAddress", KeyMasking::kWhole},
    {"address", KeyMasking::kWhole},
    {"email", KeyMasking::kWhole},
    {"zipCode", KeyMasking::kWhole},
    {"idPic", KeyMasking::kWhole},
    {"idBackPic", KeyMasking::kWhole},
    {"idHandPic", KeyMasking::kWhole},
    {"bankPic", KeyMasking::kWhole},
    {"bankCardPic", KeyMasking::kWhole},
    {"mobile", KeyMasking::kLastFour},
    {"mobilePhone", KeyMasking::kLastFour},
    {"phone", KeyMasking::kLastFour},
    {"contractPhone", KeyMasking::kLastFour},
}};

// A key longer than the longest of the table is shown.
constexpr size_t kLongestMaskedKey = [] {
    size_t longest = 0;
    for (const MaskedKey& masked : kMaskedKeys)
        longest = std::max(longest, masked.key.size());
    return longest;
}();

constexpr size_t kKeptDigits = 4;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

size_t SkipSpace(std::string_view text, size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// The position after the string literal that starts at the quotation mark
// at "at"; the end of the text when it is not closed.
size_t StringEnd(std::string_view text, size_t at)
{
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text of a string literal (quotation marks included, the closing one
// may be missing) with its escapes read. Only ASCII matters here: any other
// escaped character becomes "?".
std::string LiteralText(std::string_view literal)
{
    std::string text;
    const size_t end = literal.size() >= 2 && literal.back() == '"' ? literal.size() - 1 : literal.size();
    for (size_t i = 1; i < end; ++i) {
        if (literal[i] != '\\' || i + 1 >= end) {
            text += literal[i];
            continue;
        }
        const char escaped = literal[++i];
        if (escaped != 'u') {
            text += escaped;
            continue;
        }
        int code = 0;
        for (size_t digit = 0; digit < 4 && i + 1 < end; ++digit) {
            const int value = HexValue(literal[++i]);
            code = value < 0 || code < 0 ? -1 : code * 16 + value;
        }
        text += code >= 0 && code < 0x80 ? static_cast<char>(code) : '?';
    }
    return text;
}

// The position after the JSON value that starts at "at": a string, an
// object or array (with everything inside), or a bare word or number.
size_t ValueEnd(std::string_view text, size_t at)
{
    if (at >= text.size())
        return at;
    if (text[at] == '"')
        return StringEnd(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        for (size_t i = at; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                i = StringEnd(text, i) - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return i + 1;
            }
        }
        return text.size();
    }
    size_t end = at;
    while (end < text.size() && !IsSpace(text[end]) && text[end] != ',' && text[end] != '}' && text[end] != ']'
           && text[end] != '"')
        ++end;
    return end;
}

// The text of a string literal (quotation marks included, the closing one
// may be missing), one character per byte or escape, and where in the
// literal each character starts. Bytes of UTF-8 sequences stay single
// characters: only ASCII is looked at.
struct LiteralCharacters {
    std::wstring text;
    std::vector<size_t> starts;
};

wchar_t EscapedCharacter(char escaped)
{
    switch (escaped) {
    case 'b': return L'\b';
    case 'f': return L'\f';
    case 'n': return L'\n';
    case 'r': return L'\r';
    case 't': return L'\t';
    default: return static_cast<unsigned char>(escaped);
    }
}

// The \uXXXX escape at "at" (the backslash) as a code unit, or -1.
int UnicodeEscape(std::string_view literal, size_t at, size_t end)
{
    if (at + 6 > end)
        return -1;
    int code = 0;
    for (size_t digit = at + 2; digit < at + 6; ++digit) {
        const int value = HexValue(literal[digit]);
        if (value < 0)
            return -1;
        code = code * 16 + value;
    }
    return code;
}

LiteralCharacters ReadLiteral(std::string_view literal, size_t end)
{
    LiteralCharacters read;
    for (size_t i = 1; i < end;) {
        read.starts.push_back(i);
        if (literal[i] != '\\' || i + 1 >= end) {
            read.text += static_cast<wchar_t>(static_cast<unsigned char>(literal[i]));
            ++i;
            continue;
        }
        const int code = literal[i + 1] == 'u' ? UnicodeEscape(literal, i, end) : -1;
        read.text += code >= 0 ? static_cast<wchar_t>(code) : EscapedCharacter(literal[i + 1]);
        i += code >= 0 ? 6 : 2;
    }
    read.starts.push_back(end);
    return read;
}

template <class Char>
bool IsAsciiLetter(Char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A scheme ("http", "https", any letter followed by letters, digits, "+",
// "-" or ".") and "://", after any leading white space. Of the characters
// of a text, or of the bytes of a literal without escapes.
template <class Char>
bool StartsWithScheme(std::basic_string_view<Char> text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    if (at >= text.size() || !IsAsciiLetter(text[at]))
        return false;
    while (at < text.size()
           && (IsAsciiLetter(text[at]) || (text[at] >= '0' && text[at] <= '9') || text[at] == '+' || text[at] == '-'
               || text[at] == '.'))
        ++at;
    return text.size() - at >= 3 && text[at] == ':' && text[at + 1] == '/' && text[at + 2] == '/';
}

// How much of the literal the log keeps: all of it, or for a web address
// the part before its query (the caller closes it again).
size_t KeptLiteralLength(std::string_view literal, bool closed)
{
    const size_t end = closed ? literal.size() - 1 : literal.size();
    // Most literals are no address and have no escapes: their bytes tell
    // so without decoding them.
    if (literal.find('\\') == std::string_view::npos && !StartsWithScheme(literal.substr(1, end - 1)))
        return literal.size();
    const LiteralCharacters read = ReadLiteral(literal, end);
    if (!StartsWithScheme(std::wstring_view(read.text)))
        return literal.size();
    return read.starts[AddressWithoutQuery(read.text).size()];
}

// How the member whose key is the literal (quotation marks included, the
// closing one may be missing) is logged.
KeyMasking MemberMasking(std::string_view literal)
{
    if (literal.find('\\') == std::string_view::npos)
        return MaskingOf(literal.substr(1, literal.size() - 2));
    return MaskingOf(LiteralText(literal));
}

// The text of a member's value when it is known whole and plain: a closed
// text without escapes, or a bare word or number that the text goes on
// after. Anything else (it may have been cut short, or is not a plain text)
// gives nothing, and is then masked whole.
std::string_view CompleteValueText(std::string_view json, size_t start, size_t end)
{
    const std::string_view value = json.substr(start, end - start);
    if (value.front() == '"') {
        const bool closed = value.size() >= 2 && value.back() == '"';
        if (!closed || value.find('\\') != std::string_view::npos)
            return {};
        return value.substr(1, value.size() - 2);
    }
    if (value.front() == '{' || value.front() == '[' || end >= json.size())
        return {};
    return value;
}

// The first "length" bytes of the text at most, without the start of a
// UTF-8 sequence that the cut would split.
std::string_view Utf8Head(std::string_view text, size_t length)
{
    if (text.size() <= length)
        return text;
    constexpr int kLongestTail = 3;
    size_t end = length;
    for (int i = 0; i < kLongestTail && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++i)
        --end;
    return (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 ? text.substr(0, length) : text.substr(0, end);
}

} // namespace

std::string CutAddressQueries(std::string_view json)
{
    std::string cut;
    cut.reserve(json.size());
    size_t at = 0;
    while (at < json.size()) {
        const size_t quote = json.find('"', at);
        if (quote == std::string_view::npos) {
            cut.append(json.substr(at));
            break;
        }
        const size_t literalEnd = StringEnd(json, quote);
        const std::string_view literal = json.substr(quote, literalEnd - quote);
        const bool closed = literal.size() >= 2 && literal.back() == '"';
        cut.append(json.substr(at, quote - at));
        const size_t kept = KeptLiteralLength(literal, closed);
        cut.append(literal.substr(0, kept));
        if (kept < literal.size() && closed)
            cut += '"';
        at = literalEnd;
    }
    return cut;
}

KeyMasking MaskingOf(std::string_view key)
{
    for (const MaskedKey& masked : kMaskedKeys) {
        if (key == masked.key)
            return masked.masking;
    }
    return KeyMasking::kShown;
}

KeyMasking MaskingOf(std::wstring_view key)
{
    if (key.size() > kLongestMaskedKey)
        return KeyMasking::kShown;
    std::string narrow;
    for (const wchar_t c : key) {
        if (c <= 0 || c >= 0x80)
            return KeyMasking::kShown;
        narrow += static_cast<char>(c);
    }
    return MaskingOf(narrow);
}

std::string MaskedValue(KeyMasking masking, std::string_view value)
{
    std::string masked(kMaskedValue);
    if (masking != KeyMasking::kLastFour || value.size() <= kKeptDigits)
        return masked;
    const std::string_view last = value.substr(value.size() - kKeptDigits);
    if (std::all_of(last.begin(), last.end(), IsDigit))
        masked += last;
    return masked;
}

std::string MaskSecretMembers(std::string_view json)
{
    std::string masked;
    masked.reserve(json.size());
    size_t at = 0;
    while (at < json.size()) {
        const size_t quote = json.find('"', at);
        if (quote == std::string_view::npos) {
            masked.append(json.substr(at));
            break;
        }
        const size_t literalEnd = StringEnd(json, quote);
        masked.append(json.substr(at, literalEnd - at));
        at = literalEnd;
        const KeyMasking masking = MemberMasking(json.substr(quote, literalEnd - quote));
        if (masking == KeyMasking::kShown)
            continue;
        const size_t colon = SkipSpace(json, at);
        if (colon >= json.size() || json[colon] != ':')
            continue;
        const size_t valueStart = SkipSpace(json, colon + 1);
        masked.append(json.substr(at, valueStart - at));
        const size_t valueEnd = ValueEnd(json, valueStart);
        // Always as a text: whatever follows then reads the same when the
        // masked text is read again.
        if (valueEnd > valueStart)
            masked.append("\"").append(MaskedValue(masking, CompleteValueText(json, valueStart, valueEnd))).append("\"");
        at = valueEnd;
    }
    return masked;
}

std::string ReplyForLog(std::string_view json)
{
    std::string shown = MaskSecretMembers(CutAddressQueries(Utf8Head(json, kLoggedReplyLength)));
    // Masks written as texts may lengthen what was cut.
    const bool cut = json.size() > kLoggedReplyLength || shown.size() > kLoggedReplyLength;
    shown.resize(Utf8Head(shown, kLoggedReplyLength).size());
    if (cut)
        shown += "...(" + std::to_string(json.size()) + ")";
    return shown;
}

} // namespace Networking
