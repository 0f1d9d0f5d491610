#include "windowlayer/WideFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "windowlayer/CStringW.h"

namespace {

struct FormatCase {
    const wchar_t* expected;
    std::function<std::wstring()> format;
};

// Keeps the generated test names short.
void PrintTo(const FormatCase&, std::ostream* out)
{
    *out << "case";
}

class WideFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WideFormatTest, FormatsWithTheWideMeaning)
{
    EXPECT_EQ(GetParam().expected, GetParam().format());
}

using ATL::FormatWide;

INSTANTIATE_TEST_SUITE_P(
    Conversions, WideFormatTest,
    ::testing::Values(
        // %s is wide text in a wide format; %hs and %S are narrow.
        FormatCase{L"账号 abc", [] { return FormatWide(L"%s %s", L"账号", L"abc"); }},
        FormatCase{L"narrow", [] { return FormatWide(L"%hs", "narrow"); }},
        FormatCase{L"narrow", [] { return FormatWide(L"%S", "narrow"); }},
        FormatCase{L"wide", [] { return FormatWide(L"%ls", L"wide"); }},
        FormatCase{L"(null)", [] { return FormatWide(L"%s", static_cast<const wchar_t*>(nullptr)); }},
        FormatCase{L"[  ab][ab  ][abc]", [] { return FormatWide(L"[%4s][%-4s][%.3s]", L"ab", L"ab", L"abcdef"); }},
        FormatCase{L"万x", [] { return FormatWide(L"%c%C", L'万', 'x'); }},
        // Integers of every size the program uses.
        FormatCase{L"-42 42 +42", [] { return FormatWide(L"%d %i %+d", -42, 42, 42); }},
        FormatCase{L"[   7][7   ][0007]", [] { return FormatWide(L"[%4d][%-4d][%04d]", 7, 7, 7); }},
        FormatCase{L"-0007", [] { return FormatWide(L"%05d", -7); }},
        FormatCase{L"18446744073709551615", [] { return FormatWide(L"%I64u", ULLONG_MAX); }},
        FormatCase{L"-9223372036854775808", [] { return FormatWide(L"%I64d", LLONG_MIN); }},
        FormatCase{L"2490284", [] { return FormatWide(L"%lld", 2490284LL); }},
        FormatCase{L"-2147483648 4294967295", [] { return FormatWide(L"%ld %lu", LONG_MIN, ULONG_MAX); }},
        FormatCase{L"12", [] { return FormatWide(L"%zu", static_cast<size_t>(12)); }},
        FormatCase{L"ff FF 0xff 000000FF", [] { return FormatWide(L"%x %X %#x %08X", 255u, 255u, 255u, 255u); }},
        FormatCase{L"17", [] { return FormatWide(L"%o", 15u); }},
        // Prices and percentages.
        FormatCase{L"1234.57", [] { return FormatWide(L"%.02f", 1234.5678); }},
        FormatCase{L"0.97%", [] { return FormatWide(L"%.02f%%", 0.97); }},
        FormatCase{L"3.1", [] { return FormatWide(L"%.*f", 1, 3.14159); }},
        FormatCase{L"[  3.142]", [] { return FormatWide(L"[%7.3f]", 3.14159); }},
        FormatCase{L"33748.09万", [] { return FormatWide(L"%.02f万", 33748.09); }},
        FormatCase{L"2490284        33748.09万", [] { return FormatWide(L"%I64u        %.02f万", 2490284ULL, 33748.09); }},
        // Odd formats stay harmless.
        FormatCase{L"100%", [] { return FormatWide(L"100%%"); }},
        FormatCase{L"a%", [] { return FormatWide(L"a%"); }},
        FormatCase{L"%y", [] { return FormatWide(L"%y"); }}));

TEST(WideFormat, PointerIsSixteenUpperCaseHexDigits)
{
    EXPECT_EQ(L"00000000DEADBEEF", FormatWide(L"%p", reinterpret_cast<void*>(0xDEADBEEFull)));
}

TEST(WideFormat, CStringFormatKeepsChineseArguments)
{
    CStringW text;
    text.Format(L"%s(%s)", L"8800123", L"张三");
    EXPECT_EQ(text, L"8800123(张三)");
    text.AppendFormat(L" V%s", L"2.0.5");
    EXPECT_EQ(text, L"8800123(张三) V2.0.5");
}

}  // namespace
