// Turning a finished transfer's body into (code, message, data).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include <json/json.h>

#include "networking/CappedReply.h"
#include "networking/ReplyEnvelope.h"
#include "networking/ResultCodes.h"

namespace Networking {
namespace {

// These tests follow a body from text to envelope: CountValues counts the values in the raw text,
// Read refuses a text with too many or one it cannot read, and FromBody turns either refusal into
// an envelope with the parse error text. The helpers in the middle build envelopes of an exact
// number of values, and TreeValues checks that number independently on the parsed tree.
TEST(ReplyEnvelope, ObjectGivesItsCodeMessageAndData)
{
    const ReplyEnvelope reply = ReplyEnvelope::FromBody(
        R"({"resCode":39321,"resMsg":"\u767b\u5f55\u6210\u529f","resData":{"a":[1,2]}})");
    EXPECT_EQ(RESCODE_SUCCESS, reply.code);
    EXPECT_EQ(L"登录成功", reply.message);
    EXPECT_EQ(2u, reply.data["a"].size());
}

TEST(ReplyEnvelope, MissingMembersGiveZeroEmptyAndNull)
{
    const ReplyEnvelope onlyCode = ReplyEnvelope::FromBody(R"({"resCode":39321})");
    EXPECT_EQ(39321, onlyCode.code);
    EXPECT_EQ(L"", onlyCode.message);
    EXPECT_TRUE(onlyCode.data.isNull());

    // A missing code reads as 0, the same code a failure gives; only the empty message tells the
    // two apart.
    const ReplyEnvelope empty = ReplyEnvelope::FromBody("{}");
    EXPECT_EQ(0, empty.code);
    EXPECT_EQ(L"", empty.message);
}

TEST(ReplyEnvelope, UnreadableBodiesAreParseFailures)
{
    // In turn: nothing to read, text that is not JSON or is cut short, valid JSON whose root is
    // not an object, and members of the wrong type. 1e20 is a number but does not fit the integer
    // code.
    const char* bodies[] = {
        "",
        "   ",
        "<html><body>Service Unavailable</body></html>",
        "{\"resCode\":39321",
        "[1,2,3]",
        "39321",
        "\"text\"",
        R"({"resCode":"39321","resMsg":"ok"})",
        R"({"resCode":39321,"resMsg":{"text":"ok"}})",
        R"({"resCode":1e20})",
    };
    for (const char* body : bodies) {
        const ReplyEnvelope reply = ReplyEnvelope::FromBody(body);
        EXPECT_EQ(0, reply.code) << body;
        EXPECT_EQ(kParseErrorText, reply.message) << body;
        EXPECT_TRUE(reply.data.isNull()) << body;
        ReplyEnvelope untouched;
        // TryRead reports failure through its result, where FromBody gives a failure envelope for
        // the same body.
        EXPECT_FALSE(ReplyEnvelope::TryRead(body, untouched)) << body;
    }
}

TEST(ReplyEnvelope, DeepNestingIsAParseFailureNotACrash)
{
    // The nesting makes 99999 array elements, and with the two members the text holds 100001
    // values, one past the cap, so the count alone is enough to refuse it.
    const std::string deep = "{\"resCode\":1,\"resData\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(kParseErrorText, ReplyEnvelope::FromBody(deep).message);
}

TEST(ReplyValues, EveryElementAndMemberCountsNestedOnesIncludedNothingInStringsOrComments)
{
    // An element counts once it is there, a member once a value follows its colon, and the root
    // itself does not count. In the row of 11, "list" and "n" make 2, the two records 4, their
    // "twoLevellist" members 6, the numbers 1 and 2 make 8 and the three elements of "n" 11. The
    // count runs on text not yet known to be JSON, so cut strings, open comments and stray closing
    // brackets must give a number too.
    const std::pair<std::string, size_t> cases[] = {
        {"", 0},
        {"1", 0},
        {"[]", 0},
        {"{}", 0},
        {"[ \r\n\t]", 0},
        {"{ \r\n\t}", 0},
        {"[1]", 1},
        {"[1, 22 ,333]", 3},
        {"[{},{},{}]", 3},
        {"[[],[[]]]", 3},
        // Members, whatever their values.
        {R"({"a":1})", 1},
        {R"({"a" : 1 , "b":null,"c":"x"})", 3},
        {R"({"a":{},"b":[]})", 2},
        {R"({"a":1,"b":{"c":2}})", 3},
        {R"([{"a":1,"b":2},{"a":3}])", 5},
        {R"({"list":[{"twoLevellist":[1,2]},{"twoLevellist":[]}],"n":[null,true,"x"]})", 11},
        // A key written twice counts twice (the tree keeps one).
        {R"({"a":1,"a":2})", 2},
        // Text in strings.
        {R"(["[1,2]",{"k,]":"]"},"\"[3,4]"])", 4},
        {R"({"a":"x:y,z","b:":"{\"c\":1}"})", 2},
        {R"(["\\",5])", 2},
        {R"("[1,2,3]")", 0},
        {R"("{\"a\":1}")", 0},
        // Text that is not JSON, as far as it reads like JSON.
        {"<html>[1,2]</html>", 2},
        {"[1,2", 2},
        {R"({"a":1,"b")", 1},
        {R"({"a":,"b":})", 0},
        {R"([1,"cut [3,4)", 2},
        {"]]],[1]", 1},
        {R"([1:2])", 1},
        {R"({"k":1} {"k":2})", 2},
        // Comments, which the reader skips.
        {R"({"a":[/* } */ 1, /*,*/ 2 // ],[
            ,3]})", 4},
        {R"({"a":/*"b":1,*/1})", 1},
        {"[1,/*,2", 1},
        {"[1/2]", 1},
    };
    for (const auto& [text, values] : cases)
        EXPECT_EQ(values, CountValues(text)) << text;
}

