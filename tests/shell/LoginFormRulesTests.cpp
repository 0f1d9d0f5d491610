// The login form's checks run in order: account, password, captcha.
#include <gtest/gtest.h>

#include <string>

#include "shell/login/LoginFormRules.h"
#include "shell/login/LoginIds.h"

namespace Dialogs {
namespace {

// Checks one login form result at a time: each table row goes to CheckLoginForm, and the returned
// problem, message and control id are compared with the row's last three fields. The expected
// captcha is fixed at 0427 for the table, so rows vary only in the typed text. A separate test
// covers an empty expected captcha.
struct FormCase {
    const char* name;
    const wchar_t* account;
    const wchar_t* password;
    const wchar_t* captchaInput;
    LoginFormProblem problem;
    const wchar_t* message;
    int focus;
};

// gtest finds this by argument-dependent lookup, so it must stay in FormCase's namespace.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class LoginFormOrder : public ::testing::TestWithParam<FormCase> {};

TEST_P(LoginFormOrder, ReportsTheFirstProblemWithItsMessageAndControl)
{
    const FormCase& c = GetParam();
    const LoginFormCheck check = CheckLoginForm(c.account, c.password, c.captchaInput, L"0427");
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.focusControlId, c.focus);
}

constexpr LoginFormProblem kNone = LoginFormProblem::None;
constexpr LoginFormProblem kAccount = LoginFormProblem::MissingAccount;
constexpr LoginFormProblem kPassword = LoginFormProblem::MissingPassword;
constexpr LoginFormProblem kCaptcha = LoginFormProblem::WrongCaptcha;

// PasswordBeforeCaptcha has two faults, an empty password and the wrong 9999, and must report the
// password. The captcha must match exactly, while a single space counts as filled in for account
// and password. Names become test name suffixes, so keep them unique, without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Forms, LoginFormOrder,
    ::testing::Values(
        FormCase{"AllEmpty", L"", L"", L"", kAccount, L"请填写手机号", IDC_LOGIN_ACCOUNT},
        FormCase{"OnlyAccountMissing", L"", L"123456", L"0427", kAccount, L"请填写手机号", IDC_LOGIN_ACCOUNT},
        FormCase{"PasswordBeforeCaptcha", L"13800138000", L"", L"9999", kPassword, L"请填写密码", IDC_LOGIN_PASSWORD},
        FormCase{"CaptchaEmpty", L"13800138000", L"123456", L"", kCaptcha, L"请填写正确的验证码",
                 IDC_LOGIN_CAPTCHA_INPUT},
        FormCase{"CaptchaWrong", L"13800138000", L"123456", L"0428", kCaptcha, L"请填写正确的验证码",
                 IDC_LOGIN_CAPTCHA_INPUT},
        FormCase{"CaptchaWithSpace", L"13800138000", L"123456", L" 0427", kCaptcha, L"请填写正确的验证码",
                 IDC_LOGIN_CAPTCHA_INPUT},
        FormCase{"CaptchaTooLong", L"13800138000", L"123456", L"04270", kCaptcha, L"请填写正确的验证码",
                 IDC_LOGIN_CAPTCHA_INPUT},
        FormCase{"Complete", L"13800138000", L"123456", L"0427", kNone, L"", 0},
        FormCase{"BlankAccountIsText", L" ", L" ", L"0427", kNone, L"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two empty strings compare equal, so equality alone would accept this form.
TEST(LoginForm, AnEmptyInputNeverMatchesAMissingCaptcha)
{
    EXPECT_EQ(CheckLoginForm(L"a", L"b", L"", L"").problem, LoginFormProblem::WrongCaptcha);
}

}  // namespace
}  // namespace Dialogs
