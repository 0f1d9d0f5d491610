// Dialogs::CImportLegacyUserDialog: right after a login that the web service
// marks for a password renewal, the user sets a new login password
// confirmed by a code sent to the account's mobile phone (template
// IDD_IMPORT_LEGACY_USER, ordinary title bar "重置密码"). The renewal can be
// postponed: "取消", Esc and the close box ask "确定先不重置密码吗？".
//
// Ends with 1 after a successful renewal, 2 when postponed. While a request
// runs only the three edits are locked; the requests' ids are withdrawn
// when the window goes, so a late reply reaches nothing.
#pragma once

#include <windows.h>

#include <string>

#include "resources/resource.h"
#include "shell/password/PasswordIds.h"
#include "ui/CColorTable.h"
#include "ui/CDialogBase.h"
#include "ui/CUILock.h"
#include "windowlayer/WindowLayer.h"

namespace Networking {
class RestApi;
}

namespace Dialogs {

class CImportLegacyUserDialog : public ATL::CDialogImpl<CImportLegacyUserDialog>,
                                public CDialogBase<CImportLegacyUserDialog, 0xFFFFFF, 0>,
                                public Utils::CColorTable,
                                public Utils::CUILock<CImportLegacyUserDialog, 1> {
public:
    enum { IDD = IDD_IMPORT_LEGACY_USER };
    static constexpr int kRenewed = IDOK;
    static constexpr int kPostponed = IDCANCEL;
    static constexpr int kEditGroup = 0;

    explicit CImportLegacyUserDialog(Networking::RestApi& webService);

    std::wstring smsCode;
    std::wstring newPassword;
    std::wstring confirmPassword;

    BEGIN_MSG_MAP(CImportLegacyUserDialog)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_LEGACY_SEND_CODE, OnSendCode)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        CHAIN_MSG_MAP(CDialogBase<CImportLegacyUserDialog, 0xFFFFFF, 0>)
    END_MSG_MAP()

    // The replies, delivered by the dialog pump.
    void OnSendCodeResult(int code, const std::wstring& message);
    void OnRenewResult(int code, const std::wstring& message);

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnSendCode(UINT code, int id, HWND control);
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);

    std::wstring TextOf(int id) const;
    int Tell(const std::wstring& text, UINT type = MB_OK);

    Networking::RestApi& webService_;
};

}  // namespace Dialogs
