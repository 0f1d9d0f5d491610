#include "shell/login/CaptchaPicture.h"

#include <random>

namespace Dialogs {
namespace {

constexpr int kDigitLeft[CaptchaPicture::kDigitCount] = {10, 30, 50, 70};
constexpr int kDigitFontHeight = 16;
// The dots are full stops of a small font: one or two pixels each.
constexpr int kDotFontHeight = 12;
// Digits stay dark enough to read on white; the dots may take any colour.
constexpr std::uint32_t kDarkestDigitChannel = 160;

std::optional<std::uint32_t> g_seedForTests;

// Raw outputs of std::mt19937 only: the standard fixes them, so one seed
// gives the same digits with every compiler and library.
class MarkSource {
public:
    explicit MarkSource(std::uint32_t seed) : engine_(seed) {}

    int Below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(bound)); }

    // Any colour (brightest 255), blue drawn first.
    COLORREF Colour(std::uint32_t brightest = 255)
    {
        const BYTE blue = static_cast<BYTE>(engine_() % (brightest + 1));
        const BYTE green = static_cast<BYTE>(engine_() % (brightest + 1));
        const BYTE red = static_cast<BYTE>(engine_() % (brightest + 1));
        return RGB(red, green, blue);
    }

private:
    std::mt19937 engine_;
};

HFONT MakeFont(int height, int weight)
{
    return ::CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
}

void DrawMarks(HDC dc, const std::vector<CaptchaPicture::Mark>& marks)
{
    for (const CaptchaPicture::Mark& mark : marks) {
        ::SetTextColor(dc, mark.colour);
        ::TextOutW(dc, mark.x, mark.y, &mark.character, 1);
    }
}

}  // namespace

CaptchaPicture::Plan CaptchaPicture::MakePlan(std::uint32_t seed)
{
    MarkSource source(seed);
    Plan plan;
    plan.dots.reserve(kDotCount);
    for (int index = 0; index < kDotCount; ++index) {
        Mark dot;
        dot.x = source.Below(kWidth + 16) - 16;
        dot.y = source.Below(kHeight + 16) - 16;
        dot.colour = source.Colour();
        plan.dots.push_back(dot);
    }
    for (const int left : kDigitLeft) {
        Mark digit;
        digit.character = static_cast<wchar_t>(L'0' + source.Below(10));
        digit.colour = source.Colour(kDarkestDigitChannel);
        digit.x = left;
        digit.y = source.Below(10) + 5;
        plan.digits.push_back(digit);
        plan.text += digit.character;
    }
    return plan;
}

HBITMAP CaptchaPicture::Make(std::wstring& text)
{
    const Plan plan = MakePlan(NextSeed());
    text = plan.text;
    return Draw(plan);
}

void CaptchaPicture::ShowNew(HWND picture, std::wstring& text, HBITMAP& shown)
{
    HBITMAP bitmap = Make(text);
    HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
        ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // The static may have made a copy of its own: ours is freed only when it
    // is not the one shown.
    if (previous != nullptr && previous != bitmap && previous != shown) {
        ::DeleteObject(previous);
    }
    if (shown != nullptr && shown != bitmap) {
        ::DeleteObject(shown);
    }
    shown = bitmap;
}

HBITMAP CaptchaPicture::Draw(const Plan& plan)
{
    // Compatible with the screen, not with the memory context, so that the
    // picture keeps its colours.
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(nullptr, screen);
    if (memory == nullptr || bitmap == nullptr) {
        if (memory != nullptr) {
            ::DeleteDC(memory);
        }
        return bitmap;
    }
    HGDIOBJ previousBitmap = ::SelectObject(memory, bitmap);
    HFONT dotFont = MakeFont(kDotFontHeight, FW_NORMAL);
    HFONT digitFont = MakeFont(kDigitFontHeight, FW_BOLD);
    HGDIOBJ previousFont = ::SelectObject(memory, dotFont);

    const RECT whole{0, 0, kWidth, kHeight};
    const COLORREF previousBack = ::SetBkColor(memory, RGB(255, 255, 255));
    ::ExtTextOutW(memory, 0, 0, ETO_OPAQUE, &whole, nullptr, 0, nullptr);
    ::SetBkColor(memory, previousBack);
    ::SetBkMode(memory, TRANSPARENT);
    DrawMarks(memory, plan.dots);
    ::SelectObject(memory, digitFont);
    DrawMarks(memory, plan.digits);

    ::SelectObject(memory, previousFont);
    ::DeleteObject(dotFont);
    ::DeleteObject(digitFont);
    ::SelectObject(memory, previousBitmap);
    ::DeleteDC(memory);
    return bitmap;
}

void CaptchaPicture::SetSeedForTests(std::optional<std::uint32_t> seed)
{
    g_seedForTests = seed;
}

std::uint32_t CaptchaPicture::NextSeed()
{
    if (g_seedForTests) {
        return *g_seedForTests;
    }
    static std::random_device device;
    return device();
}

}  // namespace Dialogs
