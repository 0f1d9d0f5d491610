#include "ReplyEnvelope.h"

#include <memory>
#include <vector>

#include "CappedReply.h"
#include "JsonFields.h"
#include "ResultCodes.h"

namespace Networking {
namespace {

bool IsJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The position of the quotation mark that closes the string opening at
// "at"; the end of the text when it is not closed.
size_t ClosingQuote(std::string_view text, size_t at)
{
    size_t i = at + 1;
    while (i < text.size()) {
        if (text[i] == '\\')
            i += 2;
        else if (text[i] == '"')
            return i;
        else
            ++i;
    }
    return text.size();
}

// The last position of the comment ("//" to the line's end, or "/*" to
// "*/") that starts at the slash at "at"; "at" itself when none starts
// there. The reader skips comments, so the count must not see into them.
size_t CommentEnd(std::string_view text, size_t at)
{
    if (at + 1 >= text.size())
        return at;
    if (text[at + 1] == '/') {
        const size_t end = text.find_first_of("\r\n", at + 2);
        return end == std::string_view::npos ? text.size() : end;
    }
    if (text[at + 1] == '*') {
        const size_t end = text.find("*/", at + 2);
        return end == std::string_view::npos ? text.size() : end + 1;
    }
    return at;
}

// The reader's settings, made once: making them takes a tree of its own,
// which a small reply would pay for again and again. Workers share them
// only to read them.
const Json::CharReaderBuilder& ReaderSettings()
{
    static const Json::CharReaderBuilder settings = [] {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        return builder;
    }();
    return settings;
}

} // namespace

size_t CountValues(std::string_view text)
{
    // The open containers, innermost last: true for an array.
    std::vector<bool> arrays;
    // Right after "[", or after a "," of an array, or after the ":" of a
    // member: a value here is counted.
    bool valueMayStart = false;
    size_t values = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsJsonSpace(c))
            continue;
        if (c == '/' && CommentEnd(text, i) != i) {
            i = CommentEnd(text, i);
            continue;
        }
        if (valueMayStart && c != ']' && c != '}' && c != ',')
            ++values;
        valueMayStart = false;
        switch (c) {
        case '"':
            i = ClosingQuote(text, i);
            break;
        case '[':
            arrays.push_back(true);
            valueMayStart = true;
            break;
        case '{':
            arrays.push_back(false);
            break;
        case ']':
        case '}':
            if (!arrays.empty())
                arrays.pop_back();
            break;
        case ',':
            valueMayStart = !arrays.empty() && arrays.back();
            break;
        case ':':
            valueMayStart = !arrays.empty() && !arrays.back();
            break;
        default:
            break;
        }
    }
    return values;
}

bool ParseJsonText(const std::string& text, Json::Value& root)
{
    const std::unique_ptr<Json::CharReader> reader(ReaderSettings().newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        // The reader throws on nesting beyond its stack limit.
        return false;
    }
}

ReplyEnvelope ReplyEnvelope::TransportFailure()
{
    ReplyEnvelope envelope;
    envelope.code = kClientFailureCode;
    envelope.message = kTransportErrorText;
    return envelope;
}

ReplyEnvelope ReplyEnvelope::ParseFailure()
{
    ReplyEnvelope envelope;
    envelope.code = kClientFailureCode;
    envelope.message = kParseErrorText;
    return envelope;
}

ReplyEnvelope ReplyEnvelope::FromBody(const std::string& body)
{
    ReplyEnvelope envelope;
    if (!TryRead(body, envelope))
        return ParseFailure();
    return envelope;
}

bool ReplyEnvelope::TryRead(const std::string& body, ReplyEnvelope& envelope)
{
    size_t valueCount = 0;
    return Read(body, envelope, valueCount) == Reading::kRead;
}

ReplyEnvelope::Reading ReplyEnvelope::Read(const std::string& body, ReplyEnvelope& envelope, size_t& valueCount)
{
    // Counted before the tree is built: the work and memory of a tree grow
    // with its values, and so would the work of every reader after.
    valueCount = CountValues(body);
    if (valueCount > CappedReply::kValueCap)
        return Reading::kTooManyValues;
    Json::Value root;
    if (!ParseJsonText(body, root))
        return Reading::kUnreadable;
    return TryReadTree(root, envelope) ? Reading::kRead : Reading::kUnreadable;
}

bool ReplyEnvelope::TryReadTree(const Json::Value& root, ReplyEnvelope& envelope)
{
    if (!root.isObject())
        return false;
    const JsonFields fields(root);
    const int code = fields.Int("resCode");
    std::wstring message = fields.Text("resMsg");
    if (fields.Failed())
        return false;
    envelope.code = code;
    envelope.message = std::move(message);
    envelope.data = root.get("resData", Json::Value());
    return true;
}

} // namespace Networking
