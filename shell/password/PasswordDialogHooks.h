// Connects a login dialog to the two password dialogs: "忘记密码？" runs the
// reset (Dialogs::CForgotPwdDlg), a login reply asking for a renewal runs
// Dialogs::CImportLegacyUserDialog. Whoever runs a login dialog (the
// start-up, a later login, the trade window's "登录其他账号") calls this
// before DoModal.
#pragma once

namespace Networking {
class RestApi;
}

namespace Dialogs {

class CLoginDlg;

void AttachPasswordDialogs(CLoginDlg& dialog, Networking::RestApi& webService);

}  // namespace Dialogs
