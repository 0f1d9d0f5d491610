// The body reader: field encodings, and what a read cut short by the end of
// the body gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/MVEBodyReader.h"

namespace {

using Networking::MVEBodyReader;

// Takes ints so that bytes above 0x7F can be listed without a narrowing error; each is cut to its
// low byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Every result is widened to double so that one table serves all field types. The listed values
// fit a double exactly, which allows comparison with EXPECT_EQ.
struct FieldCase {
    const char* name;
    std::string bytes;
    std::function<double(MVEBodyReader&)> read;
    double expected;
};

// Lets GoogleTest print a failing case by name.
std::ostream& operator<<(std::ostream& out, const FieldCase& c)
{
    return out << c.name;
}

double U8(MVEBodyReader& r) { return r.ReadU8(); }
double U16(MVEBodyReader& r) { return r.ReadU16(); }
double U32(MVEBodyReader& r) { return r.ReadU32(); }
double I32(MVEBodyReader& r) { return r.ReadI32(); }
double Float(MVEBodyReader& r) { return r.ReadFloat(); }
double Int64(MVEBodyReader& r) { return static_cast<double>(r.ReadInt64()); }
double Double(MVEBodyReader& r) { return r.ReadDouble(); }

class FieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTest, ReadsTheWireForm)
{
    const FieldCase& c = GetParam();
    MVEBodyReader reader(c.bytes);
    // The read must use up the whole field: no failure, and the position equal to its size.
    EXPECT_EQ(c.read(reader), c.expected);
    EXPECT_FALSE(reader.Failed());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Position(), c.bytes.size());
}

TEST_P(FieldTest, OneByteShortReadsZeroAndFails)
{
    const FieldCase& c = GetParam();
    // Drops the last byte, so a u8 has none left and a u16 only its high one. The result must be
    // zero, not a value made from the bytes present.
    MVEBodyReader reader(std::string_view(c.bytes).substr(0, c.bytes.size() - 1));
    EXPECT_EQ(c.read(reader), 0.0);
    EXPECT_TRUE(reader.Failed());
    // A failed read moves to the end instead of stopping before the leftover bytes.
    EXPECT_TRUE(reader.AtEnd());
}

// For the first int64 row, the words 2 and 1 combine as low and high into 0x0000000100000002.
// Doubles use the same word order: 100.5 is 0x4059200000000000, so its zero word comes first.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldTest,
    ::testing::Values(
        FieldCase{"u8", Bytes({0xAB}), U8, 0xAB},
        FieldCase{"u16", Bytes({0x12, 0x34}), U16, 0x1234},
        FieldCase{"u32", Bytes({0x89, 0xAB, 0xCD, 0xEF}), U32, 0x89ABCDEFu},
        FieldCase{"i32 negative", Bytes({0xFF, 0xFF, 0xFF, 0x9C}), I32, -100},
        FieldCase{"float 1.5", Bytes({0x3F, 0xC0, 0x00, 0x00}), Float, 1.5},
        // int64: the low word comes first.
        FieldCase{"int64 low word first", Bytes({0, 0, 0, 2, 0, 0, 0, 1}), Int64, double(0x0000000100000002LL)},
        FieldCase{"int64 negative", Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}), Int64, -2},
        FieldCase{"int64 date", Bytes({0x01, 0x34, 0xD6, 0xE5, 0, 0, 0, 0}), Int64, 20240101},
        FieldCase{"double 100.5", Bytes({0, 0, 0, 0, 0x40, 0x59, 0x20, 0x00}), Double, 100.5},
        FieldCase{"double 1.0", Bytes({0, 0, 0, 0, 0x3F, 0xF0, 0x00, 0x00}), Double, 1.0},
        FieldCase{"double -0.25", Bytes({0, 0, 0, 0, 0xBF, 0xD0, 0x00, 0x00}), Double, -0.25}),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
        // Test names may hold only letters, digits and underscores, so "double -0.25" becomes
        // "double__0_25". Names must still differ after this.
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(BodyReaderString, EndsAtAnEmbeddedZeroButPassesAllCountedBytes)
{
    // The explicit length 5 keeps the zero and "cd" in the string. Reading 7 afterwards shows that
    // all five counted bytes were passed, not just "ab".
    const std::string body = Bytes({0, 0, 0, 5}) + std::string("ab\0cd", 5) + Bytes({0, 0, 0, 7});
    MVEBodyReader reader(body);
    EXPECT_EQ(reader.ReadString(), L"ab");
    EXPECT_EQ(reader.ReadU32(), 7u);
    EXPECT_FALSE(reader.Failed());
}

TEST(BodyReaderString, ConvertsUtf8AndReadsAnEmptyString)
{
    const std::string name = "藏品A";
    // The count is in bytes, not characters: in UTF-8 the two Chinese characters take three each
    // and "A" one, so 7.
    const std::string body = Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, static_cast<int>(name.size())}) + name;
    MVEBodyReader reader(body);
    EXPECT_EQ(reader.ReadString(), L"");
    EXPECT_EQ(reader.ReadString(), L"藏品A");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Failed());
}

TEST(BodyReaderString, CountBeyondTheBodyReadsEmptyAndFails)
{
    // Three ways to run out: a count of 9 with five bytes left, the largest count, which could
    // wrap if added to a 32-bit position, and a body too short for the count itself.
    for (const std::string& body : {Bytes({0, 0, 0, 9}) + "short", Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "x",
                                    Bytes({0, 0, 0})}) {
        MVEBodyReader reader(body);
        EXPECT_EQ(reader.ReadString(), L"");
        EXPECT_TRUE(reader.Failed());
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(BodyReaderSticky, EveryReadAfterAFailureGivesZero)
{
    // Three bytes are too few for ReadU32. They would do for ReadU8, so its zero shows that the
    // failure lasts.
    MVEBodyReader reader(Bytes({1, 2, 3}));
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_EQ(reader.ReadU8(), 0u);
    EXPECT_EQ(reader.ReadDouble(), 0.0);
    EXPECT_EQ(reader.ReadString(), L"");
    EXPECT_TRUE(reader.Failed());
}

TEST(BodyReaderSticky, EmptyBodyIsAtEndWithoutFailure)
{
    // Being at the end is not a failure; only a read that asks for more is.
    MVEBodyReader reader("");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Failed());
}

} // namespace
