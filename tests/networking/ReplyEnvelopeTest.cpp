// Turning a finished transfer's body into (code, message, data).

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "networking/CappedReply.h"
#include "networking/ReplyEnvelope.h"
#include "networking/ResultCodes.h"

namespace Networking {
namespace {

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

    const ReplyEnvelope empty = ReplyEnvelope::FromBody("{}");
    EXPECT_EQ(0, empty.code);
    EXPECT_EQ(L"", empty.message);
}

TEST(ReplyEnvelope, UnreadableBodiesAreParseFailures)
{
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
        EXPECT_FALSE(ReplyEnvelope::TryRead(body, untouched)) << body;
    }
}

TEST(ReplyEnvelope, DeepNestingIsAParseFailureNotACrash)
{
    const std::string deep = "{\"resCode\":1,\"resData\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(kParseErrorText, ReplyEnvelope::FromBody(deep).message);
}

TEST(ArrayElements, EveryValueInBracketsCountsNestedOnesIncludedNothingInStrings)
{
    const std::pair<std::string, size_t> cases[] = {
        {"", 0},
        {"[]", 0},
        {"[ \r\n\t]", 0},
        {"[1]", 1},
        {"[1, 22 ,333]", 3},
        {"[{},{},{}]", 3},
        {"[[],[[]]]", 3},
        {R"({"a":1,"b":{"c":2}})", 0},
        {R"({"list":[{"twoLevellist":[1,2]},{"twoLevellist":[]}],"n":[null,true,"x"]})", 7},
        {R"(["[1,2]",{"k,]":"]"},"\"[3,4]"])", 3},
        {R"(["\\",5])", 2},
        {R"("[1,2,3]")", 0},
        {"<html>[1,2]</html>", 2},
        {"[1,2", 2},
        {R"([1,"cut [3,4)", 2},
        {"]]],[1]", 1},
        // Comments, which the reader skips.
        {R"({"a":[/* } */ 1, /*,*/ 2 // ],[
            ,3]})", 3},
        {"[1,/*,2", 1},
        {"[1/2]", 1},
    };
    for (const auto& [text, elements] : cases)
        EXPECT_EQ(elements, CountArrayElements(text)) << text;
}

std::string EnvelopeOfNumbers(size_t count)
{
    std::string list;
    for (size_t i = 0; i < count; ++i)
        list += i == 0 ? "0" : ",0";
    return R"({"resCode":39321,"resMsg":"ok","resData":{"list":[)" + list + "]}}";
}

TEST(ReplyEnvelope, AtMostTheElementCapIsReadPastItNothingIsParsed)
{
    constexpr size_t kCap = CappedReply::kElementCap;
    ReplyEnvelope atCap;
    size_t counted = 0;
    EXPECT_EQ(ReplyEnvelope::Reading::kRead, ReplyEnvelope::Read(EnvelopeOfNumbers(kCap), atCap, counted));
    EXPECT_EQ(kCap, counted);
    EXPECT_EQ(kCap, atCap.data["list"].size());

    ReplyEnvelope untouched;
    EXPECT_EQ(ReplyEnvelope::Reading::kTooManyElements,
              ReplyEnvelope::Read(EnvelopeOfNumbers(kCap + 1), untouched, counted));
    EXPECT_EQ(kCap + 1, counted);
    EXPECT_TRUE(untouched.data.isNull());
    EXPECT_EQ(kParseErrorText, ReplyEnvelope::FromBody(EnvelopeOfNumbers(kCap + 1)).message);

    EXPECT_EQ(ReplyEnvelope::Reading::kUnreadable, ReplyEnvelope::Read("<html>[1]</html>", untouched, counted));
    EXPECT_EQ(1u, counted);
}

TEST(ReplyEnvelope, TransportFailureText)
{
    const ReplyEnvelope reply = ReplyEnvelope::TransportFailure();
    EXPECT_EQ(0, reply.code);
    EXPECT_EQ(L"通讯错误！", reply.message);
    EXPECT_TRUE(reply.data.isNull());
}

TEST(ResultCodes, SessionLostCodes)
{
    for (int code = 0x7FFF; code <= 0x8006; ++code)
        EXPECT_EQ(code >= 0x8000 && code <= 0x8005 && code != 0x8004, IsSessionLostCode(code)) << code;
    EXPECT_FALSE(IsSessionLostCode(RESCODE_SUCCESS));
    EXPECT_FALSE(IsSessionLostCode(0));
}

} // namespace
} // namespace Networking
