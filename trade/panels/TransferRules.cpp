/*
 * Judges typed text before a transfer is sent. Both checks read numbers through one length-limited
 * reader and test the amount before the password, so the first refusal decides which field gets
 * the focus.
 */
#include "trade/panels/TransferRules.h"

#include <cstdio>

#include "windowlayer/DataExchangeParsing.h"

namespace Views::Trade {

namespace {

constexpr double kLeastAmount = 0.00001;
constexpr double kMostAmount = 1e10;

bool ReadNumber(const std::wstring& text, double& value)
{
    if (text.size() > static_cast<std::size_t>(WTL::kDataExchangeNumberLength)) {
        return false;
    }
    return WTL::ParseDataExchangeDouble(text.c_str(), value);
}

}  // namespace

bool FilterAmountText(std::wstring& text)
{
    bool changed = false;
    std::ptrdiff_t lastDot = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if ((c < L'0' || c > L'9') && c != L'.') {
            text.erase(i, 1);
            changed = true;
        } else if (c == L'.') {
            lastDot = static_cast<std::ptrdiff_t>(i);
        }
        // In "1.234" the dot is at 1, so the digit at 4 goes and "1.23" stays. The size test is
        // needed because the erase above may have removed the last character.
        if (i < text.size() && lastDot >= 0 && static_cast<std::ptrdiff_t>(i) > lastDot + 2) {
            text.erase(i, 1);
            changed = true;
        }
    }
    return changed;
}

FormRefusal CheckTransfer(const std::wstring& amountText, const std::wstring& password, double& amount)
{
    constexpr const wchar_t* kBadAmount = L"请输入有效金额";
    double read = 0.0;
    if (!ReadNumber(amountText, read)) {
        return {FormField::kAmount, kBadAmount, true};
    }
    // Stored before the range check, so a number refused as too small or too large still reaches
    // the caller.
    amount = read;
    if (amountText.empty() || amount <= kLeastAmount || amount > kMostAmount) {
        return {FormField::kAmount, kBadAmount};
    }
    if (password.empty()) {
        return {FormField::kPassword, L"请输入支付密码"};
    }
    return {};
}

FormRefusal CheckPointsTransfer(const std::wstring& pointsText, const std::wstring& availableText,
                                const std::wstring& password, double& points)
{
    constexpr const wchar_t* kBadPoints = L"请填写有效积分数量";
    double read = 0.0;
    if (!ReadNumber(pointsText, read)) {
        return {FormField::kAmount, kBadPoints, true};
    }
    points = read;
    double available = 0.0;
    if (!ReadNumber(availableText, available)) {
        // Unreadable available points count as zero, so every amount that passes the lower bound
        // is refused.
        available = 0.0;
    }
    // Exactly kLeastAmount passes here, whereas CheckTransfer refuses it.
    if (points < kLeastAmount || points > available) {
        return {FormField::kAmount, kBadPoints};
    }
    if (password.empty()) {
        return {FormField::kPassword, L"请填写支付密码"};
    }
    return {};
}

std::wstring PointsQuestion(double points)
{
    char number[64] = {};
    std::snprintf(number, sizeof number, "%.02f", points);
    return L"您确定要将" + std::wstring(number, number + std::char_traits<char>::length(number)) + L"积分转入商城吗？";
}

bool PointsRequestLimit::Allow(int64_t now)
{
    // The allowance lets a first call at the construction time through: 0 + 5000 gives 5 whole
    // seconds. After a grant at 1000, a call at 5999 has 4999, or 4 seconds, and is refused; 6000
    // passes. Refusals leave last_ alone, so repeated asking does not lengthen the wait.
    const int64_t elapsed = now - last_ + allowance_;
    if (elapsed / 1000 < kInterval / 1000) {
        return false;
    }
    allowance_ = 0;
    last_ = now;
    return true;
}

}  // namespace Views::Trade
