// The password dialogs' local checks, the hint of the renewal dialog and
// the send button's countdown.
#include <gtest/gtest.h>

#include <string>

#include "shell/password/PasswordFormRules.h"
#include "shell/password/SmsCountdown.h"

namespace Dialogs {
namespace {

// Checks two password forms, the code hint and the send button's countdown through plain calls,
// with no window. The forgot-password rows feed one parameterised test: a row pairs a filled form
// with the message it must give, and an empty message stands for a form without problems. The
// older form and the hint loop over local tables. The countdown tests drive one object by hand,
// Start first and then Tick by Tick, because its state carries over from call to call.
struct ForgotCase {
    const char* name;
    ForgotPasswordForm form;
    const wchar_t* message;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside ForgotCase;
// failures then show the case name instead of raw bytes.
void PrintTo(const ForgotCase& c, std::ostream* out) { *out << c.name; }

class ForgotPasswordChecks : public ::testing::TestWithParam<ForgotCase> {};

TEST_P(ForgotPasswordChecks, ReportTheFirstProblemInOrder)
{
    EXPECT_EQ(CheckForgotPasswordForm(GetParam().form), GetParam().message);
}

const wchar_t kMismatch[] = L"手机号与验证码不匹配";
const wchar_t kNoRequest[] = L"请输入手机号并重新获取验证码";
const wchar_t kNoCode[] = L"请输入手机验证码";
const wchar_t kBadPasswords[] = L"请正确输入新密码和校验密码";

// The number comparison comes first and is exact: "138 " against "138" is a mismatch. Two empty
// numbers are equal, so they pass it and get the request message instead. The names become part of
// the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgotPasswordChecks,
    ::testing::Values(
        ForgotCase{"complete", {L"13800138000", L"13800138000", L"123456", L"abc", L"abc"}, L""},
        // Even with everything else right.
        ForgotCase{"number_changed_after_the_request",
                   {L"13800138001", L"13800138000", L"123456", L"abc", L"abc"}, kMismatch},
        ForgotCase{"number_typed_but_no_request", {L"13800138000", L"", L"123456", L"abc", L"abc"}, kMismatch},
        ForgotCase{"ok_before_any_request_with_empty_number", {L"", L"", L"", L"", L""}, kNoRequest},
        ForgotCase{"no_code", {L"138", L"138", L"", L"abc", L"abc"}, kNoCode},
        ForgotCase{"no_new_password", {L"138", L"138", L"1", L"", L"abc"}, kBadPasswords},
        ForgotCase{"no_confirmation", {L"138", L"138", L"1", L"abc", L""}, kBadPasswords},
        ForgotCase{"passwords_differ", {L"138", L"138", L"1", L"abc", L"abd"}, kBadPasswords},
        ForgotCase{"comparison_is_exact", {L"138 ", L"138", L"1", L"abc", L"abc"}, kMismatch}),
    [](const ::testing::TestParamInfo<ForgotCase>& info) { return std::string(info.param.name); });

TEST(LegacyPasswordChecks, CodeThenPasswordThenConfirmation)
{
    struct Case {
        const wchar_t* code;
        const wchar_t* password;
        const wchar_t* confirmation;
        const wchar_t* message;
    } cases[] = {
        {L"123456", L"abc", L"abc", L""},
        {L"", L"", L"", L"请输入手机验证码"},
        {L"", L"abc", L"abc", L"请输入手机验证码"},
        {L"123456", L"", L"abc", L"请输入新密码"},
        {L"123456", L"abc", L"", L"两次输入的密码不一致"},
        {L"123456", L"abc", L"abC", L"两次输入的密码不一致"},
    };
    for (const Case& c : cases) {
        // The pointer difference is the row's index, so a failure tells which row it was.
        EXPECT_EQ(CheckLegacyPasswordForm(c.code, c.password, c.confirmation), c.message)
            << static_cast<int>(&c - cases);
    }
}

TEST(SmsCodeHint, ShowsTheLastFourCharactersOrTheWholeShortAccount)
{
    struct Case {
        const wchar_t* account;
        const wchar_t* lastFour;
    } cases[] = {
        {L"", L""}, {L"123", L"123"}, {L"1234", L"1234"}, {L"12345", L"2345"}, {L"13800138000", L"8000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LastFourOf(c.account), c.lastFour);
    }
    EXPECT_EQ(SmsCodeHint(L"13800138000"), L"请输入您尾号为8000的手机收到的验证码");
}

TEST(SmsCountdown, CountsDownFrom120To1ThenOffersToSendAgain)
{
    SmsCountdown countdown;
    EXPECT_FALSE(countdown.Running());
    const SmsCountdown::Face first = countdown.Start();
    EXPECT_EQ(first.text, L"120秒");
    EXPECT_FALSE(first.enabled);
    SmsCountdown::Face face;
    // Start already shows 120, so tick 1 shows 119 and tick 119 shows 1. The tick after the loop,
    // the 120th, is the one that finishes.
    for (int tick = 1; tick < SmsCountdown::kSeconds; ++tick) {
        face = countdown.Tick();
        ASSERT_FALSE(face.finished) << tick;
        ASSERT_EQ(face.text, std::to_wstring(SmsCountdown::kSeconds - tick) + L"秒");
    }
    EXPECT_EQ(face.text, L"1秒");
    face = countdown.Tick();
    EXPECT_EQ(face.text, L"重新发送");
    EXPECT_TRUE(face.enabled);
    EXPECT_TRUE(face.finished);
    EXPECT_FALSE(countdown.Running());
}

TEST(SmsCountdown, ARefusedRequestFreesTheButtonAtTheNextTick)
{
    SmsCountdown countdown;
    countdown.Start();
    countdown.Tick();
    // Abort stops the countdown at once but hands back no face. The button text comes from the
    // next Tick, so a caller must keep ticking until a face reports finished.
    countdown.Abort();
    EXPECT_FALSE(countdown.Running());
    const SmsCountdown::Face face = countdown.Tick();
    EXPECT_EQ(face.text, L"重新发送");
    EXPECT_TRUE(face.enabled);
    EXPECT_TRUE(face.finished);
    // A new request starts over.
    EXPECT_EQ(countdown.Start().text, L"120秒");
}

}  // namespace
}  // namespace Dialogs
