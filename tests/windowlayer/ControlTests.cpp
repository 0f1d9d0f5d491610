// The bitmap button and the hyperlink.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "PixelsPaintedBy.h"
#include "TestDialogs.h"
#include "windowlayer/CBitmapButton.h"
#include "windowlayer/CDialogImpl.h"
#include "windowlayer/CHyperLink.h"
#include "windowlayer/ShellOpen.h"

namespace {

// The parent of the controls under test. It counts the OK commands that reach it, so a test can
// tell whether a key pressed the default button or was kept by the focused control.
class HostDialog : public ATL::CDialogImpl<HostDialog> {
public:
    enum { IDD = IDD_TEST_FORM };
    int okCommands = 0;

    BEGIN_MSG_MAP(HostDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
    END_MSG_MAP()

private:
    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        // Only counts and leaves the dialog open, so a test can press several keys and read the
        // total afterwards.
        ++okCommands;
        return 0;
    }
};

// Presses a key on a control the way a modeless dialog's loop sees it: the
// key-down goes through IsDialogMessage, and so does every message it leads
// to (the char TranslateMessage posts).
void PressKeyInDialog(HWND dialog, HWND control, UINT key)
{
    const UINT scanCode = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    MSG message{};
    message.hwnd = control;
    message.message = WM_KEYDOWN;
    message.wParam = key;
    // Bits 0 to 15 hold the repeat count, here 1, and the scan code starts at bit 16, as in a real
    // key-down.
    message.lParam = static_cast<LPARAM>(1 | (scanCode << 16));
    bool more = true;
    while (more) {
        // A true result means the dialog has already processed the message; dispatching it as well
        // would deliver the key twice.
        if (!::IsDialogMessageW(dialog, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        // Takes whatever the thread has queued, for any of its windows, and ends once the queue is
        // empty. Everything the key led to has then been handled before the caller checks its
        // result.
        more = ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
    }
}

// A list with a second reference of our own, so that whether the button let
// go of its reference shows in the count Release returns.
// (The import library lacks HIMAGELIST_QueryInterface, comctl32 has it.)
IUnknown* HoldReference(HIMAGELIST list)
{
    using QueryInterface = HRESULT(WINAPI*)(HIMAGELIST, REFIID, void**);
    // GetModuleHandleW finds only a module that is already loaded and adds no reference to it, so
    // comctl32 has to be in the process by now.
    const auto query = reinterpret_cast<QueryInterface>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"comctl32.dll"), "HIMAGELIST_QueryInterface")));
    IUnknown* reference = nullptr;
    // Success adds a reference that belongs to the caller, who must Release it. A missing function
    // or a failed query gives null, which the caller has to check.
    if (query == nullptr || query(list, IID_IUnknown, reinterpret_cast<void**>(&reference)) != S_OK) {
        return nullptr;
    }
    return reference;
}

// Four 20 x 10 images.
HIMAGELIST MakeStrip()
{
    // The list has no mask, so the images are added with a null mask bitmap. The caller owns the
    // list until it hands it to a button that does not share lists.
    HIMAGELIST list = ::ImageList_Create(20, 10, ILC_COLOR24, 4, 0);
    HDC screen = ::GetDC(nullptr);
    // 80 pixels wide, which ImageList_Add splits into four images of 20. The list keeps its own
    // copy, so the bitmap can be deleted straight after.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 80, 10);
    ::ReleaseDC(nullptr, screen);
    ::ImageList_Add(list, bitmap, nullptr);
    ::DeleteObject(bitmap);
    return list;
}

// A button that owns its four-image strip, put over the test button of a real dialog. The host is
// declared before the button, so the button object is destroyed first.
class BitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(host.Create(nullptr), nullptr);
        button.SetBitmapButtonExtendedStyle(WTL::BMPBTN_HOVER | WTL::BMPBTN_AUTOSIZE);
        ASSERT_TRUE(button.SubclassWindow(host.GetDlgItem(IDC_TEST_BUTTON)));
        button.SetImageList(MakeStrip());
        // In the order normal, pressed, hover, disabled; the state test below relies on these
        // numbers.
        button.SetImages(0, 1, 2, 3);
    }
    HostDialog host;
    WTL::CBitmapButton button;
};

