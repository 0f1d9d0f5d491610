// The program's resources as the windows load them: skin strips in their
// sizes, the icon, the version information and Common Controls 6.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cwctype>
#include <string>
#include <vector>

#include "resources/resource.h"

namespace {

// Loads resources from the running test program itself and compares them with what the windows
// expect. Bitmap sizes are checked from a table, one test for each entry, while separate tests
// look at the pixels of one button strip, the version block and the icon. The last test also asks
// Windows which copy of the common controls library was loaded, since that depends on the
// manifest. The tests share no state and can run in any order.
struct StripCase {
    int id;
    int width;
    int height;
};

class SkinBitmapTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(SkinBitmapTest, HasTheSizeTheWindowsCutItInto)
{
    const StripCase& c = GetParam();
    // A null module name means the running executable, so the strips must be linked into it.
    HBITMAP bitmap = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id));
    ASSERT_NE(bitmap, nullptr) << c.id;
    // Zeroed, so a failed query shows up as a size of 0 by 0. The size is copied out before the
    // bitmap is deleted.
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    ::DeleteObject(bitmap);
    // The width covers all images of a strip together: 480 for a button means four images of 120
    // each.
    EXPECT_EQ(info.bmWidth, c.width) << c.id;
    EXPECT_EQ(info.bmHeight, c.height) << c.id;
}

// Button strips are four images wide (normal, pushed, hover, disabled).
INSTANTIATE_TEST_SUITE_P(
    Strips, SkinBitmapTest,
    ::testing::Values(StripCase{IDB_TITLE_LOGO, 20, 20}, StripCase{IDB_PRODUCT_NAME, 170, 20},
                      StripCase{IDB_TITLE_CLOSE, 132, 21}, StripCase{IDB_TITLE_TOOLBAR_TOGGLE, 132, 21},
                      StripCase{IDB_TITLE_MAXIMIZE, 132, 21}, StripCase{IDB_TITLE_MINIMIZE, 132, 21},
                      StripCase{IDB_TITLE_SEPARATOR, 1, 15}, StripCase{IDB_TITLE_MALL, 280, 20},
                      StripCase{IDB_TITLE_TRADE, 280, 20}, StripCase{IDB_OFFICIAL_SITE, 280, 20},
                      StripCase{IDB_TOOL_CUSTOM, 280, 70}, StripCase{IDB_TOOL_F10, 280, 70},
                      StripCase{IDB_TOOL_KLINE, 280, 70}, StripCase{IDB_TOOL_REFRESH, 280, 70},
                      StripCase{IDB_TOOL_BACK, 280, 70}, StripCase{IDB_TOOL_TIMESHARE, 280, 70},
                      StripCase{IDB_TOOL_BUY, 280, 70}, StripCase{IDB_TOOL_SELL, 280, 70},
                      StripCase{IDB_TOOL_HOME, 280, 70}, StripCase{IDB_TOOL_SEPARATOR, 1, 40},
                      StripCase{IDB_LOGIN_SETTINGS, 480, 30}, StripCase{IDB_LOGIN_QUOTES_TRADE, 480, 30},
                      StripCase{IDB_LOGIN_LOGIN, 480, 30}, StripCase{IDB_CAPTION_BAND, 1, 50},
                      StripCase{IDB_LOGIN_BROWSE, 480, 30}, StripCase{IDB_LOGIN_REGISTER, 480, 30},
                      StripCase{IDB_LOGIN_SPEED_TEST, 480, 30}, StripCase{IDB_LOGIN_TRADE_ONLY, 480, 30},
                      StripCase{IDB_DIALOG_CLOSE, 120, 30}, StripCase{IDB_REGISTER_LOGIN_LINK, 248, 16},
                      StripCase{IDB_REGISTER_NEXT, 480, 30}, StripCase{IDB_REGISTER_SUBMIT, 480, 30},
                      StripCase{IDB_REGISTER_LOGIN, 480, 30}, StripCase{IDB_PHOTO_PLACEHOLDER, 360, 56},
                      StripCase{IDB_OK_WIDE, 600, 30}, StripCase{IDB_BOARD_TAB_EXTENDED, 160, 120},
                      StripCase{IDB_BOARD_TAB_QUOTES, 160, 120}, StripCase{IDB_BOARD_TAB_SETTINGS, 160, 120},
                      StripCase{IDB_CATEGORY_BUTTON, 440, 30}, StripCase{IDB_PAGE_TICKS, 160, 120},
                      StripCase{IDB_PAGE_PRICE_TABLE, 160, 120}, StripCase{IDB_PAGE_TIMESHARE, 160, 120},
                      StripCase{IDB_PAGE_F10, 160, 120}, StripCase{IDB_PAGE_ANALYSIS, 160, 120},
                      StripCase{IDB_MA_GLYPH, 15, 15}, StripCase{IDB_PERIOD_BUTTON, 400, 20},
                      StripCase{IDB_INDICATOR_TAB_334, 312, 30}, StripCase{IDB_INDICATOR_TAB_335, 312, 30},
                      StripCase{IDB_INDICATOR_TAB_336, 276, 30}, StripCase{IDB_INDICATOR_TAB_337, 276, 30},
                      StripCase{IDB_INDICATOR_BUTTON, 244, 30}, StripCase{IDB_TRADE_TREE_ICONS, 220, 20},
                      StripCase{IDB_PLACE_ORDER, 600, 30}, StripCase{IDB_TRADE_LOCK, 320, 40},
                      StripCase{IDB_TRADE_REFRESH, 320, 40}, StripCase{IDB_TRADE_ACCOUNTS, 320, 40},
                      StripCase{IDB_TRADE_SYSTEM, 320, 40}, StripCase{IDB_TRADE_CLOSE, 160, 40},
                      StripCase{IDB_TRADE_MAXIMIZE, 160, 40}, StripCase{IDB_TRADE_MINIMIZE, 160, 40},
                      StripCase{IDB_REFRESH_SMALL, 80, 20}, StripCase{IDB_REFRESH_SMALL_2, 80, 20}));

