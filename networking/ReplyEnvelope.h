#pragma once
// The web service's reply envelope, {"resCode", "resMsg", "resData"}, as the
// worker turns one finished transfer into one result.

#include <cstddef>
#include <string>
#include <string_view>

#include <json/json.h>

namespace Networking {

struct ReplyEnvelope {
    int code = 0;
    std::wstring message;
    Json::Value data;  // null unless the reply carried "resData"

    // The transfer failed: (0, "通讯错误！", null).
    static ReplyEnvelope TransportFailure();
    // The reply could not be read: (0, "解析数据出错！", null).
    static ReplyEnvelope ParseFailure();
    // The body of a finished transfer, whatever its HTTP status. A body that
    // is not JSON, not an object, or whose "resCode" is not a 32-bit number or
    // whose "resMsg" is not text, is a parse failure.
    static ReplyEnvelope FromBody(const std::string& body);
    // As FromBody, but false for a body that cannot be read.
    static bool TryRead(const std::string& body, ReplyEnvelope& envelope);

    // How a body was read: as an envelope, not at all, or not at all
    // because it holds more values than CappedReply::kValueCap (counted
    // before anything is parsed).
    enum class Reading { kRead, kUnreadable, kTooManyValues };
    // As TryRead; valueCount receives the body's count of values.
    static Reading Read(const std::string& body, ReplyEnvelope& envelope, size_t& valueCount);
    // As TryRead, of a body parsed already (and counted: the tree is built).
    static bool TryReadTree(const Json::Value& root, ReplyEnvelope& envelope);
};

// The values held in the containers of JSON text, nested ones included, in
// one pass over the text: every element of an array and every member of an
// object counts, whatever its value is (the outermost value does not);
// text in strings and comments does not. No tree the reader builds of the
// text holds more. Text that is not JSON is counted as far as it reads
// like JSON.
size_t CountValues(std::string_view text);

// Parses JSON text (comments allowed and dropped); false when it is not JSON.
bool ParseJsonText(const std::string& text, Json::Value& root);

} // namespace Networking