TEST_F(BitmapButtonTest, TakesTheSizeOfOneImageAndIsOwnerDrawn)
{
    RECT rect{};
    button.GetWindowRect(&rect);
    // The strip is 80 wide, so 20 shows that the size comes from one image and not from the whole
    // bitmap.
    EXPECT_EQ(rect.right - rect.left, 20);
    EXPECT_EQ(rect.bottom - rect.top, 10);
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(BitmapButtonTest, ChoosesTheImageOfEachState)
{
    EXPECT_EQ(button.CurrentImageIndex(), 0);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(button.IsHovering());
    EXPECT_EQ(button.CurrentImageIndex(), 2);
    button.SendMessage(BM_SETSTATE, TRUE);
    // The mouse is still over the button here, so pressed wins over hover.
    EXPECT_EQ(button.CurrentImageIndex(), 1);
    button.SendMessage(BM_SETSTATE, FALSE);
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(button.CurrentImageIndex(), 0);
    button.EnableWindow(FALSE);
    EXPECT_EQ(button.CurrentImageIndex(), 3);
    // A state without an image of its own falls back to the normal image.
    button.SetImages(0, -1, -1, -1);
    // The button is still disabled, and its image for that state is now -1, hence image 0.
    EXPECT_EQ(button.CurrentImageIndex(), 0);
}

TEST(BitmapButton, SharedImageListOutlivesTheButton)
{
    HostDialog host;
    host.Create(nullptr);
    HIMAGELIST shared = MakeStrip();
    {
        WTL::CBitmapButton button(WTL::BMPBTN_SHAREIMAGELISTS);
        button.SubclassWindow(host.GetDlgItem(IDC_TEST_BUTTON));
        button.SetImageList(shared);
        // Destroys the button's window as well, and the button object goes at the end of the
        // block, so the list has to survive both.
        host.DestroyWindow();
    }
    EXPECT_EQ(::ImageList_GetImageCount(shared), 4);
    ::ImageList_Destroy(shared);
}

// One way for a button to let go of a list: with or without the sharing style, by a new list or by
// the end of its window.
struct ImageListCase {
    const char* name;
    DWORD style;
    bool replaceList;  // otherwise the button's window is destroyed
    // What Release returns once the test drops its own reference: 0 if the button destroyed the
    // list, 1 if the list's original reference is still there.
    ULONG referencesLeft;
};

class BitmapButtonImageListTest : public ::testing::TestWithParam<ImageListCase> {};

TEST_P(BitmapButtonImageListTest, DestroysItsOwnListOnlyWhenItLetsGo)
{
    HostDialog host;
    ASSERT_NE(host.Create(nullptr), nullptr);
    WTL::CBitmapButton button(GetParam().style);
    ASSERT_TRUE(button.SubclassWindow(host.GetDlgItem(IDC_TEST_BUTTON)));
    HIMAGELIST first = MakeStrip();
    // Taken before the button gets the list, so the count can still be read after the button has
    // destroyed it.
    IUnknown* reference = HoldReference(first);
    ASSERT_NE(reference, nullptr);
    button.SetImageList(first);
    HIMAGELIST second = MakeStrip();
    if (GetParam().replaceList) {
        button.SetImageList(second);
    } else {
        host.DestroyWindow();
    }
    EXPECT_EQ(reference->Release(), GetParam().referencesLeft);
    // A count other than 0 means that the button left the list alone, so the test has to destroy
    // it.
    if (GetParam().referencesLeft != 0) {
        ::ImageList_Destroy(first);
    }
    // The second list belongs to the button only if it was set on a button without the sharing
    // style. In the other three cases the test still owns it.
    if (!GetParam().replaceList || (GetParam().style & WTL::BMPBTN_SHAREIMAGELISTS)) {
        ::ImageList_Destroy(second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BitmapButtonImageListTest,
    ::testing::Values(ImageListCase{"OwnReplaced", 0, true, 0}, ImageListCase{"OwnWindowDestroyed", 0, false, 0},
                      ImageListCase{"SharedReplaced", WTL::BMPBTN_SHAREIMAGELISTS, true, 1},
                      ImageListCase{"SharedWindowDestroyed", WTL::BMPBTN_SHAREIMAGELISTS, false, 1}),
    [](const ::testing::TestParamInfo<ImageListCase>& info) { return std::string(info.param.name); });

// A print, or a paint that brings its own context, is drawn into that
// context, by either control that paints itself.
TEST(SelfPaintedControls, DrawIntoTheContextAPrintOrAPaintBrings)
{
    HostDialog host;
    ASSERT_NE(host.Create(nullptr), nullptr);
    WTL::CBitmapButton button;
    ASSERT_TRUE(button.SubclassWindow(host.GetDlgItem(IDC_TEST_BUTTON)));
    button.SetImageList(MakeStrip());
    button.SetImages(0, 1, 2, 3);
    WTL::CHyperLink link;
    ASSERT_NE(link.Create(host.m_hWnd, RECT{0, 0, 200, 20}, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    link.SetLabel(L"交易所公告");
    struct Case {
        const char* what;
        HWND control;
        UINT message;
    };
    const Case cases[] = {
        {"button printed", button.m_hWnd, WM_PRINTCLIENT},
        {"button painted", button.m_hWnd, WM_PAINT},
        {"link printed", link.m_hWnd, WM_PRINTCLIENT},
        {"link painted", link.m_hWnd, WM_PAINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asks only that something was drawn, not what, so the check does not hang on fonts or
        // themes.
        EXPECT_GT(Testing::PixelsPaintedBy(c.control, c.message), 0);
    }
}

// A link in a real dialog whose requests to open an address are recorded in opened, as the
// operation, a space and the file.
class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(host.Create(nullptr), nullptr);
        ASSERT_NE(link.Create(host.m_hWnd, RECT{0, 0, 200, 20}, nullptr,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
                  nullptr);
        link.SetHyperLinkExtendedStyle(WTL::HLINK_UNDERLINEHOVER);
        link.SetLabel(L"交易所公告");
        link.SetHyperLink(L"http://127.0.0.1/notice/1");
    }
    HostDialog host;
    WTL::CHyperLink link;
    std::vector<std::wstring> opened;
    // Declared after opened, which the handler writes to, so it is constructed later and destroyed
    // earlier.
    ATL::ScopedShellOpenHandler record{[this](const ATL::ShellOpenRequest& request) {
        opened.push_back(request.operation + L" " + request.file);
        return true;
    }};
};

TEST_F(HyperLinkTest, ClickOpensTheAddress)
{
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(opened, std::vector<std::wstring>{L"open http://127.0.0.1/notice/1"});
    EXPECT_TRUE(link.IsVisited());
}

TEST_F(HyperLinkTest, EnterAndSpaceOpenItOtherKeysDoNot)
{
    link.SendMessage(WM_CHAR, L'a');
    link.SendMessage(WM_CHAR, VK_RETURN);
    // Return and space each open the link once and the letter does not, hence two. The characters
    // go straight to the link here, without the dialog's key handling.
    link.SendMessage(WM_CHAR, VK_SPACE);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(HyperLinkTest, EnterAndSpaceInTheDialogOpenTheFocusedLinkInsteadOfPressingOk)
{
    link.SetFocus();
    // IsDialogMessage would normally turn Enter into the default button's command; it reaches the
    // link only if the link asks for the key.
    PressKeyInDialog(host.m_hWnd, link.m_hWnd, VK_RETURN);
    PressKeyInDialog(host.m_hWnd, link.m_hWnd, VK_SPACE);
    PressKeyInDialog(host.m_hWnd, link.m_hWnd, 'A');
    // Exactly two entries: each key opens the link once, although it arrives as a key-down and a
    // char, and the letter adds nothing.
    EXPECT_EQ(opened, std::vector<std::wstring>(2, L"open http://127.0.0.1/notice/1"));
    EXPECT_EQ(host.okCommands, 0);
}

TEST_F(HyperLinkTest, EnterInAnotherControlStillPressesOk)
{
    // The counterpart of the test above: the link must not take Enter away from the dialog while
    // another control has the focus.
    HWND edit = host.GetDlgItem(IDC_TEST_TEXT);
    ::SetFocus(edit);
    PressKeyInDialog(host.m_hWnd, edit, VK_RETURN);
    EXPECT_EQ(host.okCommands, 1);
    EXPECT_TRUE(opened.empty());
}

// Room for a text of `room` units: the tool tip copies its whole text.
std::wstring TooltipText(HWND link, std::size_t room)
{
    HWND tooltip = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            // Goes on to the next window until the class matches. The first tooltip found ends the
            // search, so the thread should have no other one.
            if (std::wstring(name) != TOOLTIPS_CLASSW)
                return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tooltip));
    // One unit more for the terminator. The zeros make the result an empty text if nothing is
    // written.
    std::vector<wchar_t> text(room + 1, L'\0');
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = link;
    // A tool is looked up by its window together with its id, and the id here is the link's own
    // handle.
    tool.uId = reinterpret_cast<UINT_PTR>(link);
    tool.lpszText = text.data();
    ::SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    return text.data();
}

// An address from outside can be megabytes long; the tooltip lays out its
// text on every hover, so it shows the address cut, and a click still opens
// the whole address.
TEST_F(HyperLinkTest, TheTooltipShowsALongAddressCutAndTheClickOpensItWhole)
{
    const std::wstring address = L"http://127.0.0.1/notice/" + std::wstring(5000, L'a');
    link.SetHyperLink(address.c_str());
    // Room for the whole address, so a shorter text was cut by the link and not by this buffer.
    const std::wstring shown = TooltipText(link.m_hWnd, address.size());
    ASSERT_EQ(WTL::CHyperLink::kTooltipTextLimit, shown.size());
    // The limit counts the ellipsis too: all units but the last come from the address, and the
    // last is the ellipsis.
    EXPECT_EQ(address.substr(0, shown.size() - 1), shown.substr(0, shown.size() - 1));
    EXPECT_EQ(L'\u2026', shown.back());
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(opened, std::vector<std::wstring>{L"open " + address});
}

TEST_F(HyperLinkTest, LabelIsTheWindowTextAndHasAnIdealSize)
{
    CStringW text;
    link.GetWindowText(text);
    EXPECT_EQ(text, L"交易所公告");
    SIZE size{};
    ASSERT_TRUE(link.GetIdealSize(size));
    // The extents depend on the font, so they are only required to be positive; the click below
    // uses the measured width.
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    // A click beside the label opens nothing.
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(size.cx + 5, 2));
    link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(size.cx + 5, 2));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
