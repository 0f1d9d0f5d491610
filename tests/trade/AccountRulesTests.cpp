// The account panels' rules: the password checks, the password choices,
// the code button's countdown, the friend list's rows, the account row and
// the bank-card checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trade/panels/AccountPanelRules.h"

namespace Views::Trade {
namespace {

// Tests the account panels' rules as plain functions and one small state object, with no window
// and no network. Several tests are tables whose rows pair inputs with the expected outcome, a
// null message standing for accepted input. SmsCodeCountdown is the part with state: Request, then
// Answered, then repeated Tick calls, and its test goes through a full countdown and then a
// refused request. The row tests build network records and compare complete rows, so a change in
// column order fails them as well.
TEST(PasswordChecks, EachFieldInTurnAndAnExactConfirmation)
{
    struct Case {
        const wchar_t* first;  // the old password or the SMS code
        const wchar_t* fresh;
        const wchar_t* confirmation;
        // kNone in a row that has a message stands for the first field, which differs between the
        // two checks: the old password for a change, the SMS code for a reset.
        PasswordField field;
        const wchar_t* changeMessage;
        const wchar_t* resetMessage;
    };
    // The fourth and fifth rows show that the confirmation must match exactly: another letter case
    // or one trailing space is refused. The sixth shows that blanks count as input, since fields
    // of spaces only are accepted.
    const Case cases[] = {
        {L"", L"", L"", PasswordField::kNone, L"请输入旧密码", L"请输入手机验证码"},
        {L"old", L"", L"abc", PasswordField::kNewPassword, L"请输入新密码", L"请输入新密码"},
        {L"old", L"abc", L"", PasswordField::kConfirmation, L"请确认新密码", L"请确认新密码"},
        {L"old", L"Abc123", L"abc123", PasswordField::kConfirmation, L"请确认新密码", L"请确认新密码"},
        {L"old", L"abc", L"abc ", PasswordField::kConfirmation, L"请确认新密码", L"请确认新密码"},
        {L"   ", L"  ", L"  ", PasswordField::kNone, nullptr, nullptr},
        {L"old", L"Abc123", L"Abc123", PasswordField::kNone, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const PasswordRefusal change = CheckPasswordChange(c.first, c.fresh, c.confirmation);
        const PasswordRefusal reset = CheckPasswordReset(c.first, c.fresh, c.confirmation);
        if (c.changeMessage == nullptr) {
            EXPECT_EQ(change.message, nullptr);
            EXPECT_EQ(reset.message, nullptr);
            // Accepted rows stop here, because building a std::wstring from a null message further
            // down would be undefined behaviour.
            continue;
        }
        ASSERT_NE(change.message, nullptr);
        ASSERT_NE(reset.message, nullptr);
        EXPECT_EQ(std::wstring(change.message), c.changeMessage);
        EXPECT_EQ(std::wstring(reset.message), c.resetMessage);
        if (c.field != PasswordField::kNone) {
            EXPECT_EQ(change.field, c.field);
            EXPECT_EQ(reset.field, c.field);
        } else {
            EXPECT_EQ(change.field, PasswordField::kOldPassword);
            EXPECT_EQ(reset.field, PasswordField::kSmsCode);
        }
    }
}

TEST(PasswordChoices, LoginFirstAndEachCarriesItsSendFlag)
{
    // An ASSERT, because the lines below index both entries and must not run on a shorter list.
    ASSERT_EQ(kPasswordChoices.size(), 2u);
    EXPECT_EQ(std::wstring(kPasswordChoices[0].text), L"登录密码");
    EXPECT_EQ(SendFlagOf(kPasswordChoices[0].kind), 1);
    EXPECT_EQ(std::wstring(kPasswordChoices[1].text), L"支付密码");
    EXPECT_EQ(SendFlagOf(kPasswordChoices[1].kind), 2);
}

TEST(SmsCodeCountdown, RequestingCountingAndIdleAgain)
{
    SmsCodeCountdown countdown;
    EXPECT_TRUE(countdown.ButtonEnabled());
    EXPECT_EQ(countdown.ButtonText(), L"获取验证码");

    ASSERT_TRUE(countdown.Request());
    EXPECT_FALSE(countdown.ButtonEnabled());
    EXPECT_FALSE(countdown.Request());  // a second press while requesting
    // A tick before the answer is ignored and takes nothing off the count, which is still 120 on
    // the next line.
    EXPECT_FALSE(countdown.Tick());     // no timer runs yet
    EXPECT_EQ(countdown.SecondsLeft(), 120);
    EXPECT_EQ(countdown.ButtonText(), L"获取验证码");

    ASSERT_TRUE(countdown.Answered(true));
    EXPECT_TRUE(countdown.Counting());
    EXPECT_EQ(countdown.ButtonText(), L"获取验证码");  // the first second keeps the text
    struct Step {
        // Since done carries over from step to step, the four steps make 1, 1, 117 and 1 new
        // ticks.
        int ticks;  // in all so far
        const wchar_t* text;
        bool enabled;
    };
    // The text shows 120 minus the ticks, so 119 ticks leave 1s. The 120th ends the count and
    // enables the button, now with 发送验证码 in place of the 获取验证码 it began with.
    const Step steps[] = {{1, L"119s", false}, {2, L"118s", false}, {119, L"1s", false}, {120, L"发送验证码", true}};
    int done = 0;
    for (const Step& step : steps) {
        bool ended = false;
        for (; done < step.ticks; ++done) {
            // A press during the count has to be refused and must not restart it; if it did, the
            // seconds expected below would be wrong.
            EXPECT_FALSE(countdown.Request());
            // Only the last tick's result is kept: Tick reports true on the tick that ends the
            // count, which is why ended is compared with step.enabled.
            ended = countdown.Tick();
        }
        EXPECT_EQ(countdown.ButtonText(), step.text) << step.ticks;
        EXPECT_EQ(countdown.ButtonEnabled(), step.enabled) << step.ticks;
        EXPECT_EQ(ended, step.enabled) << step.ticks;
    }
    EXPECT_FALSE(countdown.Counting());
    // Once the count has ended a late tick reports nothing again, so the end is signalled a single
    // time.
    EXPECT_FALSE(countdown.Tick());
    EXPECT_EQ(countdown.ButtonText(), L"发送验证码");

    // A refused request offers the button again at once, text unchanged.
    ASSERT_TRUE(countdown.Request());
    EXPECT_FALSE(countdown.Answered(false));
    EXPECT_TRUE(countdown.ButtonEnabled());
    EXPECT_FALSE(countdown.Counting());
    EXPECT_EQ(countdown.ButtonText(), L"发送验证码");
    EXPECT_TRUE(countdown.Request());
}

TEST(FriendRows, DirectReferralsEachFollowedByTheirOwn)
{
    Networking::InviteeInfoItem first;
    first.mobile = L"13800000001";
    first.realName = L"张三";
    first.registerTime = L"2026.03.01";
    first.moneyCount = 0.0;
    // The nested entries become 间推 rows directly below their referrer and before the next direct
    // one. The 0.00001 here is too small to show and gives a dash.
    first.twoLevellist = {{L"13800000011", L"李四", L"2026.04.02", 12.5}, {L"13800000012", L"王五", L"", 0.00001}};
    Networking::InviteeInfoItem second;
    second.mobile = L"13800000002";
    second.realName = L"赵六";
    // The amount is rounded to two decimals, giving 1234.57; registerTime is left unset, and its
    // cell comes out empty.
    second.moneyCount = 1234.567;

    const std::vector<FriendRow> rows = FriendRows({first, second});
    const std::vector<FriendRow> expected = {
        {L"13800000001", L"张三", L"直推", L"-", L"2026.03.01"},
        {L"13800000011", L"李四", L"间推", L"12.50", L"2026.04.02"},
        {L"13800000012", L"王五", L"间推", L"-", L""},
        {L"13800000002", L"赵六", L"直推", L"1234.57", L""},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(FriendRows({}).empty());
}

TEST(FriendRows, CommissionText)
{
    // The dash covers negative amounts and those up to 0.00001; 0.000011 is just above that limit
    // and shows as 0.00. Large amounts are written out without an exponent or separators.
    const struct {
        double amount;
        const wchar_t* text;
    } cases[] = {{0.0, L"-"},     {-3.0, L"-"},      {0.00001, L"-"},        {0.000011, L"0.00"},
                 {12.5, L"12.50"}, {0.004, L"0.00"}, {1e12, L"1000000000000.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CommissionText(c.amount), c.text) << c.amount;
    }
}

TEST(AccountRow, BankNameByCodeAndTheRegionJoined)
{
    // The pairs are name first and code second, and the first code of a repeated name stays.
    // BankMap takes them the other way round and keeps the later code, so the two are not
    // interchangeable.
    const BankCodesByName banks = BankCodesFrom({{L"工商银行", L"ICBC"},
                                                 {L"建设银行", L"CCB"},
                                                 {L"中国建设银行", L"CCB"},
                                                 {L"工商银行", L"OTHER"}});
    EXPECT_EQ(banks.at(L"工商银行"), L"ICBC");  // a repeated name keeps its first code
    // Two names for one code: the first in name order.
    EXPECT_EQ(BankNameOf(banks, L"CCB"), std::min(std::wstring(L"建设银行"), std::wstring(L"中国建设银行")));
    // The code is compared with its letter case, and one that is not found gives an empty name
    // instead of an error.
    EXPECT_EQ(BankNameOf(banks, L"icbc"), L"");

    Networking::AccountInfo account;
    account.realName = L"张三";
    account.idNo = L"110101199001011234";
    account.bankCode = L"ICBC";
    account.bankNo = L"6222000011112222";
    account.branch = L"北京分行";
    account.province = L"北京市";
    account.city = L"市辖区";
    account.area = L"东城区";
    account.address = L"某街1号";
    account.zipCode = L"100000";
    account.statusStr = L"正常";
    const AccountRow expected = {L"张三",   L"110101199001011234", L"工商银行", L"6222000011112222", L"北京分行",
                                 L"北京市市辖区东城区", L"某街1号", L"100000", L"正常"};
    EXPECT_EQ(AccountRowOf(account, banks), expected);

    // An unknown code empties the bank cell alone, and an empty province is left out of the joined
    // region with no gap; the card number stays in its column.
    account.bankCode = L"NONE";
    account.province.clear();
    const AccountRow row = AccountRowOf(account, banks);
    EXPECT_EQ(row[2], L"");
    EXPECT_EQ(row[5], L"市辖区东城区");
    EXPECT_EQ(row[3], L"6222000011112222");
}

TEST(BankCardChecks, InTheirOrder)
{
    // Each row fills one field more than the row before, so the refusal moves on by one field
    // until the last row passes.
    const struct {
        bool bank;
        const wchar_t* branch;
        const wchar_t* card;
        const wchar_t* photo;
        BankCardField field;
        const wchar_t* message;
    } cases[] = {
        {false, L"", L"", L"", BankCardField::kBank, L"请选择开户银行！"},
        {true, L"", L"", L"", BankCardField::kBranch, L"请填写支行信息！"},
        {true, L"支行", L"", L"", BankCardField::kCardNumber, L"请填写银行卡号！"},
        {true, L"支行", L"6222", L"", BankCardField::kPhoto, L"请上传银行卡正面照片！"},
        {true, L"支行", L"6222", L"C:\\card.jpg", BankCardField::kNone, nullptr},
    };
    for (const auto& c : cases) {
        const BankCardRefusal refusal = CheckBankCard(c.bank, c.branch, c.card, c.photo);
        EXPECT_EQ(refusal.field, c.field);
        if (c.message == nullptr) {
            EXPECT_EQ(refusal.message, nullptr);
        } else {
            ASSERT_NE(refusal.message, nullptr);
            EXPECT_EQ(std::wstring(refusal.message), c.message);
        }
    }
}

}  // namespace
}  // namespace Views::Trade
