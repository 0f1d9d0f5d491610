/*
 * Checks the two pages of the registration form and translates between broker texts and numbers,
 * working on plain strings without touching a window. The page checks test their fields in a fixed
 * order and return the message of the first failure, so one problem is reported at a time. The
 * broker functions search a map owned by the caller. The only state is the countdown's seconds,
 * which Tick lowers and ButtonText turns into a caption.
 */
#include "shell/register/RegisterFormRules.h"

#include <cwctype>

#include "foundation/TextCut.h"

namespace Dialogs {
namespace {

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix)
{
    if (prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(text[i]) != std::towlower(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::wstring CheckRegisterPage1(const std::wstring& phone, const std::wstring& password,
                                const std::wstring& confirmPassword, const std::wstring& captchaInput,
                                const std::wstring& captchaText, int agreed)
{
    if (phone.empty()) {
        return L"请填写手机号";
    }
    if (password.empty() || confirmPassword.empty() || password != confirmPassword) {
        return L"请正确填写密码信息";
    }
    // The emptiness test matters when captchaText is empty too: two empty texts are equal and
    // would pass. The comparison is exact, letter case included.
    if (captchaInput.empty() || captchaInput != captchaText) {
        return L"请填写正确的验证码";
    }
    if (agreed == 0) {
        return L"请阅读并同意注册协议";
    }
    return {};
}

std::wstring CheckRegisterPage2(const std::wstring& smsCode, const std::wstring& phone, bool brokerSelected,
                                const std::wstring& brokerText, const BrokerMap& brokers)
{
    if (smsCode.empty()) {
        return L"请填写" + phone + L"收到的短信验证码";
    }
    if (brokerSelected) {
        return {};
    }
    if (brokerText.empty()) {
        return L"请选择一个经纪商";
    }
    for (const auto& [display, number] : brokers) {
        // A beginning is enough here: "008" passes for "008 - 京华艺术品经纪有限公司", yet BrokerNumberOf
        // finds no number for it. An empty text would match any item, so it is refused above.
        if (StartsWithIgnoringCase(pando::Utility::ShownText(display), brokerText)) {
            return {};
        }
    }
    return L"请填写正确的经纪商";
}

std::wstring TrimmedText(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(L" \t\r\n");
    // For " 12 " first is 1 and last is 2, so 2 - 1 + 1 = 2 characters are kept.
    return text.substr(first, last - first + 1);
}

std::optional<std::wstring> CompleteBrokerNumber(const BrokerMap& brokers, const std::wstring& typed)
{
    const std::wstring number = TrimmedText(typed);
    if (number.empty()) {
        return std::nullopt;
    }
    for (const auto& [display, brokerNumber] : brokers) {
        if (brokerNumber == number) {
            return display;
        }
    }
    return std::nullopt;
}

std::optional<std::wstring> BrokerNumberOf(const BrokerMap& brokers, const std::wstring& text)
{
    const auto found = pando::Utility::FindShown(brokers, TrimmedText(text));
    if (found == brokers.end()) {
        return std::nullopt;
    }
    return found->second;
}

// After Start, 59 calls return true and the 60th returns false; further calls leave the count at
// 0.
bool RegistrationCountdown::Tick()
{
    if (seconds_ > 0) {
        --seconds_;
    }
    return seconds_ > 0;
}

std::wstring RegistrationCountdown::ButtonText() const
{
    return seconds_ > 0 ? std::to_wstring(seconds_) + L"秒后重新获取" : std::wstring(kSendCodeText);
}

}  // namespace Dialogs
