/*
 * Checks the two password forms and builds the SMS hint. Each check returns at the first problem,
 * so the order of the tests decides which message the user sees.
 */
#include "shell/password/PasswordFormRules.h"

namespace Dialogs {

std::wstring CheckForgotPasswordForm(const ForgotPasswordForm& form)
{
    // A number typed without requesting a code fails here, as codePhone is still empty; two empty
    // numbers match and fall to the next test.
    if (form.phone != form.codePhone) {
        return L"手机号与验证码不匹配";
    }
    if (form.codePhone.empty()) {
        return L"请输入手机号并重新获取验证码";
    }
    if (form.smsCode.empty()) {
        return L"请输入手机验证码";
    }
    if (form.newPassword.empty() || form.confirmPassword.empty() || form.newPassword != form.confirmPassword) {
        return L"请正确输入新密码和校验密码";
    }
    return {};
}

std::wstring CheckLegacyPasswordForm(const std::wstring& smsCode, const std::wstring& newPassword,
                                     const std::wstring& confirmPassword)
{
    if (smsCode.empty()) {
        return L"请输入手机验证码";
    }
    if (newPassword.empty()) {
        return L"请输入新密码";
    }
    if (newPassword != confirmPassword) {
        return L"两次输入的密码不一致";
    }
    return {};
}

std::wstring LastFourOf(const std::wstring& account)
{
    // An 11-character account is cut from index 7. For 3 characters the unsigned subtraction would
    // wrap and substr would throw, hence the size test.
    constexpr std::size_t kShown = 4;
    return account.size() <= kShown ? account : account.substr(account.size() - kShown);
}

std::wstring SmsCodeHint(const std::wstring& account)
{
    return L"请输入您尾号为" + LastFourOf(account) + L"的手机收到的验证码";
}

}  // namespace Dialogs
