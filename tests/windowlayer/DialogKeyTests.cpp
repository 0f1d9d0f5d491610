// Esc on a dialog whose form is locked: the control that had the focus is
// disabled, no window holds the focus, and the system delivers keys to the
// dialog as system keys. A plain Esc still cancels, through the dialog's own
// modal loop; Alt+Esc, Enter and Alt+F4 do what they did.
#include <gtest/gtest.h>

#include <string>

#include "KeyDelivery.h"
#include "TestDialogs.h"
#include "windowlayer/CDialogImpl.h"
#include "windowlayer/DialogKeys.h"
#include "windowlayer/MessageCrackers.h"

namespace {

constexpr int kNothingHappened = 77;
constexpr UINT_PTR kStepTimer = 1;

// Ends with IDCANCEL from its cancel handler, or with kNothingHappened on
// the timer tick after the key was posted.
class LockingDialog : public ATL::CDialogImpl<LockingDialog> {
public:
    enum { IDD = IDD_TEST_FORM };

    int focusedControl = IDC_TEST_TEXT;
    bool disableFocusedControl = true;
    bool disableCancelButton = false;
    WORD key = VK_ESCAPE;
    bool altHeld = false;

    HWND keyTarget = nullptr;
    bool focusLostWithTheControl = false;
    int cancels = 0;

    BEGIN_MSG_MAP(LockingDialog)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_TIMER(OnTimer)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND, LPARAM)
    {
        SetTimer(kStepTimer, 20);
        return TRUE;
    }
    void OnTimer(UINT_PTR)
    {
        if (keyTarget != nullptr) {
            EndDialog(kNothingHappened);  // the key came and went
            return;
        }
        HWND control = GetDlgItem(focusedControl);
        ::SetFocus(control);
        if (disableFocusedControl) {
            ::EnableWindow(control, FALSE);
            focusLostWithTheControl = ::GetFocus() == nullptr;
        }
        if (disableCancelButton)
            ::EnableWindow(GetDlgItem(IDCANCEL), FALSE);
        keyTarget = Testing::PostKeyAsTheSystemDoes(m_hWnd, key, altHeld);
    }
    void OnCancel(UINT, int, HWND)
    {
        ++cancels;
        EndDialog(IDCANCEL);
    }
};

TEST(DialogKeys, APlainEscapeWithNoUsableFocusCancelsTheDialog)
{
    struct Case {
        const char* name;
        bool disableFocusedControl;
        bool disableCancelButton;
        WORD key;
        bool altHeld;
        INT_PTR endCode;
        int cancels;
    };
    const Case cases[] = {
        {"Esc, focused control disabled", true, false, VK_ESCAPE, false, IDCANCEL, 1},
        {"Esc, focused control enabled", false, false, VK_ESCAPE, false, IDCANCEL, 1},
        // A form that locks its cancel button too may not be left while its
        // request is out (the reply would be lost and the action sent again).
        {"Esc, focused control and cancel button disabled", true, true, VK_ESCAPE, false, kNothingHappened, 0},
        {"Alt+Esc, focused control disabled", true, false, VK_ESCAPE, true, kNothingHappened, 0},
        {"Enter, focused control disabled", true, false, VK_RETURN, false, kNothingHappened, 0},
        {"Alt+F4, focused control disabled: closes as always", true, false, VK_F4, true, IDCANCEL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockingDialog dialog;
        dialog.disableFocusedControl = c.disableFocusedControl;
        dialog.disableCancelButton = c.disableCancelButton;
        dialog.key = c.key;
        dialog.altHeld = c.altHeld;
        EXPECT_EQ(dialog.DoModal(nullptr), c.endCode);
        EXPECT_EQ(dialog.cancels, c.cancels);
        EXPECT_NE(dialog.keyTarget, nullptr);
        EXPECT_EQ(dialog.focusLostWithTheControl, c.disableFocusedControl);
    }
}

TEST(DialogKeys, OnlyEscWithoutAltIsTheCancelKey)
{
    constexpr LPARAM kAlt = static_cast<LPARAM>(KF_ALTDOWN) << 16;
    struct Case {
        UINT message;
        WPARAM key;
        LPARAM keyData;
        bool plainEscape;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, 1, true},
        {WM_SYSKEYDOWN, VK_ESCAPE, 1, true},
        {WM_SYSKEYDOWN, VK_ESCAPE, 1 | kAlt, false},
        {WM_KEYUP, VK_ESCAPE, 1, false},
        {WM_SYSKEYUP, VK_ESCAPE, 1, false},
        {WM_CHAR, VK_ESCAPE, 1, false},
        {WM_SYSKEYDOWN, VK_RETURN, 1, false},
        {WM_SYSKEYDOWN, VK_F4, 1 | kAlt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ATL::IsPlainEscape(c.message, c.key, c.keyData), c.plainEscape)
            << std::hex << c.message << " " << c.key << " " << c.keyData;
    }
}

}  // namespace
