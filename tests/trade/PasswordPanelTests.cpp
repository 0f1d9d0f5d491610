// The password change and reset panels created as children of a test
// window, against the stand-in web service: each password type reaches its
// own operation and key whatever order its list shows the entries in, the
// checks, the reply and the code button's countdown.
#include <windows.h>

#include <string>
#include <vector>

#include "PanelTestHost.h"
#include "trade/panels/AccountPanelControls.h"
#include "trade/panels/CTradeModifyPwdPanel.h"
#include "trade/panels/CTradeResetPwdPanel.h"

namespace Views::Trade::Testing {
namespace {

constexpr const char* kModifyPwd = "/api/common/v1/account/modifyPwd.html";
constexpr const char* kModifyPayPwd = "/api/common/v1/account/modifyPayPwd.html";
constexpr const char* kSendCode = "/api/common/v1/account/sendLoginModifyPwdSmsCode.html";
constexpr const char* kSmsModifyPwd = "/api/common/v1/account/sms/loginModifyPwd.html";
constexpr const char* kSmsModifyPayPwd = "/api/common/v1/account/sms/loginModifyPayPwd.html";

// One row ties a list entry to everything that must follow from choosing it: the operation, the
// form key and the send flag. The tests loop over the rows, so a panel that mixes the two
// passwords up fails on a path, a key or a flag.
struct PasswordType {
    const wchar_t* entry;
    const char* changePath;
    const char* resetPath;
    // The form member that must carry the new password; otherKey is the other row's member and
    // must be absent from the same form.
    const char* newKey;
    const char* otherKey;
    const wchar_t* oldPassword;  // the demo account's
    // What the form asking for a text message code must hold in "sendFlag" when this entry is
    // selected.
    const char* sendFlag;
    const char* newPassword;  // one the stand-in takes (blanks count as filled)
};

// The order matters to the countdown test, which takes kTypes[1] for the payment password. The
// login row's new password has leading and inner blanks, so trimming anywhere on the way would
// change the encoded value.
const PasswordType kTypes[] = {
    {L"登录密码", kModifyPwd, kSmsModifyPwd, "newPwd", "newPayPwd", L"123456", "1", "  Ab 9"},
    {L"支付密码", kModifyPayPwd, kSmsModifyPayPwd, "newPayPwd", "newPwd", L"112233", "2", "654321"},
};

// Selects by text, so the tests do not depend on the position of an entry. CB_SETCURSEL sends the
// parent no CBN_SELCHANGE, so the panel has to read the selection when a button is clicked.
void SelectEntry(HWND panel, const wchar_t* entry)
{
    HWND list = ::GetDlgItem(panel, IDC_PASSWORD_TYPE);
    // A start index of -1 searches the whole list from its top, and the exact form of the message
    // does not accept a mere prefix.
    const LRESULT index = ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entry));
    // A missing entry yields CB_ERR, which is -1; passing that on to CB_SETCURSEL would clear the
    // selection instead of choosing a type.
    ASSERT_GE(index, 0);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Computes the expected value independently of the client's own encoder. "654321" gives "NjU0MzIx"
// plus the line end, "a" gives "YQ==" plus the line end, and an empty text gives the line end
// alone.
std::string Base64Line(const std::string& text)
{
    // What the client sends for a short password: base64 with a line end.
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // Each round packs up to three bytes into 24 bits and writes four characters of six bits each.
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const std::size_t left = text.size() - i;
        // The cast keeps a byte of 0x80 or more from being sign-extended into the bits above its
        // place.
        unsigned value = static_cast<unsigned char>(text[i]) << 16;
        if (left > 1) value |= static_cast<unsigned char>(text[i + 1]) << 8;
        if (left > 2) value |= static_cast<unsigned char>(text[i + 2]);
        encoded += alphabet[(value >> 18) & 63];
        encoded += alphabet[(value >> 12) & 63];
        // With one byte left the third and fourth characters are padding, with two bytes left just
        // the fourth.
        encoded += left > 1 ? alphabet[(value >> 6) & 63] : '=';
        encoded += left > 2 ? alphabet[value & 63] : '=';
    }
    return encoded + "\n";
}

// What a panel's own checks refuse: the fields as typed, the box that
// answers and the field that takes the focus.
struct Refusal {
    const wchar_t* first;  // the old password, or the code of the text message
    const wchar_t* fresh;
    const wchar_t* confirmation;
    // Compared with the whole text of the box, so a changed wording in the panel needs the same
    // change here.
    const wchar_t* message;
    // The control id of the field the user has to correct, not its window handle.
    int focus;
};

