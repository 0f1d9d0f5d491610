#include "ReplyEnvelope.h"

#include <memory>

#include "JsonFields.h"
#include "ResultCodes.h"

namespace Networking {

bool ParseJsonText(const std::string& text, Json::Value& root)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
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
    Json::Value root;
    if (!ParseJsonText(body, root) || !root.isObject())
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
