// The rules of the account panels as plain functions: which password a
// choice means, the checks before a password is changed or reset, the
// verification-code button's countdown, the rows of the friend list and of
// the account data, and the checks before a new bank card is sent.
#pragma once

#include <array>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "networking/AccountInfo.h"
#include "networking/InviteeInfoItem.h"

namespace Views::Trade {

// The two passwords an investor can change or reset. The value is what the
// code request sends as "sendFlag"; the type list keeps it as each entry's
// data, so the choice never depends on the entries' order.
enum class PasswordKind { kLogin = 1, kPayment = 2 };

struct PasswordChoice {
    const wchar_t* text;
    PasswordKind kind;
};

// The entries of the type list, in the order they are shown.
inline constexpr std::array<PasswordChoice, 2> kPasswordChoices{{
    {L"登录密码", PasswordKind::kLogin},
    {L"支付密码", PasswordKind::kPayment},
}};

int SendFlagOf(PasswordKind kind);

enum class PasswordField { kNone, kOldPassword, kSmsCode, kNewPassword, kConfirmation };

struct PasswordRefusal {
    PasswordField field = PasswordField::kNone;
    const wchar_t* message = nullptr;  // null: accepted
};

// Change with the old password: all three given (blanks count), the
// confirmation equal to the new password (exactly, letter case counts).
PasswordRefusal CheckPasswordChange(const std::wstring& oldPassword, const std::wstring& newPassword,
                                    const std::wstring& confirmation);
// Reset with an SMS code: the same with the code in place of the old
// password.
PasswordRefusal CheckPasswordReset(const std::wstring& smsCode, const std::wstring& newPassword,
                                   const std::wstring& confirmation);

// The code button of the reset panel: idle, requesting (a code request is
// out) and counting down the 120 s before another code may be asked for.
class SmsCodeCountdown {
public:
    static constexpr int kSeconds = 120;

    // A request goes out unless the countdown is running; false: ignore the
    // press.
    bool Request();
    // The request's answer; true when the countdown's timer is to start.
    bool Answered(bool succeeded);
    // One timer tick; true when the countdown has ended (the timer is to
    // stop).
    bool Tick();

    bool ButtonEnabled() const { return secondsLeft_ <= 0; }
    bool Counting() const { return counting_; }
    int SecondsLeft() const { return secondsLeft_; }
    // The button's text: "获取验证码" until a countdown has ended,
    // "发送验证码" after it, "%ds" while counting (the first second keeps
    // the text it had).
    const std::wstring& ButtonText() const { return text_; }

private:
    int secondsLeft_ = 0;
    bool counting_ = false;
    std::wstring text_ = L"获取验证码";
};

// "%.02f" above 0.00001, else "-".
std::wstring CommissionText(double amount);

using FriendRow = std::array<std::wstring, 5>;  // 手机号, 姓名, 类型, 产生佣金, 注册时间

// Each direct referral ("直推") followed by its own referrals ("间推"), in
// the reply's order.
std::vector<FriendRow> FriendRows(const std::list<Networking::InviteeInfoItem>& friends);

using AccountRow = std::array<std::wstring, 9>;
using BankCodesByName = std::map<std::wstring, std::wstring>;

// Name to code from the bank list; a name that comes twice keeps its first
// code.
BankCodesByName BankCodesFrom(const std::vector<std::pair<std::wstring, std::wstring>>& namesAndCodes);
// The first name (in name order) whose code is exactly `code`; "" when none.
std::wstring BankNameOf(const BankCodesByName& banks, const std::wstring& code);

// 真实姓名, 身份证号, 开户行, 银行卡号, 支行名称, 所在地区, 详细地址, 邮编, 状态.
AccountRow AccountRowOf(const Networking::AccountInfo& account, const BankCodesByName& banks);

enum class BankCardField { kNone, kBank, kBranch, kCardNumber, kPhoto };

struct BankCardRefusal {
    BankCardField field = BankCardField::kNone;
    const wchar_t* message = nullptr;  // null: accepted
};

BankCardRefusal CheckBankCard(bool bankChosen, const std::wstring& branch, const std::wstring& cardNumber,
                              const std::wstring& photoPath);

}  // namespace Views::Trade
