// The picture captcha: four digits planned from a seed, drawn in colour on
// an 88 x 29 picture; a fixed seed for tests gives known digits.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "shell/login/CaptchaPicture.h"

namespace Dialogs {
namespace {

TEST(CaptchaPlan, HasFourDigitsAndTheDotsInsideTheirRanges)
{
    // Two hundred seeds are tried because a range that is one too wide would show up only for some
    // of them.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const CaptchaPicture::Plan plan = CaptchaPicture::MakePlan(seed);
        // The sizes are fatal checks because the loop below indexes both containers up to 3.
        ASSERT_EQ(plan.text.size(), 4u);
        ASSERT_EQ(plan.digits.size(), 4u);
        ASSERT_EQ(plan.dots.size(), 638u);
        for (std::size_t index = 0; index < 4; ++index) {
            const CaptchaPicture::Mark& digit = plan.digits[index];
            EXPECT_EQ(digit.character, plan.text[index]);
            EXPECT_TRUE(digit.character >= L'0' && digit.character <= L'9');
            // The digits stand in fixed columns at 10, 30, 50 and 70; only their height varies
            // with the seed.
            EXPECT_EQ(digit.x, 10 + 20 * static_cast<int>(index));
            EXPECT_TRUE(digit.y >= 5 && digit.y <= 14) << digit.y;
        }
        // 638 dots is a quarter of the 88 x 29 = 2552 pixels. A dot may start up to 16 pixels left
        // of or above the picture, so that part of its shape can still reach in.
        for (const CaptchaPicture::Mark& dot : plan.dots) {
            ASSERT_TRUE(dot.x >= -16 && dot.x < 88) << dot.x;
            ASSERT_TRUE(dot.y >= -16 && dot.y < 29) << dot.y;
        }
    }
}

TEST(CaptchaPlan, OneSeedGivesTheSameDigitsEverywhere)
{
    // Raw std::mt19937 outputs are fixed by the standard: scripts that drive
    // the dialog with OSTRANE_TEST_CAPTCHA_SEED may rely on these.
    EXPECT_EQ(CaptchaPicture::MakePlan(1).text, CaptchaPicture::MakePlan(1).text);
    // Two seeds may share a text, since there are only 10000 of them, so the test asks for more
    // than 40 different ones out of 50. It is there to catch a plan that hardly uses its seed.
    std::set<std::wstring> texts;
    for (std::uint32_t seed = 0; seed < 50; ++seed) texts.insert(CaptchaPicture::MakePlan(seed).text);
    EXPECT_GT(texts.size(), 40u);
}

TEST(CaptchaPlan, KnownDigitsOfTheTestSeeds)
{
    // Ties the texts to the way MakePlan draws its random numbers: an extra or reordered draw
    // ahead of the digits would change them, and with them what scripts that use these seeds type.
    EXPECT_EQ(CaptchaPicture::MakePlan(1).text, L"9140");
    EXPECT_EQ(CaptchaPicture::MakePlan(20240601).text, L"0387");
}

// Puts the random pictures back after a test. The seed is shared by the whole process, so one left
// set would give later tests the same digits, and a destructor also runs when a fatal check ends
// the test early.
class FixedSeed : public ::testing::Test {
protected:
    ~FixedSeed() override { CaptchaPicture::SetSeedForTests(std::nullopt); }
};

TEST_F(FixedSeed, MakesEveryPictureWithTheSameDigits)
{
    CaptchaPicture::SetSeedForTests(7);
    std::wstring first;
    std::wstring second;
    // Make returns the bitmap and writes its digits to the argument. The caller owns the bitmap
    // and deletes it.
    HBITMAP a = CaptchaPicture::Make(first);
    HBITMAP b = CaptchaPicture::Make(second);
    EXPECT_EQ(first, CaptchaPicture::MakePlan(7).text);
    EXPECT_EQ(second, first);
    ::DeleteObject(a);
    ::DeleteObject(b);

    // Without a seed the texts must vary again. Twenty equal ones by chance would take odds of 1
    // in 10000 nineteen times over, so more than one text is a steady thing to ask for.
    CaptchaPicture::SetSeedForTests(std::nullopt);
    std::set<std::wstring> texts;
    for (int round = 0; round < 20; ++round) {
        std::wstring text;
        ::DeleteObject(CaptchaPicture::Make(text));
        texts.insert(text);
    }
    EXPECT_GT(texts.size(), 1u) << "random pictures again";
}

TEST(CaptchaPicture, IsAColourPictureOfEightyEightByTwentyNine)
{
    // Drawn from a fixed plan and not through Make, so the pixel counts below do not change from
    // run to run.
    const CaptchaPicture::Plan plan = CaptchaPicture::MakePlan(3);
    HBITMAP bitmap = CaptchaPicture::Draw(plan);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(::GetObjectW(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 88);
    EXPECT_EQ(info.bmHeight, 29);
    // A bitmap made to match a fresh memory DC has one bit per pixel, which would lose the
    // colours.
    EXPECT_GE(info.bmBitsPixel, 16) << "not a one-bit picture";

    // White ground, and at least one pixel that is neither white nor black.
    HDC memory = ::CreateCompatibleDC(nullptr);
    // GetPixel reads through a DC, so the bitmap is selected into one. The former object is put
    // back before the DC and the bitmap are deleted, as a bitmap should not be deleted while it is
    // selected.
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    int white = 0;
    int coloured = 0;
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 88; ++x) {
            const COLORREF pixel = ::GetPixel(memory, x, y);
            // Pure black is counted in neither sum, so dark marks alone cannot pass for colour.
            if (pixel == RGB(255, 255, 255)) {
                ++white;
            } else if (pixel != RGB(0, 0, 0)) {
                ++coloured;
            }
        }
    }
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::DeleteObject(bitmap);
    // More than 850 of the 2552 pixels must stay white, which leaves the digits a ground to be
    // read against.
    EXPECT_GT(white, 88 * 29 / 3);
    EXPECT_GT(coloured, 50);
}

}  // namespace
}  // namespace Dialogs
