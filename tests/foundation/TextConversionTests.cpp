/*
 * Checks the conversions between UTF-8, wide text and code page 936, with wide text as the middle
 * step between the two narrow encodings. Tables of matching texts are run in both directions.
 * Further tests cover embedded zeros, characters that cannot be converted, and texts of 100000
 * characters.
 */
#include "foundation/TextConversion.h"

#include <string>

#include <gtest/gtest.h>

using namespace pando::Utility;
using namespace std::string_literals;

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

// Both directions hold for each row.
const Utf8Case kUtf8Cases[] = {
    {"empty", "", L""},
    {"ascii", "servertime 1709640000", L"servertime 1709640000"},
    {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
    {"mixed", "A\xE8\x97\x8F\xE5\x93\x81-1", L"A\u85CF\u54C1-1"},
    {"outside the basic plane", "\xF0\x9F\x98\x80", L"\U0001F600"},
};

struct AnsiCase {
    const char* name;
    std::string ansi;
    std::wstring wide;
};

// Code page 936.
const AnsiCase kAnsiCases[] = {
    {"empty", "", L""},
    {"ascii", "custom.lst", L"custom.lst"},
    {"two chinese characters", "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
    {"mixed", "MV_\xB2\xD8\xC6\xB7", L"MV_\u85CF\u54C1"},
};

} // namespace

TEST(TextConversion, Utf8BothWays)
{
    // Comparing both directions with fixed texts finds an error that a mere round trip would
    // cancel out.
    for (const Utf8Case& c : kUtf8Cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.name;
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.name;
    }
}

TEST(TextConversion, AnsiCodePage936BothWays)
{
    for (const AnsiCase& c : kAnsiCases) {
        EXPECT_EQ(AnsiToWide(c.ansi), c.wide) << c.name;
        EXPECT_EQ(WideToAnsi(c.wide), c.ansi) << c.name;
    }
    // Two characters of two bytes each, with no terminator counted in the length.
    EXPECT_EQ(WideToAnsi(L"\u4E2D\u6587").size(), 4u);
}

TEST(TextConversion, ThroughWideBetweenNarrowEncodings)
{
    EXPECT_EQ(AnsiToUtf8("\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD\xE6\x96\x87"), "\xD6\xD0\xCE\xC4");
}

TEST(TextConversion, EmbeddedZeroEndsAllButAnsiToWide)
{
    // The s suffix keeps the characters behind the zero in the string; a plain literal would
    // already end there and test nothing.
    EXPECT_EQ(Utf8ToWide("ab\0cd"s), L"ab");
    EXPECT_EQ(WideToUtf8(L"ab\0cd"s), "ab");
    EXPECT_EQ(WideToAnsi(L"\u4E2D\0\u6587"s), "\xD6\xD0");
    // The exception: this direction converts the full length, so the zero and the character after
    // it survive.
    EXPECT_EQ(AnsiToWide("a\0\xD6\xD0"s), L"a\0\u4E2D"s);
}

TEST(TextConversion, UnconvertibleCharactersAreReplaced)
{
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is one
    // of them.
    EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFDb");
    // Thai has no place in code page 936.
    EXPECT_EQ(WideToAnsi(L"a\u0E01b"), "a?b");
    // A cut-off sequence at the end is replaced, not dropped silently with the rest.
    EXPECT_EQ(Utf8ToWide("ok\xE4\xB8"), L"ok\uFFFD");
}

TEST(TextConversion, LongTextsConvertWhole)
{
    // Mixes characters of different encoded length, so the size of the output cannot be derived
    // from the number of characters alone.
    std::wstring wide;
    for (int i = 0; i < 100000; ++i)
        wide += (i % 2 == 0) ? L'\u85CF' : L'x';
    const std::string utf8 = WideToUtf8(wide);
    // The Chinese character takes 3 bytes and "x" takes 1, which makes 200000. In code page 936 it
    // takes 2, which makes 150000.
    EXPECT_EQ(utf8.size(), 50000u * 3 + 50000u);
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    const std::string ansi = WideToAnsi(wide);
    EXPECT_EQ(ansi.size(), 50000u * 2 + 50000u);
    EXPECT_EQ(AnsiToWide(ansi), wide);
}
