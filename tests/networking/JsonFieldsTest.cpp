// Lenient reading of reply data: nulls and missing members read as empty
// values; types that do not fit read as empty values and mark the reader.

#include <gtest/gtest.h>

#include "networking/JsonFields.h"
#include "networking/ReplyEnvelope.h"

namespace Networking {
namespace {

// Checks what JsonFields returns for a member and whether Failed is set afterwards. The tests
// parse a JSON literal here, put a reader over the value and read members by name. A failed read
// leaves its mark on the reader, so the checks that expect no failure stand before the read that
// causes one, or use a new reader.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    // An ASSERT cannot stand in a function that returns a value, so a text that does not parse is
    // reported here and the test goes on.
    EXPECT_TRUE(ParseJsonText(text, value)) << text;
    return value;
}

struct Conversion {
    const char* json;  // the member's value
    std::wstring text;
    int integer;
    double real;
    bool flag;
    // True where the read leaves the reader unmarked. The zero or empty value alone does not tell
    // a failed read from a real 0.
    bool textOk, intOk, realOk, flagOk;
};

TEST(JsonFields, ConversionsOfEveryValueType)
{
    // A fraction is cut toward zero, so -12.75 reads as the integer -12. 3000000000 is above
    // 2147483647 and fails as an integer, yet still reads as text, real and flag. Digits in
    // quotation marks are text only.
    const Conversion cases[] = {
        {"null", L"", 0, 0.0, false, true, true, true, true},
        {"\"abc\"", L"abc", 0, 0.0, false, true, false, false, false},
        {"\"12\"", L"12", 0, 0.0, false, true, false, false, false},
        {"12", L"12", 12, 12.0, true, true, true, true, true},
        {"-7", L"-7", -7, -7.0, true, true, true, true, true},
        {"12.75", L"12.75", 12, 12.75, true, true, true, true, true},
        {"-12.75", L"-12.75", -12, -12.75, true, true, true, true, true},
        {"true", L"true", 1, 1.0, true, true, true, true, true},
        {"false", L"false", 0, 0.0, false, true, true, true, true},
        {"0", L"0", 0, 0.0, false, true, true, true, true},
        {"3000000000", L"3000000000", 0, 3e9, true, true, false, true, true},
        {"1e300", L"1.0000000000000001e+300", 0, 1e300, true, true, false, true, true},
        {"[1]", L"", 0, 0.0, false, false, false, false, false},
        {"{\"a\":1}", L"", 0, 0.0, false, false, false, false, false},
    };
    for (const Conversion& c : cases) {
        const Json::Value object = Parse(std::string("{\"m\":") + c.json + "}");
        const auto check = [&](auto read, auto expected, bool expectedOk) {
            // Each read gets a new reader, or the mark of one failed conversion would show up in
            // the next check.
            const JsonFields fields(object);
            EXPECT_EQ(expected, read(fields)) << c.json;
            EXPECT_EQ(!expectedOk, fields.Failed()) << c.json;
        };
        check([](const JsonFields& f) { return f.Text("m"); }, c.text, c.textOk);
        check([](const JsonFields& f) { return f.Int("m"); }, c.integer, c.intOk);
        check([](const JsonFields& f) { return f.Real("m"); }, c.real, c.realOk);
        check([](const JsonFields& f) { return f.Flag("m"); }, c.flag, c.flagOk);
    }
}

TEST(JsonFields, MissingMembersAndNullDataReadEmpty)
{
    for (const char* text : {"{}", "null"}) {
        const Json::Value data = Parse(text);
        const JsonFields fields(data);
        EXPECT_EQ(L"", fields.Text("x"));
        EXPECT_EQ(0, fields.Int("x"));
        EXPECT_FALSE(fields.Flag("x"));
        EXPECT_FALSE(fields.Has("x"));
        // Reading through a missing object gives another empty reader, so calls can be chained
        // without asking Has first.
        EXPECT_EQ(L"", fields.Object("o").Text("x"));
        EXPECT_FALSE(fields.Failed()) << text;
    }
}

TEST(JsonFields, DataThatIsNotAnObjectFails)
{
    for (const char* text : {"[1,2]", "\"text\"", "12", "true"}) {
        const Json::Value data = Parse(text);
        const JsonFields fields(data);
        EXPECT_EQ(L"", fields.Text("x")) << text;
        EXPECT_TRUE(fields.Failed()) << text;
    }
}

TEST(JsonFields, NestedReadersShareTheError)
{
    const Json::Value data = Parse(R"({"o":{"n":"not a number"},"list":[{"v":1},{"v":[]}]})");
    const JsonFields fields(data);
    // The nested reader is gone after this line, but its failure must still show in the reader it
    // came from.
    EXPECT_EQ(0, fields.Object("o").Int("n"));
    EXPECT_TRUE(fields.Failed());

    // A new reader over the same data, because the first one is already marked.
    const JsonFields second(data);
    int sum = 0;
    second.ForEach("list", [&](const JsonFields& element) { sum += element.Int("v"); });
    // The first element gives 1 and the empty list in the second reads as 0.
    EXPECT_EQ(1, sum);
    EXPECT_TRUE(second.Failed());
}

TEST(JsonFields, ListsReadInOrderAndNonListsFail)
{
    const Json::Value data = Parse(R"({"list":[{"v":"a"},{"v":"b"}],"none":null,"wrong":{"v":1}})");
    const JsonFields fields(data);
    std::wstring seen;
    fields.ForEach("list", [&](const JsonFields& element) { seen += element.Text("v"); });
    // A null list and a missing one both count as empty: the callback does not run and no failure
    // is set.
    fields.ForEach("none", [&](const JsonFields&) { seen += L"!"; });
    fields.ForEach("missing", [&](const JsonFields&) { seen += L"!"; });
    EXPECT_EQ(L"ab", seen);
    EXPECT_FALSE(fields.Failed());
    fields.ForEach("wrong", [&](const JsonFields&) { seen += L"!"; });
    EXPECT_TRUE(fields.Failed());
    // A marked reader still answers later reads.
    EXPECT_EQ(2u, fields.Count("list"));
}

TEST(JsonFields, UnsignedMillisecondsReadWhole)
{
    // The first number does not fit into 32 bits, so a narrower read on the way would change it.
    const Json::Value data = Parse(R"({"t":1700000000123,"neg":-1,"text":"5"})");
    const JsonFields fields(data);
    EXPECT_EQ(1700000000123ULL, fields.UInt64("t"));
    EXPECT_FALSE(fields.Failed());
    // A negative number reads as 0 with a failure and does not wrap round to a huge unsigned
    // value.
    EXPECT_EQ(0ULL, fields.UInt64("neg"));
    EXPECT_TRUE(fields.Failed());
}

TEST(JsonFields, TextEndsAtAnEmbeddedZero)
{
    const Json::Value data = Parse(R"({"t":"ab\u0000cd"})");
    EXPECT_EQ(L"ab", JsonFields(data).Text("t"));
}

} // namespace
} // namespace Networking