// Both panels share the ids of the new password, the confirmation and the OK button, so one helper
// checks both; the first field differs and is passed in.
class PasswordPanels : public PanelTestHost {
protected:
    // Types each refusal's fields (the first one into firstField) and sends
    // them: one box with its message, the focus in its field, the fields
    // kept, and no request to the path.
    void ExpectRefusals(HWND panel, int firstField, const std::string& path, const std::vector<Refusal>& refusals)
    {
        for (const Refusal& refusal : refusals) {
            // Without this the boxes of earlier rows would add up and the count of one would fail
            // from the second row on.
            boxes.clear();
            ::SetDlgItemTextW(panel, firstField, refusal.first);
            ::SetDlgItemTextW(panel, IDC_PASSWORD_NEW, refusal.fresh);
            ::SetDlgItemTextW(panel, IDC_PASSWORD_CONFIRM, refusal.confirmation);
            Click(panel, IDOK);
            // Nothing is pumped after the click, so the box must come from the panel's own check
            // and not from a reply. The assertion also guards boxes[0]; it leaves just this
            // helper, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, refusal.message);
            // GetFocus reports the focus of the calling thread, which is also the thread that
            // created the panel.
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), refusal.focus) << boxes[0].text;
            EXPECT_EQ(Text(panel, firstField), refusal.first);  // a refusal keeps the fields
        }
        PumpFor(std::chrono::milliseconds(100));
        EXPECT_TRUE(FormsTo(path).empty());
    }
};

TEST_F(PasswordPanels, TheTypeListKeepsItsMeaningWhereverItsEntriesStand)
{
    // A list that sorts (whether 支 comes before 登 depends on the
    // collation), one that does not, and one whose entries moved down.
    HWND sorted = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 100, 100,
                                    parent, nullptr, nullptr, nullptr);
    HWND plain = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent, nullptr,
                                   nullptr, nullptr);
    HWND moved = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent, nullptr,
                                   nullptr, nullptr);
    // Filled first, then given a foreign entry at index 0, which pushes both passwords down by
    // one. Code that took the index for the kind would fail on this list.
    FillPasswordTypes(moved);
    ::SendMessageW(moved, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"其他"));
    FillPasswordTypes(sorted);
    FillPasswordTypes(plain);
    for (HWND list : {sorted, plain, moved}) {
        // The moved list is left out because it was changed after filling; the other two must have
        // the login password selected straight away, sorted or not.
        if (list != moved) {
            EXPECT_EQ(SelectedPasswordKind(list), PasswordKind::kLogin);
        }
        for (const PasswordChoice& choice : kPasswordChoices) {
            const LRESULT index = ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(choice.text));
            ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            EXPECT_EQ(SelectedPasswordKind(list), choice.kind);
        }
        ::SendMessageW(list, CB_SETCURSEL, 0, 0);
        // Index 0 is the foreign entry in this list alone. In the others it is one of the
        // passwords, and which one the sorted list puts there is not fixed.
        if (list == moved) {
            EXPECT_EQ(SelectedPasswordKind(list), std::nullopt);  // an entry that means no password
        }
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // Setting the selection to -1 clears it, and no selection must read as no password rather
        // than as a default.
        EXPECT_EQ(SelectedPasswordKind(list), std::nullopt);
    }
    // CB_GETLBTEXT is told no buffer size, so the array must have room for the entry and its
    // terminating null.
    wchar_t first[32] = {};
    ::SendMessageW(plain, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, L"登录密码");  // the panels' lists do not sort
}

// One panel goes through both types in turn, so the second round also shows that the first reply
// left it usable.
TEST_F(PasswordPanels, EachTypeIsChangedThroughItsOwnOperation)
{
    CTradeModifyPwdPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    for (const PasswordType& type : kTypes) {
        SCOPED_TRACE(type.changePath);
        boxes.clear();
        SelectEntry(panel.m_hWnd, type.entry);
        ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_OLD, type.oldPassword);
        ::SetDlgItemTextA(panel.m_hWnd, IDC_PASSWORD_NEW, type.newPassword);
        ::SetDlgItemTextA(panel.m_hWnd, IDC_PASSWORD_CONFIRM, type.newPassword);
        Click(panel.m_hWnd, IDOK);
        // Checked before the pump runs, while the request is still out: the inputs must be locked
        // by the click itself, so that a second click cannot send the form again.
        EXPECT_FALSE(Enabled(panel.m_hWnd, IDOK));
        EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_PASSWORD_TYPE));
        // The types have different paths, so one request is expected in each round; a form sent to
        // the wrong operation makes this wait run out.
        ASSERT_TRUE(PumpUntilAnswered(type.changePath, 1));
        const Json::Value form = FormsTo(type.changePath).front();
        EXPECT_EQ(form[type.newKey].asString(), Base64Line(type.newPassword));  // blanks are sent as typed
        EXPECT_FALSE(form.isMember(type.otherKey));
        EXPECT_TRUE(form.isMember("pwd"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(L"修改成功"), std::wstring::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, L"");
        for (const int id : {IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM}) {
            EXPECT_EQ(Text(panel.m_hWnd, id), L"") << id;
        }
        EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));
    }
    // The waits above accept one request or more; the totals after both rounds rule out a
    // duplicate or a form sent to the other type's path.
    EXPECT_EQ(FormsTo(kModifyPwd).size(), 1u);
    EXPECT_EQ(FormsTo(kModifyPayPwd).size(), 1u);
}

