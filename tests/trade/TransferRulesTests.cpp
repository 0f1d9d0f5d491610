// The rules of the transfer and points panels without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trade/panels/TransferRules.h"

namespace Views::Trade {
namespace {

// The field filters again whenever its text is set, until nothing changes.
std::wstring Filtered(std::wstring text)
{
    // FilterAmountText returns true while it changes the text, so the loop ends at the first pass
    // that changes nothing: "1ab2" becomes "1b2", then "12", then stays. The limit of 20 keeps a
    // filter that always reports a change from hanging the test.
    for (int pass = 0; pass < 20 && FilterAmountText(text); ++pass) {
    }
    return text;
}

TEST(AmountFilter, KeepsDigitsAndAtMostTwoDecimals)
{
    // A minus sign is dropped, so a typed amount cannot be negative, and full-width digits do not
    // count as digits. In "0.5x9" the x goes and the 9 stays, so a letter does not use up one of
    // the two decimals. A point needs no digit before it.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"12.345", L"12.34"}, {L"1a2", L"12"},    {L"1ab2", L"12"},     {L"1.2.3", L"1.2.3"},
        {L"100.00", L"100.00"}, {L"abc", L""},     {L"-5", L"5"},       
        {L"0.5x9", L"0.59"},   {L"１２", L""},     {L".555", L".55"},
    };
    for (const auto& [typed, kept] : cases) {
        EXPECT_EQ(Filtered(typed), kept) << std::string(typed.begin(), typed.end());
    }
}

TEST(AmountFilter, OnePassSkipsTheCharacterMovingIntoTheGap)
{
    // Removing the a at index 1 moves the b there, while the scan goes on to index 2 and sees the
    // 2. The b therefore survives this pass and needs another one.
    std::wstring text = L"1ab2";
    EXPECT_TRUE(FilterAmountText(text));
    EXPECT_EQ(text, L"1b2");
    std::wstring clean = L"12.34";
    EXPECT_FALSE(FilterAmountText(clean));
}

TEST(TransferChecks, RefuseInOrder)
{
    struct Case {
        const wchar_t* amountText;
        const wchar_t* password;
        FormField field;
        const wchar_t* message;
        // Separates text that cannot be read as a number from a number out of range; the message
        // is the same for both.
        bool notANumber;
    };
    // The upper limit of 10000000000 is itself allowed and one hundredth more is not. At the lower
    // end 0.01 passes, while 0.00001 is refused although it is above zero. The last case has both
    // fields wrong and must name the amount, which is checked first.
    const std::vector<Case> cases = {
        {L"100.00", L"112233", FormField::kNone, nullptr, false},
        {L"0.01", L"112233", FormField::kNone, nullptr, false},
        {L"10000000000", L"112233", FormField::kNone, nullptr, false},
        {L"10000000000.01", L"112233", FormField::kAmount, L"请输入有效金额", false},
        {L"0", L"112233", FormField::kAmount, L"请输入有效金额", false},
        {L"0.00", L"112233", FormField::kAmount, L"请输入有效金额", false},
        {L"0.00001", L"112233", FormField::kAmount, L"请输入有效金额", false},
        {L"1.2.3", L"112233", FormField::kAmount, L"请输入有效金额", true},
        {L".", L"112233", FormField::kAmount, L"请输入有效金额", true},
        {L"", L"112233", FormField::kAmount, L"请输入有效金额", true},
        {L"50", L"", FormField::kPassword, L"请输入支付密码", false},
        {L"abc", L"", FormField::kAmount, L"请输入有效金额", true},
    };
    for (const Case& c : cases) {
        // A value that no case contains, so an untouched amount can be told from a written one.
        double amount = 77.0;
        const FormRefusal refusal = CheckTransfer(c.amountText, c.password, amount);
        EXPECT_EQ(refusal.field, c.field) << c.amountText;
        // A null message means the form was accepted. Otherwise the characters are compared, not
        // the pointers.
        if (c.message == nullptr) {
            EXPECT_EQ(refusal.message, nullptr) << c.amountText;
        } else {
            EXPECT_STREQ(refusal.message, c.message) << c.amountText;
        }
        EXPECT_EQ(refusal.notANumber, c.notANumber) << c.amountText;
        if (c.notANumber) {
            EXPECT_EQ(amount, 77.0) << "a text that is no number leaves the amount";
        }
    }
}

TEST(PointsChecks, RefuseInOrderAndKeepWhatWasTyped)
{
    struct Case {
        const wchar_t* points;
        const wchar_t* available;
        const wchar_t* password;
        FormField field;
        const wchar_t* message;
    };
    // The available points come in as text too, and spending exactly that many is allowed. The
    // 200000 cases need double precision: a float there moves in steps of 1/64, so 200000.01 and
    // 200000.02 would both become 200000.015625 and the excess would pass.
    const std::vector<Case> cases = {
        {L"12.5", L"100.00", L"112233", FormField::kNone, nullptr},
        {L"100", L"100.00", L"112233", FormField::kNone, nullptr},  // all of them
        {L"100.01", L"100.00", L"112233", FormField::kAmount, L"请填写有效积分数量"},
        {L"101", L"100.00", L"112233", FormField::kAmount, L"请填写有效积分数量"},
        {L"0", L"100.00", L"112233", FormField::kAmount, L"请填写有效积分数量"},
        {L"0.00", L"100.00", L"112233", FormField::kAmount, L"请填写有效积分数量"},
        {L"abc", L"100.00", L"112233", FormField::kAmount, L"请填写有效积分数量"},
        {L"12.5", L"100.00", L"", FormField::kPassword, L"请填写支付密码"},
        {L"1234567.89", L"1234567.89", L"112233", FormField::kNone, nullptr},
        {L"200000.01", L"200000.01", L"112233", FormField::kNone, nullptr},
        {L"200000.02", L"200000.01", L"112233", FormField::kAmount, L"请填写有效积分数量"},
    };
    for (const Case& c : cases) {
        double points = 0.0;
        const FormRefusal refusal = CheckPointsTransfer(c.points, c.available, c.password, points);
        EXPECT_EQ(refusal.field, c.field) << c.points;
        if (c.message == nullptr) {
            EXPECT_EQ(refusal.message, nullptr) << c.points;
        } else {
            EXPECT_STREQ(refusal.message, c.message) << c.points;
        }
    }
}

TEST(PointsChecks, TheQuestionShowsWhatWasTyped)
{
    // As a float, 1234567.89 would turn into 1234567.875 and be shown as 1234567.88, so these
    // amounts reveal any loss of precision between the check and the question.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"12.5", L"12.50"}, {L"1234567.89", L"1234567.89"}, {L"200000.01", L"200000.01"}};
    for (const auto& [typed, shown] : cases) {
        double points = 0.0;
        // The available amount is far above the typed ones, so the check accepts and fills in
        // points, which the question then needs.
        ASSERT_EQ(CheckPointsTransfer(typed, L"9999999.99", L"112233", points).message, nullptr);
        EXPECT_EQ(PointsQuestion(points), L"您确定要将" + shown + L"积分转入商城吗？");
    }
}

TEST(PointsRequestLimit, FirstAlwaysThenEveryFiveSeconds)
{
    // Times are in milliseconds. Creating the limit does not count as a request, so a call at the
    // very same time is allowed. Refused calls do not restart the wait: 1'004'999 is refused, yet
    // 1'005'000 passes, 5000 after the last allowed call. The next wait runs from there, so
    // 1'009'999 is one millisecond early.
    PointsRequestLimit limit(1'000'000);
    EXPECT_TRUE(limit.Allow(1'000'000));   // at creation
    EXPECT_FALSE(limit.Allow(1'000'010));  // the showing right after creation
    EXPECT_FALSE(limit.Allow(1'004'999));
    EXPECT_TRUE(limit.Allow(1'005'000));
    EXPECT_FALSE(limit.Allow(1'009'999));
    EXPECT_TRUE(limit.Allow(1'010'000));
}

}  // namespace
}  // namespace Views::Trade
