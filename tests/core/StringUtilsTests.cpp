/*
 * Runs the text helpers over tables of inputs and expected results, covering splitting, number
 * reading and picking one field. The narrow and wide variants are held to the same behaviour.
 * Splitting and number reading give a result even for empty text, while asking for a field that
 * isn't there throws.
 */
#include "core/StringUtils.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Utils;

using Pieces = std::vector<std::string>;
using WidePieces = std::vector<std::wstring>;

// Each character of the delimiters splits on its own, and n hits give n + 1 pieces, empty ones
// included. Without delimiters the text stays whole.
TEST(SplitString, PiecesBetweenAnyDelimiters)
{
    const struct {
        const char* text;
        const char* delimiters;
        Pieces pieces;
    } cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"10.0.0.5:9000,10.0.0.6:9000", ",", {"10.0.0.5:9000", "10.0.0.6:9000"}},
        {"10.0.0.5:9000", ":", {"10.0.0.5", "9000"}},
        {"", ",", {""}},
        {",", ",", {"", ""}},
        {"a;b,c", ",;", {"a", "b", "c"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that old contents are dropped, not appended to.
        Pieces pieces{"left over"};
        SplitString(pieces, c.text, c.delimiters);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

TEST(SplitString, WideTextsSplitTheSameWay)
{
    WidePieces pieces{L"left over"};
    SplitStringW(pieces, L"\u85CF\u54C1?\u5BC6\u7801??", L"?");
    EXPECT_EQ(pieces, (WidePieces{L"\u85CF\u54C1", L"\u5BC6\u7801", L"", L""}));
}

// Reading stops at the first character that doesn't fit; no digits give 0 and overflow clamps to
// the int limits.
TEST(StringToInt, ReadsLikeAStream)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"9000", 9000},
        {"  42", 42},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.value) << c.text;
        const std::string text = c.text;
        // Widening character by character works because the texts are plain ASCII.
        EXPECT_EQ(WideStringToInt(std::wstring(text.begin(), text.end())), c.value) << c.text;
    }
}

// The delimiter is matched as a whole: "a::b::c" has c at index 2, where single colons would put
// b.
TEST(GetTextField, PieceByIndexBetweenDelimiters)
{
    const struct {
        const wchar_t* text;
        int index;
        const wchar_t* delimiter;
        const wchar_t* field;
    } cases[] = {
        {L"13800000000?secret", 0, L"?", L"13800000000"},
        {L"13800000000?secret", 1, L"?", L"secret"},
        {L"13800000000?", 1, L"?", L""},
        {L"a??b", 1, L"?", L""},
        {L"a??b", 2, L"?", L"b"},
        {L"a::b::c", 2, L"::", L"c"},
        {L"no delimiter", 0, L"?", L"no delimiter"},
        {L"", 0, L"?", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTextField(c.text, c.index, c.delimiter), c.field) << c.index;
}

// An empty last field exists, but an index past the last piece or below zero doesn't.
TEST(GetTextField, MissingPieceThrowsParameterIndex)
{
    const struct {
        const wchar_t* text;
        int index;
        const wchar_t* delimiter;
    } cases[] = {
        {L"13800000000?secret", 2, L"?"},
        {L"no delimiter", 1, L"?"},
        {L"a?b", -1, L"?"},
        {L"abc", 1, L""},
    };
    for (const auto& c : cases) {
        // Caught by hand so that the message can be checked as well as the type.
        try {
            GetTextField(c.text, c.index, c.delimiter);
            ADD_FAILURE() << "no throw for index " << c.index;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "parameter index");
        }
    }
}
