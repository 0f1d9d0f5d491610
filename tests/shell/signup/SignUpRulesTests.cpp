// The bank map and the account-completion form's checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/TextCut.h"
#include "shell/signup/BankMap.h"
#include "shell/signup/SignUpFormRules.h"
#include "shell/signup/SignUpIds.h"

namespace Dialogs {
namespace {

// Tests the sign-up logic without a window: the lookup between bank names and codes, and the check
// that picks the first problem in a form. The map tests fill a BankMap with pairs, code first and
// name second, then ask it in both directions. The form test spoils a fresh result of CompleteForm
// for each row and compares the message and the control to focus. It ends with the unspoiled form,
// which has to pass, since otherwise a row could fail for a reason other than the field it spoils.
TEST(BankMap, ANameSeenTwiceKeepsItsLaterCodeAndCodesFindNamesInNameOrder)
{
    BankMap banks;
    // Five pairs carry four distinct names because 招商银行 comes twice, hence the size of 4 below.
    // Its CMB replaces OLD, so OLD no longer leads to a name.
    banks.Fill({{L"ICBC", L"中国工商银行"}, {L"OLD", L"招商银行"}, {L"CMB", L"招商银行"}, {L"ICBC2", L"工商银行"},
                {L"ICBC", L"工行"}});
    EXPECT_EQ(banks.CodeOf(L"招商银行"), L"CMB");
    EXPECT_EQ(banks.Codes().size(), 4u);
    EXPECT_FALSE(banks.CodeOf(L"交通银行").has_value());
    EXPECT_FALSE(banks.NameOf(L"OLD").has_value());
    // "ICBC" belongs to "中国工商银行" and "工行"; the first in name order wins.
    EXPECT_EQ(banks.NameOf(L"ICBC"), std::wstring(L"中国工商银行") < L"工行" ? L"中国工商银行" : L"工行");
    EXPECT_FALSE(banks.NameOf(L"").has_value());

    // A second Fill replaces the earlier content instead of adding to it, so 招商银行 from the first
    // list is gone.
    banks.Fill({{L"BOC", L"中国银行"}});
    EXPECT_FALSE(banks.CodeOf(L"招商银行").has_value());
}

// The bank box shows a long name cut; the name read back from it still
// finds its bank's code.
TEST(BankMap, ALongNameReadBackCutFindsItsCode)
{
    // 2001 characters, enough for ShownText to cut; the ASSERT_LT below stops the test if it ever
    // does not, as the lookup would then prove nothing.
    const std::wstring longName = std::wstring(2000, L'\u94F6') + L"行";
    BankMap banks;
    banks.Fill({{L"LONG", longName}, {L"CMB", L"招商银行"}});
    const std::wstring shown = pando::Utility::ShownText(longName);
    ASSERT_LT(shown.size(), longName.size());
    EXPECT_EQ(banks.CodeOf(shown), L"LONG");
    EXPECT_EQ(banks.CodeOf(longName), L"LONG");
    EXPECT_EQ(banks.CodeOf(L"招商银行"), L"CMB");
    // Ten characters of the shown text are neither the full name nor its cut form, so a lookup
    // that accepted such a beginning would fail here.
    EXPECT_FALSE(banks.CodeOf(shown.substr(0, 10)).has_value());
}

SignUpForm CompleteForm()
{
    SignUpForm form;
    form.realName = L"张三";
    form.bankChosen = true;
    form.branch = L"北京朝阳支行";
    form.bankNo = L"6222020200112233445";
    form.idNo = L"110101198001010011";
    form.idPhotoPath = L"C:\\photos\\id.jpg";
    form.bankPhotoPath = L"C:\\photos\\id.jpg";  // the same file for both is accepted
    form.payPassword = L"112233";
    form.payPasswordAgain = L"112233";
    return form;
}

TEST(SignUpFormRules, ChecksInOrderWithMessageAndFocus)
{
    // Where a row clears two different fields, the second is one checked later, so the expected
    // message also proves the order: "no name" empties the branch too, yet the name is reported. A
    // focus of 0 means that no control is named.
    const struct {
        const char* name;
        std::function<void(SignUpForm&)> spoil;
        const wchar_t* message;
        int focus;
    } cases[] = {
        {"no name", [](SignUpForm& f) { f.realName.clear(); f.branch.clear(); }, L"请填写真实姓名！", IDC_SIGNUP_REAL_NAME},
        {"no bank", [](SignUpForm& f) { f.bankChosen = false; f.bankNo.clear(); }, L"请选择开户银行！", IDC_SIGNUP_BANK},
        {"no branch", [](SignUpForm& f) { f.branch.clear(); f.idNo.clear(); }, L"请填写支行信息！", IDC_SIGNUP_BRANCH},
        {"no card number", [](SignUpForm& f) { f.bankNo.clear(); f.idPhotoPath.clear(); }, L"请填写银行卡号！",
         IDC_SIGNUP_BANK_NO},
        {"no identity number", [](SignUpForm& f) { f.idNo.clear(); }, L"请填写身份证号！", IDC_SIGNUP_ID_NO},
        {"no identity photo", [](SignUpForm& f) { f.idPhotoPath.clear(); f.bankPhotoPath.clear(); },
         L"请上传身份证正面照片！", 0},
        {"no card photo", [](SignUpForm& f) { f.bankPhotoPath.clear(); f.payPassword.clear(); },
         L"请上传银行卡正面照片！", 0},
        {"no payment password", [](SignUpForm& f) { f.payPassword.clear(); f.payPasswordAgain.clear(); },
         L"请校验支付密码！", 0},
        {"second password missing", [](SignUpForm& f) { f.payPasswordAgain.clear(); }, L"请校验支付密码！", 0},
        {"passwords differ", [](SignUpForm& f) { f.payPasswordAgain = L"112234"; }, L"请校验支付密码！", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignUpForm form = CompleteForm();
        c.spoil(form);
        const SignUpFormCheck check = CheckSignUpForm(form);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.focusControlId, c.focus);
    }
    EXPECT_TRUE(CheckSignUpForm(CompleteForm()).Passed());
}

TEST(SignUpFormRules, TelephoneTip)
{
    EXPECT_EQ(ServiceTelephoneTip(L"400-000-0000"), L"4、如您存有疑问，请拨打400-000-0000。");
}

}  // namespace
}  // namespace Dialogs
