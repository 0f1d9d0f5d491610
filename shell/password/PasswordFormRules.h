// The local checks of the two password dialogs, in the order the user meets
// them; each answers the message to show, or an empty text when the request
// may go out. Neither checks the password's length or characters: the web
// service decides.
#pragma once

#include <string>

namespace Dialogs {

struct ForgotPasswordForm {
    std::wstring phone;      // typed now
    std::wstring codePhone;  // the number the last code was requested for
    std::wstring smsCode;
    std::wstring newPassword;
    std::wstring confirmPassword;
};

// "忘记密码？": the number must be the one the code went to.
std::wstring CheckForgotPasswordForm(const ForgotPasswordForm& form);

// The renewal after a login: code, password, then the confirmation (an empty
// confirmation counts as different).
std::wstring CheckLegacyPasswordForm(const std::wstring& smsCode, const std::wstring& newPassword,
                                     const std::wstring& confirmPassword);

// The last four characters of the account, all of it when it is shorter.
std::wstring LastFourOf(const std::wstring& account);

// "请输入您尾号为%s的手机收到的验证码" with the account's last four.
std::wstring SmsCodeHint(const std::wstring& account);

}  // namespace Dialogs
