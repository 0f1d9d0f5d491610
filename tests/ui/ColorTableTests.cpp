/*
 * Checks the palette twice: the compiler verifies its size and one entry, and the tests verify the
 * byte order, the repeated values and the separate global copies.
 */
#include "ui/CColorTable.h"

#include <gtest/gtest.h>

namespace {

using Utils::CColorTable;

static_assert(CColorTable::colors.size() == 25);
// Needs Color to stay usable in a constant expression; a changed entry 5 then stops the build.
static_assert(CColorTable::Color(5) == 0x5634FF);

TEST(ColorTable, ValuesAreZeroBlueGreenRed)
{
    // Entry 5 (rise) is red 0xFF, green 0x34, blue 0x56.
    EXPECT_EQ(CColorTable::Red(CColorTable::Color(5)), 0xFF);
    EXPECT_EQ(CColorTable::Green(CColorTable::Color(5)), 0x34);
    EXPECT_EQ(CColorTable::Blue(CColorTable::Color(5)), 0x56);
    EXPECT_EQ(CColorTable::Color(24), 0xF9F8F4u);
}

TEST(ColorTable, TwinEntriesAndCopiesHoldTheSameValues)
{
    EXPECT_EQ(CColorTable::Color(8), CColorTable::Color(12));
    EXPECT_EQ(CColorTable::Color(10), CColorTable::Color(23));
    EXPECT_EQ(g_colorTableEntry5, CColorTable::Color(5));
    EXPECT_EQ(g_colorTableEntry12, CColorTable::Color(12));
}

}  // namespace
