// The login form's local checks, in the order the user meets them: the
// account, the password, then the captcha (compared exactly with the digits
// drawn). The first problem found is reported with its message and the
// control to focus; the login request is sent only when there is none.
#pragma once

#include <string>

namespace Dialogs {

enum class LoginFormProblem { None, MissingAccount, MissingPassword, WrongCaptcha };

struct LoginFormCheck {
    LoginFormProblem problem = LoginFormProblem::None;
    std::wstring message;    // empty when there is no problem
    int focusControlId = 0;  // 0 when there is no problem
};

LoginFormCheck CheckLoginForm(const std::wstring& account, const std::wstring& password,
                              const std::wstring& captchaInput, const std::wstring& captchaText);

}  // namespace Dialogs
