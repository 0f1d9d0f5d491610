/*
 * Gives a login dialog two callbacks, each building a fresh password dialog and running it modally
 * over the given owner.
 */
#include "shell/password/PasswordDialogHooks.h"

#include "shell/login/CLoginDlg.h"
#include "shell/password/CForgotPwdDlg.h"
#include "shell/password/CImportLegacyUserDialog.h"

namespace Dialogs {

void AttachPasswordDialogs(CLoginDlg& dialog, Networking::RestApi& webService)
{
    // Captured by reference, so the web service must outlive this callback.
    dialog.runForgotPassword = [&webService](HWND owner) {
        CForgotPwdDlg reset(webService);
        reset.DoModal(owner);
    };
    // Whatever it returns, the login stands.
    dialog.runLegacyUserImport = [&webService](HWND owner) {
        CImportLegacyUserDialog renewal(webService);
        renewal.DoModal(owner);
    };
}

}  // namespace Dialogs
