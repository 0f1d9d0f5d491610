// Every format the program's windows use, with the texts they must give:
// "%s" is wide text in a wide format, "%I64u" a 64-bit count, prices and
// percentages with two decimals (exact halves rounded away from zero),
// dates and times with leading zeros, colours and code pages in hex.
#include "windowlayer/WideFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "windowlayer/CStringW.h"

namespace {

// One expected text with the call that produces it. The call is a closure because each case passes
// arguments of different number and type, which a plain field could not hold; it runs inside the
// test body, so a failure is reported against its own case.
struct FormatCase {
    const wchar_t* expected;
    std::function<CStringW()> format;
};

// Keeps the generated test names short.
void PrintTo(const FormatCase&, std::ostream* out)
{
    *out << "case";
}

// The fixture holds no state. Its name has to match in TEST_P and in the instantiation below,
// which is what turns the table into tests.
class WideFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WideFormatTest, GivesTheTextTheWindowsShow)
{
    // Both sides become std::wstring, so length and content are compared rather than pointers.
    EXPECT_EQ(GetParam().format().GetStdString(), std::wstring(GetParam().expected));
}

// CStringW::Format with the arguments given.
template <class... Args>
CStringW F(const wchar_t* format, Args... args)
{
    // The arguments come by value on purpose: a literal such as L"abc" decays to const wchar_t*,
    // the form a "%s" argument needs. Taken by reference it would stay an array type.
    CStringW text;
    text.Format(format, args...);
    return text;
}

// The rounding cases tell half-away-from-zero apart from half-to-even: 0.125 is exact in binary
// and gives 0.13, not 0.12; 0.5 and 2.5 give 1 and 3, not 0 and 2. -0.001 rounds to zero but keeps
// its sign. In "%.02f" the precision "02" reads as 2. A width is a minimum, so "%4d" and "%2d"
// never cut digits, and 7 in "%3d" gets two spaces. "%.*f" takes its precision from an int placed
// before the value. ULLONG_MAX, 2^64 - 1, shows that "%I64u" reads all 64 bits, and a null string
// prints as "(null)".
INSTANTIATE_TEST_SUITE_P(
    Texts, WideFormatTest,
    ::testing::Values(
        // Wide text arguments, Chinese included.
        FormatCase{L"8800123(张三)", [] { return F(L"%s(%s)", L"8800123", L"张三"); }},
        FormatCase{L"Ostrane - v2.0.7.31", [] { return F(L"%s - v%s", L"Ostrane", L"2.0.7.31"); }},
        FormatCase{L"V2.0.5", [] { return F(L"V%s", L"2.0.5"); }},
        FormatCase{L"[书画]齐白石虾图", [] { return F(L"[%s]%s", L"书画", L"齐白石虾图"); }},
        FormatCase{L"userName=13800138000&", [] { return F(L"%s=%s&", L"userName", L"13800138000"); }},
        FormatCase{L"\\MV_8F3A2C7D\\", [] { return F(L"\\MV_%s\\", L"8F3A2C7D"); }},
        FormatCase{L"C:\\temp\\olvane-1702345678.exe", [] { return F(L"%s\\olvane-%ld.exe", L"C:\\temp", 1702345678L); }},
        FormatCase{L"请输入您尾号为8000的手机收到的验证码", [] { return F(L"请输入您尾号为%s的手机收到的验证码", L"8000"); }},
        FormatCase{L"", [] { return F(L"%s", L""); }},
        FormatCase{L"(null)", [] { return F(L"%s", static_cast<const wchar_t*>(nullptr)); }},
        // Whole numbers.
        FormatCase{L"-42", [] { return F(L"%d", -42); }},
        FormatCase{L"-2147483648 2147483647", [] { return F(L"%d %d", INT_MIN, INT_MAX); }},
        FormatCase{L"委托交易量不能超过1000", [] { return F(L"委托交易量不能超过%d", 1000); }},
        FormatCase{L"59秒后重新获取", [] { return F(L"%d秒后重新获取", 59); }},
        FormatCase{L"  7", [] { return F(L"%3d", 7); }},
        FormatCase{L"18446744073709551615", [] { return F(L"%I64u", ULLONG_MAX); }},
        FormatCase{L"2490284        33748.09万", [] { return F(L"%I64u        %.02f万", 2490284ULL, 33748.09); }},
        // Dates and times.
        FormatCase{L"09:05:00", [] { return F(L"%02d:%02d:%02d", 9, 5, 0); }},
        FormatCase{L"2024/06/05 09:30", [] { return F(L"%4d/%02d/%02d %02d:%02d", 2024, 6, 5, 9, 30); }},
        FormatCase{L"240605/a.jpg", [] { return F(L"%2d%02d%02d/%s", 24, 6, 5, L"a.jpg"); }},
        FormatCase{L"2024-6-5 9:30:0", [] { return F(L"%d-%d-%d %d:%d:%d", 2024, 6, 5, 9, 30, 0); }},
        // Hex: colours, code pages.
        FormatCase{L"0F AB", [] { return F(L"%02X %02X", 0x0Fu, 0xABu); }},
        FormatCase{L"080404b0", [] { return F(L"%04x%04x", 0x0804u, 0x04B0u); }},
        // Prices, percentages, indicator values and titles.
        FormatCase{L"1234.57", [] { return F(L"%.02f", 1234.5678); }},
        FormatCase{L"0.00 -0.00 -1.50", [] { return F(L"%.02f %.02f %.02f", 0.0, -0.001, -1.5); }},
        // Exact halves round away from zero (四舍五入); 2.675 and 1.005 lie
        // just below their halves.
        FormatCase{L"0.13 2.67 1.00 0.38", [] { return F(L"%.02f %.02f %.02f %.02f", 0.125, 2.675, 1.005, 0.375); }},
        FormatCase{L"100000000000000000000.00", [] { return F(L"%.02f", 1e20); }},
        FormatCase{L"0.97%", [] { return F(L"%.02f%%", 0.97); }},
        FormatCase{L"----       -0.50%", [] { return F(L"----       %.02f%%", -0.5); }},
        FormatCase{L"3021.46        8.40%", [] { return F(L"%.02f        %.02f%%", 3021.456, 8.4); }},
        FormatCase{L"卖一价: 12.30", [] { return F(L"卖%s价: %.02f", L"一", 12.3); }},
        FormatCase{L"12.30　", [] { return F(L"%.02f　", 12.3); }},
        FormatCase{L"1.50万", [] { return F(L"%.02f%s", 1.5, L"万"); }},
        FormatCase{L"3374.8万", [] { return F(L"%.01f万", 3374.809); }},
        FormatCase{L"MA5: 10.001", [] { return F(L"MA5: %.03f", 10.0005); }},
        FormatCase{L"MACD(12,26,9)", [] { return F(L"MACD(%.0f,%.0f,%.0f)", 12.0, 26.0, 9.0); }},
        FormatCase{L"1 3 3", [] { return F(L"%.0f %.0f %.0f", 0.5, 2.5, 3.4); }},
        FormatCase{L"3.14 3", [] { return F(L"%.*f %.*f", 2, 3.14159, 0, 3.14159); }},
        FormatCase{L"100%", [] { return F(L"100%%"); }}));

