#include "foundation/TextCut.h"

#include <map>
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

namespace {

using pando::Utility::FindShown;
using pando::Utility::ShownText;

using Codes = std::map<std::wstring, std::string>;

struct FindCase {
    const char* name;
    Codes codes;
    std::wstring shown;
    const char* expected;  // null: none found
};

}  // namespace

// A text read back from a control finds the whole key it shows: a key cut
// at the bound, or one unit short where the cut drops a surrogate pair;
// never a key other than the one shown, nor one of two keys the cut makes
// alike.
TEST(FindShown, FindsTheOneWholeKeyAControlShows)
{
    const std::size_t bound = pando::Utility::kShownTextLimit;
    const std::wstring plain = Units(1500);
    const std::wstring pairAtCut = Units(bound - 2) + kPair + Units(500);
    const std::wstring sharedA = Units(bound - 1) + L"甲" + Units(500);
    const std::wstring sharedB = Units(bound - 1) + L"乙" + Units(500);
    ASSERT_EQ(ShownText(pairAtCut).size(), bound - 1);
    ASSERT_EQ(ShownText(sharedA), ShownText(sharedB));
    const FindCase cases[] = {
        {"a short key", {{L"招商银行", "CMB"}}, L"招商银行", "CMB"},
        {"a whole long key", {{plain, "LONG"}}, plain, "LONG"},
        {"a long key shown cut", {{plain, "LONG"}, {L"招商银行", "CMB"}}, ShownText(plain), "LONG"},
        {"cut at a surrogate pair", {{pairAtCut, "PAIR"}, {plain, "LONG"}}, ShownText(pairAtCut), "PAIR"},
        {"two keys alike once cut", {{sharedA, "A"}, {sharedB, "B"}}, ShownText(sharedA), nullptr},
        {"one of them whole", {{sharedA, "A"}, {sharedB, "B"}}, sharedB, "B"},
        {"a key as long as the bound is not cut", {{Units(bound - 1) + L"…", "MARK"}}, Units(bound - 1) + L"…",
         "MARK"},
        {"a cut text of no key", {{plain, "LONG"}}, ShownText(Units(1500, L'画')), nullptr},
        {"a beginning alone", {{plain, "LONG"}}, plain.substr(0, 10), nullptr},
        {"a short text with the mark", {{L"招商银行", "CMB"}}, L"招商…", nullptr},
        {"empty", {{plain, "LONG"}}, L"", nullptr},
    };
    for (const FindCase& c : cases) {
        const auto found = FindShown(c.codes, c.shown);
        if (c.expected == nullptr)
            EXPECT_TRUE(found == c.codes.end()) << c.name << ": found " << found->second;
        else if (found == c.codes.end())
            ADD_FAILURE() << c.name << ": none found";
        else
            EXPECT_EQ(found->second, c.expected) << c.name;
    }
}

// A text read back from a control stands for the whole text it was given
// while it shows that text as given; anything else was typed.
TEST(WholeIfUnchanged, GivesTheWholeTextBackOnlyWhileTheControlShowsIt)
{
    const std::wstring whole = Units(1500);
    const struct {
        const char* name;
        std::wstring held;
        std::wstring given;
        std::wstring expected;
    } cases[] = {
        {"shown cut", ShownText(whole), whole, whole},
        {"short, as given", L"13800138000", L"13800138000", L"13800138000"},
        {"typed over", L"13900139000", whole, L"13900139000"},
        {"cut, then edited", ShownText(whole).substr(1), whole, ShownText(whole).substr(1)},
        {"nothing given", L"typed", L"", L"typed"},
        {"emptied", L"", whole, L""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(pando::Utility::WholeIfUnchanged(c.held, c.given) == c.expected) << c.name;
    }
}
