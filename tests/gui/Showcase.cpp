// gui_showcase: a dialog built on the window layer and the dialog framework
// (caption band, skin bitmap buttons, hyperlink, colours, Chinese texts), for
// the GUI tests to look at and drive from outside. Ends with the dialog's end
// code: 2 closed, 1007 browse; gives up by itself after a minute.
#include <windows.h>

#include <commctrl.h>

#include "ShowcaseIds.h"
#include "resources/resource.h"
#include "ui/CColorTable.h"
#include "ui/CDialogBase.h"
#include "windowlayer/WindowLayer.h"

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so this is red 0x23, green 0x27, blue 0x30.
constexpr COLORREF kBody = 0x302723;
constexpr UINT_PTR kGiveUpTimer = 1;
constexpr int kLinkId = 1337;

// Its own handlers come first in the message map; what they do not handle is chained to the dialog
// base. CDialogImpl takes the template from the IDD value.
class ShowcaseDialog : public ATL::CDialogImpl<ShowcaseDialog>,
                       public Dialogs::CDialogBase<ShowcaseDialog, kBody, 1>,
                       public Utils::CColorTable {
public:
    enum { IDD = IDD_SHOWCASE };

    BEGIN_MSG_MAP(ShowcaseDialog)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_TIMER(OnTimer)
        COMMAND_ID_HANDLER_EX(IDOK, OnLogin)
        COMMAND_ID_HANDLER_EX(IDC_SHOWCASE_BROWSE, OnBrowse)
        COMMAND_ID_HANDLER_EX(IDC_SHOWCASE_CLOSE, OnClose)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnClose)
        CHAIN_MSG_MAP(Dialogs::CDialogBase<ShowcaseDialog, kBody, 1>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND, LPARAM)
    {
        // Set here, not in the template: a CAPTION line there would add a
        // system title bar above the drawn caption band.
        SetWindowText(L"Ostrane 框架演示");
        SetSkin(loginButton_, IDOK, IDB_LOGIN_LOGIN, 120, 30);
        SetSkin(browseButton_, IDC_SHOWCASE_BROWSE, IDB_LOGIN_BROWSE, 120, 30);
        SetSkin(closeButton_, IDC_SHOWCASE_CLOSE, IDB_DIALOG_CLOSE, 30, 30);
        RECT close{};
        // These are screen coordinates, but just the width is used, so no conversion is needed. A
        // button 30 wide in a client area 400 wide lands at x = 400 - 30 - 8 = 362.
        closeButton_.GetWindowRect(&close);
        RECT client{};
        GetClientRect(&client);
        closeButton_.SetWindowPos(nullptr, client.right - (close.right - close.left) - 8, 10, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER);

        const COLORREF grey = Color(8);
        for (const int id : {IDC_SHOWCASE_ACCOUNT_LABEL, IDC_SHOWCASE_PASSWORD_LABEL, IDC_SHOWCASE_REMEMBER}) {
            SetCtlColor(id, grey, kBody, backgroundBrush);
        }
        SetCtlColor(IDC_SHOWCASE_SLOGAN, Color(5), kBody, backgroundBrush);
        SetCtlColor(IDC_SHOWCASE_TITLE, 0x333333, 0xF9F8F5, bandBrush);
        SetCtlColor(IDC_SHOWCASE_ICON, 0x333333, 0xF9F8F5, bandBrush);

        // The template's control serves as a placeholder: the link is created over its rectangle,
        // which must first be converted from screen to client coordinates because a child is
        // placed relative to its parent.
        RECT linkRect{};
        GetDlgItem(IDC_SHOWCASE_LINK).GetWindowRect(&linkRect);
        ScreenToClient(&linkRect);
        link_.Create(m_hWnd, linkRect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                     kLinkId);
        SetCtlColor(kLinkId, grey, kBody, backgroundBrush);
        link_.SetHyperLinkExtendedStyle(WTL::HLINK_UNDERLINEHOVER);
        // Both colours are the same, so the link does not change its look once it has been
        // followed.
        link_.m_clrLink = grey;
        link_.m_clrVisited = grey;
        link_.SetFont(GetFont());
        link_.SetLabel(L"忘记密码？");
        link_.SetHyperLink(L"http://127.0.0.1:9/static/index.html");

        ATL::CWindow accounts = GetDlgItem(IDC_SHOWCASE_ACCOUNT);
        accounts.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"13800001234"));
        // Adding an entry to the list does not select it, so the text is set as well.
        accounts.SetWindowText(L"13800001234");

        SetIcon(::LoadIconW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDI_MAINFRAME)), TRUE);
        CenterWindow();
        SetTimer(kGiveUpTimer, 60000);
        return TRUE;
    }

    // Attaches the button object to the template's control and gives it a strip of four images.
    // The indexes stand for normal, pushed, hover and disabled, so the bitmap must hold them in
    // that order, each cx by cy.
    void SetSkin(WTL::CBitmapButton& button, int id, UINT bitmap, int cx, int cy)
    {
        button.SetBitmapButtonExtendedStyle(WTL::BMPBTN_HOVER | WTL::BMPBTN_AUTOSIZE);
        button.SubclassWindow(GetDlgItem(id));
        button.SetImageList(WTL::LoadImageStrip(bitmap, cx, cy, 4));
        button.SetImages(0, 1, 2, 3);
    }

    // Running out of time ends the dialog with code 3, which tests can tell from a button. Other
    // timers are marked unhandled so that the chained base still sees them.
    void OnTimer(UINT_PTR id)
    {
        if (id == kGiveUpTimer) {
            EndDialog(3);
            return;
        }
        SetMsgHandled(FALSE);
    }

    // An empty password shows a message box and puts the focus back in the field, leaving the
    // dialog open. Any other password ends it with code 1; nothing is checked against an account.
    void OnLogin(UINT, int, HWND)
    {
        CStringW password;
        GetDlgItemText(IDC_SHOWCASE_PASSWORD, password);
        if (password.IsEmpty()) {
            MessageBox(L"请输入登录密码", L"", MB_OK);
            GetDlgItem(IDC_SHOWCASE_PASSWORD).SetFocus();
            return;
        }
        EndDialog(1);
    }

    void OnBrowse(UINT, int, HWND) { EndDialog(1007); }
    void OnClose(UINT, int, HWND) { EndDialog(2); }

    // Members, not locals of the init handler, because each object must live as long as the window
    // attached to it.
    WTL::CBitmapButton loginButton_;
    WTL::CBitmapButton browseButton_;
    WTL::CBitmapButton closeButton_;
    WTL::CHyperLink link_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The module is initialised before the dialog is created, since the window classes and
    // resources are looked up through it, and is ended after the modal loop returns.
    WTL::CAppModule module;
    module.Init(instance);
    ShowcaseDialog dialog;
    const INT_PTR result = dialog.DoModal(nullptr);
    module.Term();
    return static_cast<int>(result);
}
