// The registration form's rules: the checks of page 1 and of page 2, the
// completion of a typed broker number, the broker number of a text, and the
// SMS countdown's button text. Messages are empty when nothing is wrong.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace Dialogs {

// Broker display text ("008 - 京华艺术品经纪有限公司") to broker number.
using BrokerMap = std::map<std::wstring, std::wstring>;

std::wstring CheckRegisterPage1(const std::wstring& phone, const std::wstring& password,
                                const std::wstring& confirmPassword, const std::wstring& captchaInput,
                                const std::wstring& captchaText, int agreed);

// Before the registration is sent: the SMS code, then the broker box (an
// item selected passes; otherwise its text must begin an item's text as the
// box shows it, letter case aside).
std::wstring CheckRegisterPage2(const std::wstring& smsCode, const std::wstring& phone, bool brokerSelected,
                                const std::wstring& brokerText, const BrokerMap& brokers);

std::wstring TrimmedText(const std::wstring& text);

// The display text of the first broker (key order) whose number is the
// typed text, trimmed.
std::optional<std::wstring> CompleteBrokerNumber(const BrokerMap& brokers, const std::wstring& typed);

// The broker number of the box's text, trimmed; none for a text that is not
// a whole display text as the box shows it (a long one cut).
std::optional<std::wstring> BrokerNumberOf(const BrokerMap& brokers, const std::wstring& text);

inline constexpr const wchar_t* kWrongBrokerMessage = L"经纪商有误，请重新选择";
inline constexpr const wchar_t* kSendCodeText = L"获取验证码";
inline constexpr int kSmsCountdownSeconds = 60;

// The SMS countdown: 60 seconds from a request; each tick takes one.
class RegistrationCountdown {
public:
    void Start() { seconds_ = kSmsCountdownSeconds; }
    // One second less; false once the countdown has reached 0.
    bool Tick();
    int Seconds() const { return seconds_; }
    // "%d秒后重新获取" while it runs, "获取验证码" at 0.
    std::wstring ButtonText() const;

private:
    int seconds_ = 0;
};

}  // namespace Dialogs
