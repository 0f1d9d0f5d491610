/*
 * Decides what the account panels accept and turns server data into display text and rows, without
 * touching a window. The input checks stop at the first problem and name the field and its
 * message; a default refusal, with a null message, means accepted. SmsCodeCountdown is the part
 * that keeps state: Request reserves the wait, Answered starts or cancels it, and Tick runs it
 * down.
 */
#include "trade/panels/AccountPanelRules.h"

#include <cstdio>

namespace Views::Trade {

namespace {

// Widens byte by byte, which holds only for ASCII such as the formatted numbers passed here.
std::wstring Widened(const char* ascii)
{
    std::wstring text;
    for (const char* c = ascii; *c != '\0'; ++c) {
        text.push_back(static_cast<wchar_t>(*c));
    }
    return text;
}

PasswordRefusal CheckNewPassword(const std::wstring& newPassword, const std::wstring& confirmation)
{
    if (newPassword.empty()) {
        return {PasswordField::kNewPassword, L"请输入新密码"};
    }
    if (confirmation.empty() || confirmation != newPassword) {
        return {PasswordField::kConfirmation, L"请确认新密码"};
    }
    return {};
}

}  // namespace

int SendFlagOf(PasswordKind kind)
{
    return static_cast<int>(kind);
}

PasswordRefusal CheckPasswordChange(const std::wstring& oldPassword, const std::wstring& newPassword,
                                    const std::wstring& confirmation)
{
    if (oldPassword.empty()) {
        return {PasswordField::kOldPassword, L"请输入旧密码"};
    }
    return CheckNewPassword(newPassword, confirmation);
}

PasswordRefusal CheckPasswordReset(const std::wstring& smsCode, const std::wstring& newPassword,
                                   const std::wstring& confirmation)
{
    if (smsCode.empty()) {
        return {PasswordField::kSmsCode, L"请输入手机验证码"};
    }
    return CheckNewPassword(newPassword, confirmation);
}

bool SmsCodeCountdown::Request()
{
    // The count is positive from the accepted press on, so a second press is refused while the
    // first request is still unanswered, not only during the countdown.
    if (secondsLeft_ > 0) {
        return false;
    }
    secondsLeft_ = kSeconds;
    return true;
}

bool SmsCodeCountdown::Answered(bool succeeded)
{
    if (!succeeded) {
        // A failed request clears the wait, so another code can be asked for at once.
        secondsLeft_ = 0;
        return false;
    }
    counting_ = true;
    return true;
}

bool SmsCodeCountdown::Tick()
{
    // Ticks before a successful answer or after the end change nothing; otherwise the count would
    // shrink early or go below zero.
    if (!counting_) {
        return false;
    }
    // From 120 the first tick shows "119s", the 119th shows "1s", and the 120th ends the countdown
    // and changes the text.
    --secondsLeft_;
    if (secondsLeft_ <= 0) {
        secondsLeft_ = 0;
        counting_ = false;
        text_ = L"发送验证码";
        return true;
    }
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%ds", secondsLeft_);
    text_ = Widened(seconds);
    return false;
}

std::wstring CommissionText(double amount)
{
    // The negated comparison sends NaN to "-" as well. 12.5 gives "12.50"; 0.004 is above the
    // limit and gives "0.00".
    if (!(amount > 0.00001)) {
        return L"-";
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.02f", amount);
    return Widened(number);
}

std::vector<FriendRow> FriendRows(const std::list<Networking::InviteeInfoItem>& friends)
{
    std::vector<FriendRow> rows;
    for (const Networking::InviteeInfoItem& direct : friends) {
        rows.push_back({direct.mobile, direct.realName, L"直推", CommissionText(direct.moneyCount),
                        direct.registerTime});
        for (const Networking::TwoLevelInviteeItem& indirect : direct.twoLevellist) {
            rows.push_back({indirect.mobile, indirect.realName, L"间推", CommissionText(indirect.moneyCount),
                            indirect.registerTime});
        }
    }
    return rows;
}

BankCodesByName BankCodesFrom(const std::vector<std::pair<std::wstring, std::wstring>>& namesAndCodes)
{
    BankCodesByName banks;
    for (const auto& [name, code] : namesAndCodes) {
        banks.emplace(name, code);
    }
    return banks;
}

std::wstring BankNameOf(const BankCodesByName& banks, const std::wstring& code)
{
    // The map is keyed by name, so finding a code means walking the entries.
    for (const auto& [name, bankCode] : banks) {
        if (bankCode == code) {
            return name;
        }
    }
    return {};
}

AccountRow AccountRowOf(const Networking::AccountInfo& account, const BankCodesByName& banks)
{
    // The cells are written to the grid by index, so this order must match the panel's columns.
    // Province, city and area are joined without a separator.
    return {account.realName,
            account.idNo,
            BankNameOf(banks, account.bankCode),
            account.bankNo,
            account.branch,
            account.province + account.city + account.area,
            account.address,
            account.zipCode,
            account.statusStr};
}

BankCardRefusal CheckBankCard(bool bankChosen, const std::wstring& branch, const std::wstring& cardNumber,
                              const std::wstring& photoPath)
{
    // The order of the checks decides which message appears when several inputs are missing: with
    // no bank and no photo, the bank is named.
    if (!bankChosen) {
        return {BankCardField::kBank, L"请选择开户银行！"};
    }
    if (branch.empty()) {
        return {BankCardField::kBranch, L"请填写支行信息！"};
    }
    if (cardNumber.empty()) {
        return {BankCardField::kCardNumber, L"请填写银行卡号！"};
    }
    if (photoPath.empty()) {
        return {BankCardField::kPhoto, L"请上传银行卡正面照片！"};
    }
    return {};
}

}  // namespace Views::Trade