// The four images of a strip differ, so screenshots can tell the states apart.
TEST(SkinBitmap, EveryStateOfAButtonLooksDifferent)
{
    HBITMAP bitmap = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_LOGIN_LOGIN));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // Kept so that it can be put back, because a bitmap still selected into a DC can't be deleted.
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    std::vector<COLORREF> faces;
    for (int state = 0; state < 4; ++state) {
        // Each image is 120 wide, so the samples lie at x = 10, 130, 250 and 370, halfway down the
        // 30 pixel strip.
        faces.push_back(::GetPixel(dc, state * 120 + 10, 15));  // left of the label
    }
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    for (int a = 0; a < 4; ++a) {
        // Starting at a + 1 compares each of the six pairs once and no image with itself.
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_NE(faces[a], faces[b]) << a << " " << b;
        }
    }
}

TEST(ProgramResources, ProductVersionComesFromTheVersionResource)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    // A size of 0 means that the program has no version resource.
    ASSERT_GT(size, 0u);
    // Has to outlive translation and version, because VerQueryValueW returns pointers into this
    // block and not copies.
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, block.data()));
    // Matches the layout of a translation entry, language before code page; swapped, the query
    // below would name a block that doesn't exist.
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                 &length));
    // The length is in bytes here, and one language and code page pair takes four. Only the first
    // pair is used.
    ASSERT_GE(length, 4u);
    // The strings are stored under the pair as eight hex digits, padded with zeros: 0x0409 and
    // 0x04b0 give "040904b0". The whole path takes 39 characters, so 64 leaves room.
    wchar_t query[64];
    ::wsprintfW(query, L"\\StringFileInfo\\%04x%04x\\ProductVersion", translation->language, translation->codePage);
    wchar_t* version = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&version), &length));
    const std::string expected = OSTRANE_EXPECTED_VERSION;
    // The expected text is widened character by character, which is right for plain ASCII such as
    // digits and dots.
    EXPECT_EQ(std::wstring(version), std::wstring(expected.begin(), expected.end()));
}

TEST(ProgramResources, IconAndCommonControlsSix)
{
    // An icon loaded this way is shared, so it must not be destroyed here.
    EXPECT_NE(::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAINFRAME)), nullptr);
    // The manifest asks for Common Controls 6: the library comes from the
    // side-by-side store, not from the system folder.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // GetModuleHandleW finds only a library that is already loaded, which the call to
    // InitCommonControlsEx ensures.
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(::GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH);
    std::wstring lower(path);
    // The case of the path can vary, so it is lowered before the search.
    for (wchar_t& c : lower) c = static_cast<wchar_t>(::towlower(c));
    // The folder in the side-by-side store has "common-controls" in its name, while the system
    // folder's path doesn't.
    EXPECT_NE(lower.find(L"common-controls"), std::wstring::npos);
}

}  // namespace