// Two kinds of refusal behave differently: the panel's own checks keep what was typed, while a
// refusal from the service empties all three fields.
TEST_F(PasswordPanels, ChangeChecksAndARefusalStillEmptiesTheFields)
{
    CTradeModifyPwdPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    // The last row differs in the case of one letter alone, so the comparison with the
    // confirmation must be case-sensitive.
    ASSERT_NO_FATAL_FAILURE(ExpectRefusals(panel.m_hWnd, IDC_PASSWORD_OLD, kModifyPwd,
                                           {
                                               {L"", L"a", L"a", L"请输入旧密码", IDC_PASSWORD_OLD},
                                               {L"x", L"", L"a", L"请输入新密码", IDC_PASSWORD_NEW},
                                               {L"x", L"Secret1", L"secret1", L"请确认新密码", IDC_PASSWORD_CONFIRM},
                                           }));

    // The box of the last refused row is still recorded and would be counted with the one from the
    // service.
    boxes.clear();
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_OLD, L"wrong");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_NEW, L"abc");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_CONFIRM, L"abc");
    Click(panel.m_hWnd, IDOK);
    ASSERT_TRUE(PumpUntilAnswered(kModifyPwd, 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"原密码错误");
    for (const int id : {IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM}) {
        EXPECT_EQ(Text(panel.m_hWnd, id), L"") << id;
    }
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_PASSWORD_OLD));
}

TEST_F(PasswordPanels, EachTypeAsksItsCodeAndIsResetThroughItsOwnOperation)
{
    CTradeResetPwdPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_PASSWORD_PHONE)));
    // Both types ask for their code at the same path, so the expected total grows from 1 to 2 over
    // the rounds, and the newest form is the last one.
    std::size_t codes = 0;
    for (const PasswordType& type : kTypes) {
        SCOPED_TRACE(type.resetPath);
        boxes.clear();
        SelectEntry(panel.m_hWnd, type.entry);
        // The countdown started in the first round is still running when the second begins, and
        // the button would ignore the click. A fresh countdown and an enabled button stand for the
        // end of the wait.
        panel.countdown = SmsCodeCountdown();  // as after an ended countdown
        ::EnableWindow(::GetDlgItem(panel.m_hWnd, IDC_PASSWORD_SEND_CODE), TRUE);
        Click(panel.m_hWnd, IDC_PASSWORD_SEND_CODE);
        EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE));
        EXPECT_FALSE(Enabled(panel.m_hWnd, IDOK));
        ASSERT_TRUE(PumpUntilAnswered(kSendCode, ++codes));
        EXPECT_EQ(FormsTo(kSendCode).back()["sendFlag"].asString(), type.sendFlag);
        EXPECT_TRUE(boxes.empty());  // success says nothing
        // The reply frees the OK button, but the code button stays locked, now by the countdown
        // instead of the pending request.
        EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));
        EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE));

        ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_SMS_CODE, L"123456");
        ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_NEW, L"654321");
        ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_CONFIRM, L"654321");
        Click(panel.m_hWnd, IDOK);
        ASSERT_TRUE(PumpUntilAnswered(type.resetPath, 1));
        const Json::Value form = FormsTo(type.resetPath).front();
        EXPECT_EQ(form["smsCode"].asString(), "123456");
        EXPECT_EQ(form[type.newKey].asString(), Base64Line("654321"));
        EXPECT_FALSE(form.isMember(type.otherKey));
        EXPECT_FALSE(form.isMember("phone"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(L"修改成功"), std::wstring::npos) << boxes[0].text;
        for (const int id : {IDC_PASSWORD_SMS_CODE, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM}) {
            EXPECT_EQ(Text(panel.m_hWnd, id), L"") << id;
        }
        // The reset's reply unlocks the inputs, yet it must not cut the countdown short.
        EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE));  // still counting
        EXPECT_TRUE(panel.countdown.Counting());
    }
}

