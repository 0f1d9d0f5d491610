#include "foundation/TextCut.h"

#include <string>

#include <gtest/gtest.h>

using pando::Utility::CutText;

namespace {

// U+1F600 as its UTF-16 surrogate pair, written unit by unit so that the
// table means the same with a 16-bit and a 32-bit wchar_t.
const std::wstring kPair{wchar_t(0xD83D), wchar_t(0xDE00)};

std::wstring Units(std::size_t count, wchar_t unit = L'字')
{
    return std::wstring(count, unit);
}

struct CutCase {
    const char* name;
    std::wstring text;
    std::size_t limit;
    std::wstring expected;
};

}  // namespace

TEST(CutText, KeepsTextsWithinTheBoundAndCutsLongerOnesWithTheMark)
{
    const CutCase cases[] = {
        {"empty", L"", 5, L""},
        {"shorter", L"abc", 5, L"abc"},
        {"at the bound", L"abcde", 5, L"abcde"},
        {"one past", L"abcdef", 5, L"abcd…"},
        {"far past", Units(100000), 1000, Units(999) + L"…"},
        {"bound of one", L"ab", 1, L"…"},
        {"bound of none", L"ab", 0, L""},
        {"a pair straddling the cut is dropped whole", L"abc" + kPair + L"xyz", 5, L"abc…"},
        {"a pair ending before the mark is kept", L"ab" + kPair + L"xyz", 5, L"ab" + kPair + L"…"},
        {"a pair just after the cut goes", L"abcd" + kPair, 5, L"abcd…"},
        {"a pair at the bound is kept", L"abc" + kPair, 5, L"abc" + kPair},
        {"a pair alone past a bound of two", kPair + L"x", 2, L"…"},
    };
    for (const CutCase& c : cases) {
        const std::wstring cut = CutText(c.text, c.limit);
        EXPECT_EQ(cut, c.expected) << c.name;
        EXPECT_LE(cut.size(), c.limit) << c.name;
    }
}