TEST(WideFormat, PointerIsSixteenUpperCaseHexDigits)
{
    // The value has eight hex digits, so eight zeros are put in front to fill a 64-bit pointer's
    // sixteen; there is no "0x" prefix.
    EXPECT_EQ(L"00000000DEADBEEF", ATL::FormatWide(L"%p", reinterpret_cast<void*>(0xDEADBEEFull)));
}

TEST(WideFormat, FormatWideAndAppendFormatGiveTheSameTexts)
{
    // The mixed argument sizes matter: were the 64-bit count read with the wrong width, the double
    // after it could be taken from the wrong place.
    EXPECT_EQ(ATL::FormatWide(L"%s %I64u %.02f", L"账号", 42ULL, 0.5), L"账号 42 0.50");
    CStringW text = L"8800123(张三)";
    // The text already there has to survive, with the new part placed after it.
    text.AppendFormat(L" V%s", L"2.0.5");
    EXPECT_EQ(text, L"8800123(张三) V2.0.5");
}

TEST(WideFormat, TextsLongerThanAnyBufferAreWhole)
{
    // The character fits in one wchar_t, so 5000 characters are 5000 units and lengths can be
    // compared directly.
    const std::wstring longText(5000, L'书');
    const CStringW text = F(L"[%s]", longText.c_str());
    // 5000 characters plus the two brackets; Mid(1, 5000) then skips the opening bracket and stops
    // before the closing one, so a cut or damaged middle would show too.
    EXPECT_EQ(text.GetLength(), 5002);
    EXPECT_EQ(text.Mid(1, 5000).GetStdString(), longText);
}

}  // namespace
