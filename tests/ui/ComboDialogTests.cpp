// Child dialogs placed over placeholder controls of their host.
#include <gtest/gtest.h>

#include "UiTestDialogs.h"
#include "ui/CComboDialog.h"
#include "windowlayer/CDialogImpl.h"

namespace {

class Host : public ATL::CDialogImpl<Host>, public Utils::CComboDialog<Host> {
public:
    enum { IDD = IDD_UI_HOST };
    BEGIN_MSG_MAP(Host)
    END_MSG_MAP()
};

class Child : public ATL::CDialogImpl<Child> {
public:
    enum { IDD = IDD_UI_CHILD };
    BEGIN_MSG_MAP(Child)
    END_MSG_MAP()
};

class ComboDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp also skips the test body, so no test runs against a host
        // without a window.
        ASSERT_NE(host.Create(nullptr), nullptr);
        first.Create(host.m_hWnd);
        second.Create(host.m_hWnd);
    }
    // A child and its placeholder are compared in screen coordinates, which do not depend on the
    // parent of either window.
    RECT ScreenRect(HWND window)
    {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return rect;
    }
    static bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }
    // The host itself stays hidden in these tests, so "shown" is the style.
    static bool Shown(HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

    Host host;
    Child first;
    Child second;
};

TEST_F(ComboDialogTest, AttachedChildCoversItsPlaceholderAndIsShown)
{
    // Null means that no earlier child had to make room on this placeholder.
    EXPECT_EQ(host.AttachChild(IDC_UI_PLACEHOLDER_B, first.m_hWnd), nullptr);
    EXPECT_TRUE(Same(ScreenRect(first.m_hWnd), ScreenRect(host.GetDlgItem(IDC_UI_PLACEHOLDER_B))));
    EXPECT_TRUE(Shown(first.m_hWnd));
}

TEST_F(ComboDialogTest, SecondChildOnThePlaceholderReturnsTheFirstAsVisibleTopLevel)
{
    host.AttachChild(IDC_UI_PLACEHOLDER_A, first.m_hWnd);
    // The displaced child is handed back to the caller with its window intact, so the caller
    // decides what becomes of it.
    EXPECT_EQ(host.AttachChild(IDC_UI_PLACEHOLDER_A, second.m_hWnd), first.m_hWnd);
    EXPECT_EQ(::GetAncestor(first.m_hWnd, GA_PARENT), ::GetDesktopWindow());  // top-level
    EXPECT_TRUE(Shown(first.m_hWnd));
    // Both maps have to change together: the first child's entry is gone, and the placeholder's
    // entry now names the second child.
    EXPECT_EQ(host.placeholderByChild.count(first.m_hWnd), 0u);
    EXPECT_EQ(host.childByPlaceholder.at(IDC_UI_PLACEHOLDER_A), second.m_hWnd);
}

TEST_F(ComboDialogTest, ChildrenFollowTheirMovedPlaceholders)
{
    host.AttachChild(IDC_UI_PLACEHOLDER_A, first.m_hWnd);
    host.AttachChild(IDC_UI_PLACEHOLDER_B, second.m_hWnd);
    // The two placeholders get different positions and sizes, so a child laid over the wrong one
    // would not match.
    host.GetDlgItem(IDC_UI_PLACEHOLDER_A).MoveWindow(5, 7, 90, 33);
    host.GetDlgItem(IDC_UI_PLACEHOLDER_B).MoveWindow(0, 50, 300, 120);
    // The children are compared only after this call, which brings them to the moved placeholders.
    host.RelayoutChildren();
    EXPECT_TRUE(Same(ScreenRect(first.m_hWnd), ScreenRect(host.GetDlgItem(IDC_UI_PLACEHOLDER_A))));
    EXPECT_TRUE(Same(ScreenRect(second.m_hWnd), ScreenRect(host.GetDlgItem(IDC_UI_PLACEHOLDER_B))));
}

TEST_F(ComboDialogTest, DetachingAnEmptyPlaceholderGivesNothing)
{
    EXPECT_EQ(host.DetachChild(IDC_UI_PLACEHOLDER_A), nullptr);
}

}  // namespace
