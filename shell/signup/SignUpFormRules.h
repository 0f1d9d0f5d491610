// The account-completion form's local checks, in the order the user meets
// them; the first problem found is reported with its message and the control
// to focus (0: none). The form is sent only when there is none.
#pragma once

#include <string>

namespace Dialogs {

struct SignUpForm {
    std::wstring realName;
    bool bankChosen = false;
    std::wstring branch;
    std::wstring bankNo;
    std::wstring idNo;
    std::wstring idPhotoPath;
    std::wstring bankPhotoPath;
    std::wstring payPassword;
    std::wstring payPasswordAgain;
};

struct SignUpFormCheck {
    std::wstring message;    // empty when there is no problem
    int focusControlId = 0;
    bool Passed() const { return message.empty(); }
};

SignUpFormCheck CheckSignUpForm(const SignUpForm& form);

// The tip line with the service telephone number.
std::wstring ServiceTelephoneTip(const std::wstring& telephone);

// What the two payment-password edits show for a complete account.
inline constexpr const wchar_t* kStoredPayPasswordMask = L"********";

}  // namespace Dialogs
