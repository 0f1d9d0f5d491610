/*
 * Checks a sign-up form field by field and returns at the first problem, so the order of the tests
 * decides which message the user sees; also builds the tip line that carries the service telephone
 * number.
 */
#include "shell/signup/SignUpFormRules.h"

#include "shell/signup/SignUpIds.h"

namespace Dialogs {

SignUpFormCheck CheckSignUpForm(const SignUpForm& form)
{
    if (form.realName.empty()) {
        return {L"请填写真实姓名！", IDC_SIGNUP_REAL_NAME};
    }
    if (!form.bankChosen) {
        return {L"请选择开户银行！", IDC_SIGNUP_BANK};
    }
    if (form.branch.empty()) {
        return {L"请填写支行信息！", IDC_SIGNUP_BRANCH};
    }
    if (form.bankNo.empty()) {
        return {L"请填写银行卡号！", IDC_SIGNUP_BANK_NO};
    }
    if (form.idNo.empty()) {
        return {L"请填写身份证号！", IDC_SIGNUP_ID_NO};
    }
    if (form.idPhotoPath.empty()) {
        return {L"请上传身份证正面照片！", 0};
    }
    if (form.bankPhotoPath.empty()) {
        return {L"请上传银行卡正面照片！", 0};
    }
    // Two empty passwords compare equal, so emptiness has to be tested apart from the comparison.
    if (form.payPassword.empty() || form.payPasswordAgain.empty() || form.payPassword != form.payPasswordAgain) {
        return {L"请校验支付密码！", 0};
    }
    // The default result has an empty message, which Passed() reads as success.
    return {};
}

std::wstring ServiceTelephoneTip(const std::wstring& telephone)
{
    return L"4、如您存有疑问，请拨打" + telephone + L"。";
}

}  // namespace Dialogs
