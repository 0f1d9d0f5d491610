/*
 * Turns the four texts into one verdict without touching a window, returning at the first check
 * that fails.
 */
#include "shell/login/LoginFormRules.h"

#include "shell/login/LoginIds.h"

namespace Dialogs {

LoginFormCheck CheckLoginForm(const std::wstring& account, const std::wstring& password,
                              const std::wstring& captchaInput, const std::wstring& captchaText)
{
    if (account.empty()) {
        return {LoginFormProblem::MissingAccount, L"请填写手机号", IDC_LOGIN_ACCOUNT};
    }
    if (password.empty()) {
        return {LoginFormProblem::MissingPassword, L"请填写密码", IDC_LOGIN_PASSWORD};
    }
    // The empty test matters when captchaText is empty too: two empty strings would otherwise
    // match.
    if (captchaInput.empty() || captchaInput != captchaText) {
        return {LoginFormProblem::WrongCaptcha, L"请填写正确的验证码", IDC_LOGIN_CAPTCHA_INPUT};
    }
    return {};
}

}  // namespace Dialogs