TEST_F(PasswordPanels, TheCodeButtonCountsDownAndARefusalOffersItAgainAtOnce)
{
    CTradeResetPwdPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PASSWORD_SEND_CODE), L"获取验证码");

    Rule(kSendCode, 40010, "发送太频繁", Json::Value(Json::objectValue));
    Click(panel.m_hWnd, IDC_PASSWORD_SEND_CODE);
    ASSERT_TRUE(PumpUntilAnswered(kSendCode, 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"发送太频繁");
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE));
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PASSWORD_SEND_CODE), L"获取验证码");

    Click(panel.m_hWnd, IDC_PASSWORD_SEND_CODE);
    ASSERT_TRUE(PumpUntilAnswered(kSendCode, 2));
    // Still the box of the earlier refusal; the successful request adds none.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE));
    Click(panel.m_hWnd, IDC_PASSWORD_SEND_CODE);  // ignored while counting
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(FormsTo(kSendCode).size(), 2u);

    // The panel's own timer makes the first tick, a second after the reply.
    const std::wstring counting = Text(panel.m_hWnd, IDC_PASSWORD_SEND_CODE);
    // The label was read well within the first second, so its first change is the first tick.
    ASSERT_TRUE(pump.PumpUntil([&] { return Text(panel.m_hWnd, IDC_PASSWORD_SEND_CODE) != counting; },
                               std::chrono::seconds(5)))
        << "no tick: the countdown's timer never fired";
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PASSWORD_SEND_CODE), L"119s");
    // Runs 118 ticks by hand, taking 119 down to 1. No messages are pumped meanwhile, so the
    // panel's timer cannot add a tick of its own.
    for (int tick = 2; tick < 120; ++tick) {
        panel.OnCountdownTick();
    }
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PASSWORD_SEND_CODE), L"1s");
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE));
    panel.OnCountdownTick();
    // The label after a finished countdown differs from the one the panel starts with and keeps
    // after a refusal.
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PASSWORD_SEND_CODE), L"发送验证码");
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE));
}

// The code button is one of the inputs a reset locks: a countdown that ends
// while the reset is out leaves it locked, and the reset's own reply frees
// it with the others.
TEST_F(PasswordPanels, ACountdownEndingWhileAResetIsOutLeavesTheCodeButtonLocked)
{
    CTradeResetPwdPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    const PasswordType& type = kTypes[1];
    SelectEntry(panel.m_hWnd, type.entry);
    Click(panel.m_hWnd, IDC_PASSWORD_SEND_CODE);
    ASSERT_TRUE(PumpUntilAnswered(kSendCode, 1));
    ASSERT_TRUE(panel.countdown.Counting());

    Json::Value hold;
    hold["path"] = type.resetPath;
    hold["action"] = "hold";
    hold["gate"] = "reset";
    hold["code"] = 0x9999;
    hold["message"] = "修改成功";
    hold["times"] = 1;
    hold["first"] = true;
    standin.Rule(hold);
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_SMS_CODE, L"123456");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_NEW, L"654321");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PASSWORD_CONFIRM, L"654321");
    Click(panel.m_hWnd, IDOK);
    // Waits for the form alone. PumpUntilAnswered would also want no pending request, which cannot
    // come true while the reply is held.
    ASSERT_TRUE(pump.PumpUntil([&] { return FormsTo(type.resetPath).size() == 1; }));
    // The bound ends the loop if the countdown never stops, and the assertion after it then
    // reports that.
    for (int tick = 0; tick < 1000 && panel.countdown.Counting(); ++tick) {
        panel.OnCountdownTick();
    }
    ASSERT_FALSE(panel.countdown.Counting());
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE)) << "freed while the reset is out";
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDOK));

    standin.Release("reset");
    // Release merely lets the reply go; the inputs are freed once the pumped thread has handled
    // it.
    ASSERT_TRUE(pump.PumpUntil([&] { return client.pendingRequests.empty(); }));
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_PASSWORD_SEND_CODE)) << "the reset's reply frees it";
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));
}

TEST_F(PasswordPanels, ResetChecks)
{
    CTradeResetPwdPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    // In the second row the new password and its confirmation are both empty and therefore equal,
    // so emptiness has to be checked apart from the comparison.
    ASSERT_NO_FATAL_FAILURE(ExpectRefusals(panel.m_hWnd, IDC_PASSWORD_SMS_CODE, kSmsModifyPwd,
                                           {
                                               {L"", L"a", L"a", L"请输入手机验证码", IDC_PASSWORD_SMS_CODE},
                                               {L"1", L"", L"", L"请输入新密码", IDC_PASSWORD_NEW},
                                               {L"1", L"abc", L"abd", L"请确认新密码", IDC_PASSWORD_CONFIRM},
                                           }));
}

}  // namespace
}  // namespace Views::Trade::Testing