// The values of a tree, counted as CountValues counts them in text.
size_t TreeValues(const Json::Value& value)
{
    // A scalar adds nothing here because its parent has already counted it through size().
    if (!value.isArray() && !value.isObject())
        return 0;
    // The tree merges repeated keys while CountValues counts both, so the two agree only for texts
    // whose keys are distinct within an object.
    size_t values = value.size();
    for (const Json::Value& member : value)
        values += TreeValues(member);
    return values;
}

std::string Joined(size_t count, const std::function<std::string(size_t)>& part)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : ",") + part(i);
    return text;
}

std::string Member(size_t i)
{
    // The index keeps the keys distinct, so the parsed tree has as many members as were written.
    return "\"m" + std::to_string(i) + "\":0";
}

// Successful envelopes of exactly that many values, "resCode", "resMsg" and
// "resData" included.
std::string EnvelopeAround(const std::string& data)
{
    return R"({"resCode":39321,"resMsg":"ok","resData":)" + data + "}";
}

std::string EnvelopeOfElements(size_t values)
{
    // Three values go to the envelope's own members, so 100000 leaves 99997 zeros. A count below 3
    // would wrap around, as size_t is unsigned.
    return EnvelopeAround("[" + Joined(values - 3, [](size_t) { return std::string("0"); }) + "]");
}

std::string EnvelopeOfMembers(size_t values)
{
    return EnvelopeAround("{" + Joined(values - 3, Member) + "}");
}

// Records of a member holding a list, five values each ({"a":[0,0,0]}),
// in a "list" member beside the members that make up the rest.
std::string EnvelopeOfNestedRecords(size_t values)
{
    // The record itself, its member "a" and the three zeros.
    constexpr size_t kRecordValues = 5;
    // Four values are fixed: the three envelope members and "list". For 100000 that leaves 99996,
    // which is 19999 records and 1 extra member; one value more gives 2 extra members.
    const size_t records = (values - 4) / kRecordValues;
    const size_t members = (values - 4) % kRecordValues;
    const std::string list = "[" + Joined(records, [](size_t) { return std::string(R"({"a":[0,0,0]})"); }) + "]";
    // The comma is written only if members precede "list"; a leading one would make the JSON
    // invalid.
    return EnvelopeAround("{" + Joined(members, Member) + (members == 0 ? "" : ",") + "\"list\":" + list + "}");
}

TEST(ReplyEnvelope, AtMostTheValueCapIsReadPastItNothingIsParsed)
{
    constexpr size_t kCap = CappedReply::kValueCap;
    // Pins the number itself, so a changed cap fails here first.
    ASSERT_EQ(100000u, kCap);
    const std::pair<const char*, std::string (*)(size_t)> shapes[] = {
        {"array elements", EnvelopeOfElements},
        {"object members", EnvelopeOfMembers},
        {"records of lists, nested", EnvelopeOfNestedRecords},
    };
    for (const auto& [shape, envelopeOf] : shapes) {
        SCOPED_TRACE(shape);
        const std::string atCap = envelopeOf(kCap);
        Json::Value tree;
        ASSERT_TRUE(ParseJsonText(atCap, tree));
        // Confirms with a separate count that the text is exactly at the cap; otherwise the checks
        // on Read would prove nothing about the limit.
        ASSERT_EQ(kCap, TreeValues(tree)) << "the fixture";
        ReplyEnvelope read;
        size_t counted = 0;
        // The cap is inclusive: exactly 100000 values are still read, and the data arrives
        // complete.
        EXPECT_EQ(ReplyEnvelope::Reading::kRead, ReplyEnvelope::Read(atCap, read, counted));
        EXPECT_EQ(kCap, counted);
        EXPECT_EQ(tree["resData"], read.data);

        ReplyEnvelope untouched;
        const std::string pastCap = envelopeOf(kCap + 1);
        EXPECT_EQ(ReplyEnvelope::Reading::kTooManyValues, ReplyEnvelope::Read(pastCap, untouched, counted));
        // The full count is given even on refusal, so a caller can say how many values came.
        EXPECT_EQ(kCap + 1, counted);
        EXPECT_TRUE(untouched.data.isNull());
        // Through FromBody an oversized reply looks the same as an unreadable one; only Read tells
        // them apart.
        EXPECT_EQ(kParseErrorText, ReplyEnvelope::FromBody(pastCap).message);
    }
    ReplyEnvelope untouched;
    size_t counted = 0;
    // Within the cap but not JSON: the count is still handed out, though the reading fails.
    EXPECT_EQ(ReplyEnvelope::Reading::kUnreadable, ReplyEnvelope::Read("<html>[1]</html>", untouched, counted));
    EXPECT_EQ(1u, counted);
}

TEST(ReplyEnvelope, TransportFailureText)
{
    const ReplyEnvelope reply = ReplyEnvelope::TransportFailure();
    // The code equals that of a parse failure, so the message is what separates the two.
    EXPECT_EQ(0, reply.code);
    EXPECT_EQ(L"通讯错误！", reply.message);
    EXPECT_TRUE(reply.data.isNull());
}

TEST(ResultCodes, SessionLostCodes)
{
    // Runs one code past each end of the range. 0x8004 lies inside it but does not mean a lost
    // session, so a plain range check would be wrong.
    for (int code = 0x7FFF; code <= 0x8006; ++code)
        EXPECT_EQ(code >= 0x8000 && code <= 0x8005 && code != 0x8004, IsSessionLostCode(code)) << code;
    EXPECT_FALSE(IsSessionLostCode(RESCODE_SUCCESS));
    EXPECT_FALSE(IsSessionLostCode(0));
}

} // namespace
} // namespace Networking
