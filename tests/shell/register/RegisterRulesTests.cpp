// The registration form's rules and the SMS countdown.
#include <gtest/gtest.h>

#include <string>

#include "foundation/TextCut.h"
#include "shell/register/RegisterFormRules.h"

namespace Dialogs {
namespace {

// Checks the form's rules as plain functions, without a window: what each page refuses and with
// which message, how a typed or read-back text leads to a broker number, and how the resend
// countdown runs. The page checks return the text to show, and an empty text means the page
// passes. The broker tests share one map from display text to number and add long names to a copy
// of it. In this first table the opening row breaks several rules at once and must get the phone
// message, which fixes the order.
TEST(RegisterFormRules, PageOneChecksInOrder)
{
    const struct {
        const wchar_t* phone;
        const wchar_t* password;
        const wchar_t* again;
        const wchar_t* typed;
        int agreed;
        const wchar_t* message;
    } cases[] = {
        {L"", L"", L"", L"", 0, L"请填写手机号"},
        {L"13700137000", L"", L"abc123", L"1234", 1, L"请正确填写密码信息"},
        {L"13700137000", L"abc123", L"", L"1234", 1, L"请正确填写密码信息"},
        {L"13700137000", L"abc123", L"abc124", L"1234", 1, L"请正确填写密码信息"},
        {L"13700137000", L"abc123", L"abc123", L"", 1, L"请填写正确的验证码"},
        {L"13700137000", L"abc123", L"abc123", L"4321", 1, L"请填写正确的验证码"},  // right digits, wrong order
        {L"13700137000", L"abc123", L"abc123", L"1234", 0, L"请阅读并同意注册协议"},
        {L"13700137000", L"abc123", L"abc123", L"1234", 1, L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRegisterPage1(c.phone, c.password, c.again, c.typed, L"1234", c.agreed), c.message)
            << testing::PrintToString(std::wstring(c.message));
    }
}

// Keyed by the text the box shows; the value is the number that is sent.
const BrokerMap kBrokers = {
    {L"008 - 京华艺术品经纪有限公司", L"008"},
    {L"010 - 沪上文交经纪有限公司", L"010"},
    {L"ABC - Art Brokers", L"ABC"},
};

TEST(RegisterFormRules, PageTwoChecksTheSmsCodeThenTheBroker)
{
    // A selected row passes even with empty text; the text is looked at only when nothing is
    // selected.
    const struct {
        const wchar_t* sms;
        bool selected;
        const wchar_t* text;
        const wchar_t* message;
    } cases[] = {
        {L"", true, L"", L"请填写13700137000收到的短信验证码"},
        {L"123456", true, L"", L""},
        {L"123456", false, L"", L"请选择一个经纪商"},
        {L"123456", false, L"011", L"请填写正确的经纪商"},
        {L"123456", false, L"008 - 京华", L""},  // a prefix passes here...
        {L"123456", false, L"abc - art", L""},   // ...letter case aside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRegisterPage2(c.sms, L"13700137000", c.selected, c.text, kBrokers), c.message);
    }
    // ...but names no broker.
    EXPECT_FALSE(BrokerNumberOf(kBrokers, L"008 - 京华").has_value());
    // Blanks around the text are ignored, but the rest must be the whole display text.
    EXPECT_EQ(BrokerNumberOf(kBrokers, L"  010 - 沪上文交经纪有限公司 "), L"010");
}

// Only a whole number completes: "00" is refused although "008" begins with it. Letter case counts
// here, unlike in the prefix check of page 2.
TEST(RegisterFormRules, ATypedBrokerNumberCompletesToItsDisplayText)
{
    EXPECT_EQ(CompleteBrokerNumber(kBrokers, L" 008 "), L"008 - 京华艺术品经纪有限公司");
    EXPECT_EQ(CompleteBrokerNumber(kBrokers, L"ABC"), L"ABC - Art Brokers");
    EXPECT_FALSE(CompleteBrokerNumber(kBrokers, L"00").has_value());
    EXPECT_FALSE(CompleteBrokerNumber(kBrokers, L"abc").has_value());
    EXPECT_FALSE(CompleteBrokerNumber(kBrokers, L"   ").has_value());
}

// A broker's display text past what the box shows comes back from the box
// cut: it still names its broker (another long one names its own) and
// passes the check, and a text cut from another display does not.
TEST(RegisterFormRules, ALongDisplayTextReadBackCutNamesItsBroker)
{
    // 6 characters of number and dash plus 3000 make 3006, enough for ShownText to cut; the
    // ASSERT_LT below confirms it.
    const std::wstring longName = L"012 - " + std::wstring(3000, L'\u827A');
    BrokerMap brokers = kBrokers;
    brokers[longName] = L"012";
    const std::wstring otherName = L"013 - " + std::wstring(3000, L'\u827A');
    brokers[otherName] = L"013";
    const std::wstring shown = pando::Utility::ShownText(longName);
    ASSERT_LT(shown.size(), longName.size());
    EXPECT_EQ(BrokerNumberOf(brokers, shown), L"012");
    EXPECT_EQ(BrokerNumberOf(brokers, L" " + shown + L" "), L"012");
    EXPECT_EQ(BrokerNumberOf(brokers, longName), L"012");
    EXPECT_EQ(BrokerNumberOf(brokers, otherName), L"013");
    EXPECT_EQ(BrokerNumberOf(brokers, pando::Utility::ShownText(otherName)), L"013");
    EXPECT_EQ(CheckRegisterPage2(L"1234", L"13700137000", false, shown, brokers), L"");
    std::wstring other = shown;
    // Index 7 lies behind the six characters of "012 - ", so the number is still right and only
    // the name differs.
    other[7] = L'X';
    EXPECT_FALSE(BrokerNumberOf(brokers, other).has_value());
    // Changing just the last character shows that the cut text is compared over its full length.
    EXPECT_FALSE(BrokerNumberOf(brokers, shown.substr(0, shown.size() - 1) + L"Y").has_value());
}

// Tick takes one second off and returns whether any are left, so its caller can stop on false.
TEST(RegistrationCountdown, SixtySecondsDownToTheSendText)
{
    RegistrationCountdown countdown;
    EXPECT_EQ(countdown.ButtonText(), L"获取验证码");
    countdown.Start();
    EXPECT_TRUE(countdown.Tick());
    EXPECT_EQ(countdown.ButtonText(), L"59秒后重新获取");
    // 59 less 58 ticks leaves 1.
    for (int i = 0; i < 58; ++i) {
        EXPECT_TRUE(countdown.Tick());
    }
    EXPECT_EQ(countdown.ButtonText(), L"1秒后重新获取");
    EXPECT_FALSE(countdown.Tick());
    EXPECT_EQ(countdown.ButtonText(), L"获取验证码");
    // A tick at zero stays at zero and does not go negative.
    EXPECT_FALSE(countdown.Tick());
    EXPECT_EQ(countdown.Seconds(), 0);
    countdown.Start();  // a new request starts over
    EXPECT_EQ(countdown.Seconds(), 60);
}

}  // namespace
}  // namespace Dialogs
