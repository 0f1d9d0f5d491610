/*
 * Checks a string class against fixed texts: trimming, slicing, searching, replacing, splitting,
 * direct buffer writes, conversions and ordering. Each test builds its own strings, so the tests
 * can run in any order.
 */
#include "windowlayer/CStringW.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(CStringW, TrimRemovesWhitespaceOrGivenCharacters)
{
    CStringW text(L" \t 2.0.5 \r\n");
    EXPECT_EQ(text.Trim(), L"2.0.5");
    CStringW zeros(L"00120");
    EXPECT_EQ(zeros.TrimLeft(L'0'), L"120");
    CStringW blank(L"   ");
    EXPECT_TRUE(blank.Trim().IsEmpty());
}

TEST(CStringW, LeftRightMidClampToTheText)
{
    const CStringW code(L"HK000123");
    EXPECT_EQ(code.Right(4), L"0123");
    EXPECT_EQ(code.Left(2), L"HK");
    EXPECT_EQ(code.Mid(2, 3), L"000");
    EXPECT_EQ(code.Mid(6), L"23");
    EXPECT_EQ(code.Right(20), code);
    EXPECT_EQ(code.Left(-1), L"");
    EXPECT_EQ(code.Mid(20), L"");
    // A negative start counts as 0 and leaves the count at 2.
    EXPECT_EQ(code.Mid(-3, 2), L"HK");
}

TEST(CStringW, FindAndCompare)
{
    const CStringW text(L"account?password");
    EXPECT_EQ(text.Find(L'?'), 7);
    EXPECT_EQ(text.Find(L"pass"), 8);
    EXPECT_EQ(text.Find(L'?', 8), -1);
    EXPECT_EQ(text.Find(L'a', 100), -1);
    EXPECT_EQ(text.ReverseFind(L'a'), 9);
    EXPECT_EQ(CStringW(L"Progid").CompareNoCase(L"PROGID"), 0);
    EXPECT_LT(CStringW(L"a").Compare(L"b"), 0);
}

TEST(CStringW, ReplaceRemoveTokenize)
{
    CStringW text(L"1,2,,3");
    EXPECT_EQ(text.Replace(L",", L", "), 3);
    EXPECT_EQ(text, L"1, 2, , 3");
    EXPECT_EQ(text.Remove(L' '), 3);
    int position = 0;
    std::wstring pieces;
    // Tokenize moves position on with each piece and sets it below zero once none is left, which
    // ends the loop. The text is 1,2,,3 by now, and the empty piece between the two commas is
    // skipped.
    for (CStringW piece = text.Tokenize(L",", position); position >= 0; piece = text.Tokenize(L",", position)) {
        pieces += piece.GetStdString() + L"|";
    }
    EXPECT_EQ(pieces, L"1|2|3|");
}

TEST(CStringW, BufferWritesAreTakenBackUpToTheTerminator)
{
    CStringW text;
    wchar_t* buffer = text.GetBuffer(16);
    wcscpy(buffer, L"张三");
    // The length is taken from the terminator wcscpy wrote: 2, not the 16 asked for.
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 2);
    EXPECT_EQ(text, L"张三");
}

TEST(CStringW, ConvertsFromStdStringAndAnsiCodePage)
{
    const std::wstring source = L"藏品";
    const CStringW text = source;
    EXPECT_EQ(text.GetStdString(), source);
    // The tests run in code page 936, the users' ANSI code page: 0xC4E3 0xBAC3 is 你好.
    EXPECT_EQ(CStringW("\xC4\xE3\xBA\xC3"), L"你好");
}

TEST(CStringW, ConcatenatesAndOrdersForMaps)
{
    const CStringW a(L"a");
    EXPECT_EQ(a + L"b" + CStringW(L"c") + L'd', L"abcd");
    EXPECT_EQ(L"x" + a, L"xa");
    // Listed b first, so finding 1 at the front shows that the map ordered the keys by text.
    std::map<CStringW, int> byName{{L"b", 2}, {L"a", 1}};
    EXPECT_EQ(byName.begin()->second, 1);
}

}  // namespace
