// The login dialog's picture captcha: four digits drawn locally on an 88 x 29
// picture among 638 dots of random colour, each digit in a colour and at a
// height of its own.
//
// A picture is planned from one seed (a fresh random seed in the program).
// Test builds, and only they, may fix the seed (SetSeedForTests; the test
// programs link a small piece that takes it from the environment variable
// OSTRANE_TEST_CAPTCHA_SEED), so that a test knows the digits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Dialogs {

class CaptchaPicture {
public:
    static constexpr int kWidth = 88;
    static constexpr int kHeight = 29;
    static constexpr int kDotCount = kWidth * kHeight / 4;
    static constexpr int kDigitCount = 4;

    struct Mark {
        int x = 0;
        int y = 0;
        COLORREF colour = 0;
        wchar_t character = L'.';
    };

    // What one picture shows: the dots first, then the digits left to right.
    struct Plan {
        std::vector<Mark> dots;
        std::vector<Mark> digits;
        std::wstring text;  // the four digits
    };

    static Plan MakePlan(std::uint32_t seed);

    // A new picture (the caller owns the bitmap) and its digits.
    static HBITMAP Make(std::wstring& text);
    static HBITMAP Draw(const Plan& plan);
    // Puts a new picture into a static control and frees the one it replaces;
    // `shown` holds the bitmap the caller keeps for the control.
    static void ShowNew(HWND picture, std::wstring& text, HBITMAP& shown);

    // Fixes the seed of every later picture; std::nullopt gives random ones
    // again. For test builds only.
    static void SetSeedForTests(std::optional<std::uint32_t> seed);

private:
    static std::uint32_t NextSeed();
};

}  // namespace Dialogs
