// The bank transfer panels created as children of a test window, against
// the stand-in web service: the bank cards, the amount field, the checks,
// a deposit through the payment page, a withdrawal and today's transfers.
#include <windows.h>

#include <string>
#include <vector>

#include "PanelTestHost.h"
#include "trade/panels/CTradeRechargeDlg.h"

namespace Views::Trade::Testing {
namespace {

constexpr const char* kBankList = "/api/member/v1/recharge/bankList.html";
constexpr const char* kDeposit = "/api/common/v1/recharge/IPS/toRecharge.html";
constexpr const char* kWithdraw = "/api/member/v1/recharge/doCash.html";
constexpr const char* kFunds = "/api/common/v1/account/cash.html";
constexpr const char* kDepositsToday = "/api/common/v1/fund/rechargeTodayList.html";

// One entry of the today's list reply. Only the number, type and amount vary, because the list
// test tells its rows apart by these; the type decides whether the panel under test shows the
// entry.
Json::Value Flow(const std::string& number, int type, double amount)
{
    Json::Value flow;
    flow["addTime"] = "2026-12-12 09:30:00";
    flow["amount"] = amount;
    flow["orderNo"] = number;
    flow["status"] = 1;
    flow["statusStr"] = "成功";
    flow["type"] = type;
    return flow;
}

class TransferPanel : public PanelTestHost {
protected:
    // A template because CTradeRechargeDlg<0> and CTradeRechargeDlg<1> are separate types. It
    // returns void since the ASSERT_ macros need that.
    template <class Panel>
    void CreateReady(Panel& panel)
    {
        ASSERT_NE(panel.Create(parent), nullptr);
        ::ShowWindow(panel.m_hWnd, SW_SHOW);
        ASSERT_TRUE(PumpUntilAnswered(kBankList, 1));
    }

    template <class Panel>
    void Submit(Panel& panel, const wchar_t* amount, const wchar_t* password)
    {
        ::SetDlgItemTextW(panel.m_hWnd, IDC_RECHARGE_AMOUNT, amount);
        ::SetDlgItemTextW(panel.m_hWnd, IDC_RECHARGE_PASSWORD, password);
        // The panel's checks run inside this click: a refusal has already recorded its box when
        // Submit returns, while an accepted form still needs pumping to get its answer.
        Click(panel.m_hWnd, IDC_RECHARGE_SUBMIT);
    }

    static std::wstring ComboText(HWND combo, int index)
    {
        // CB_GETLBTEXT is given no buffer size, so an item must fit in 256 characters with its
        // terminator. The zeroed buffer makes a bad index come back as an empty string.
        wchar_t text[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    std::wstring Cell(CGridCtrl& grid, int row, int column)
    {
        // The variant owns its string and frees it at the end of the call, so the text is copied
        // into a std::wstring before returning.
        ATL::CComVariant value = grid.GetCellValue(row, column);
        // A null BSTR counts as an empty string, but std::wstring cannot be built from a null
        // pointer. A cell holding a number instead of text also gives an empty string, so
        // comparing with "500.00" also proves that the grid stores formatted text.
        return value.vt == VT_BSTR && value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
    }
};

TEST_F(TransferPanel, ANewPanelShowsItsDefaultsAndTheBankCards)
{
    Json::Value cards;
    cards["list"] = Json::Value(Json::arrayValue);
    // The first element names std::pair so that the loop can deduce the element type; the second,
    // in plain braces, is then converted to it.
    for (const auto& [number, bank] : {std::pair{"6222000011112222", "招商银行"}, {"6217000033334444", "工商银行"}}) {
        Json::Value card;
        card["bankCode"] = "X";
        card["bankName"] = bank;
        card["bankNo"] = number;
        cards["list"].append(card);
    }
    // Creating the panel sends the bank list request, so the answer has to be set up before
    // Create.
    Rule(kBankList, 0x9999, "", cards);
    CTradeRechargeDlg<0> panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_AMOUNT), L"100.00");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_PASSWORD), L"");
    // The starting text has no leading spaces. Once the funds have arrived the label begins with
    // two, as the withdrawal test expects.
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_CASHABLE), L"可提现：00000.00");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_SUBMIT), L"出金");
    // This has to be read before any pumping, since the answer to the bank list enables the
    // button.
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_RECHARGE_SUBMIT)) << "busy until the bank cards arrive";
    ASSERT_TRUE(PumpUntilAnswered(kBankList, 1));
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_RECHARGE_SUBMIT));
    ASSERT_EQ(::SendMessageW(panel.bankCombo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageW(panel.bankCombo, CB_GETCURSEL, 0, 0), 0);
    // The reply names the 6222 card first, yet the box lists the 6217 card first: the order shown
    // is not the order of the reply.
    EXPECT_EQ(ComboText(panel.bankCombo, 0), L"[6217000033334444]工商银行");
    EXPECT_EQ(ComboText(panel.bankCombo, 1), L"[6222000011112222]招商银行");
    // The cards are wider than the box: the list drops wide enough to read them.
    HDC dc = ::GetDC(panel.bankCombo);
    // A fresh device context carries the system font, which would measure a different width than
    // the box draws, so the box's own font is selected. The old font goes back in before the
    // context is released.
    HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(panel.bankCombo, WM_GETFONT, 0, 0)));
    SIZE card{};
    const std::wstring longest = ComboText(panel.bankCombo, 0);
    ::GetTextExtentPoint32W(dc, longest.c_str(), static_cast<int>(longest.size()), &card);
    ::SelectObject(dc, font);
    ::ReleaseDC(panel.bankCombo, dc);
    RECT box{};
    ::GetWindowRect(panel.bankCombo, &box);
    // Makes the next check meaningful: if the card fitted the box, the normal drop width could be
    // enough without any widening.
    EXPECT_GT(card.cx, box.right - box.left);
    // The scroll bar takes its width from the list, so the text needs that much on top of its own.
    EXPECT_GE(::SendMessageW(panel.bankCombo, CB_GETDROPPEDWIDTH, 0, 0),
              card.cx + ::GetSystemMetrics(SM_CXVSCROLL));

    // The deposit panel's bank list is not waited for, because its texts and title do not depend
    // on it.
    CTradeRechargeDlg<1> deposit;
    ASSERT_NE(deposit.Create(parent), nullptr);
    EXPECT_EQ(Text(deposit.m_hWnd, IDC_RECHARGE_SUBMIT), L"入金");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(deposit.m_hWnd, IDC_RECHARGE_CASHABLE)));
    ATL::CStringW title;
    COLORREF colour = 0;
    deposit.GetTitle(title, colour);
    EXPECT_EQ(title.GetStdString(), L"银行转交易中心");
    // A COLORREF is laid out as 0x00BBGGRR, so this is red 0xFF, green 0x34 and blue 0x56.
    EXPECT_EQ(colour, 0x5634FFu);
}

TEST_F(TransferPanel, TheAmountFieldKeepsDigitsAndTwoDecimals)
{
    CTradeRechargeDlg<1> panel;
    CreateReady(panel);
    // The second point in "1.2.3" is kept, as the filter does not judge whether the text is a
    // number; the check on submit refuses it. Of eleven digits typed, the last is dropped.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {{L"12.345", L"12.34"},
                                                                      {L"1a2", L"12"},
                                                                      {L"1ab2", L"12"},
                                                                      {L"1.2.3", L"1.2.3"},
                                                                      {L"12345678901", L"1234567890"}};
    for (const auto& [typed, kept] : cases) {
        HWND edit = ::GetDlgItem(panel.m_hWnd, IDC_RECHARGE_AMOUNT);
        ::SetWindowTextW(edit, L"");
        // Characters are sent one at a time so that the field reacts to each, as it does to
        // typing; setting the whole text would skip the intermediate states.
        for (const wchar_t c : typed) {
            ::SendMessageW(edit, WM_CHAR, c, 0);
        }
        EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_AMOUNT), kept);
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // Replacing an edit control's text puts the caret at the start, where the next character
        // would land in front. After "12.345" the field holds "12.34" and the caret must be at 5.
        EXPECT_EQ(end, kept.size());
    }
}

TEST_F(TransferPanel, ChecksRefuseBeforeAnythingIsSent)
{
    CTradeRechargeDlg<0> panel;
    CreateReady(panel);
    struct Case {
        const wchar_t* amount;
        const wchar_t* password;
        const wchar_t* message;
        int focus;
    };
    // The first amount is a number but not above zero; the next two are not numbers. They share
    // one message. Only the last case has a valid amount, so only there is the empty password
    // reached.
    const std::vector<Case> cases = {
        {L"0.00", L"112233", L"请输入有效金额", IDC_RECHARGE_AMOUNT},
        {L"1.2.3", L"112233", L"请输入有效金额", IDC_RECHARGE_AMOUNT},
        {L".", L"112233", L"请输入有效金额", IDC_RECHARGE_AMOUNT},
        {L"50.00", L"", L"请输入支付密码", IDC_RECHARGE_PASSWORD},
    };
    for (const Case& c : cases) {
        // The boxes pile up over the test, so they are emptied to let each case find just its own.
        boxes.clear();
        Submit(panel, c.amount, c.password);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, L"");
        EXPECT_EQ(boxes[0].owner, panel.m_hWnd);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(panel.m_hWnd, c.focus));
    }
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kWithdraw).empty());
}

TEST_F(TransferPanel, AnAcceptedDepositOpensTheSignedPageWithoutABox)
{
    CTradeRechargeDlg<1> panel;
    CreateReady(panel);
    Submit(panel, L"100.00", L"112233");
    // The deposit panel empties the password on sending; the withdrawal panel keeps it until the
    // reply.
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_PASSWORD), L"") << "emptied at once";
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_RECHARGE_SUBMIT));
    ASSERT_TRUE(PumpUntilAnswered(kDeposit, 1));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(openedUrls.size(), 1u);
    const std::wstring page = standin.BaseUrl() + L"/gateway/ips/pay.html?";
    // A search backwards limited to position 0 finds the text only at the very start, so this is a
    // test for the prefix.
    EXPECT_EQ(openedUrls[0].rfind(page, 0), 0u);
    EXPECT_NE(openedUrls[0].find(L"amount=100.00"), std::wstring::npos);
    EXPECT_NE(openedUrls[0].find(L"payPwd="), std::wstring::npos);
    EXPECT_NE(openedUrls[0].find(L"signa="), std::wstring::npos);
    EXPECT_EQ(openedUrls[0].find(L"112233"), std::wstring::npos) << "the password only as its digest";
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_RECHARGE_SUBMIT));
    EXPECT_EQ(FormsTo(kDeposit)[0]["amount"].asString(), "100.00");
}

TEST_F(TransferPanel, APageOfAnotherSchemeOpensNothing)
{
    CTradeRechargeDlg<1> panel;
    CreateReady(panel);
    // Two addresses with other schemes and an empty one. The reply is otherwise an accepted one,
    // so the page alone causes the refusal.
    const std::vector<std::string> pages = {"file:///C:/windows/win.ini", "javascript:alert(1)", ""};
    std::size_t sent = 0;
    for (const std::string& page : pages) {
        boxes.clear();
        Json::Value data;
        data["doRechargeUrl"] = page;
        Rule(kDeposit, 0x9999, "", data);
        // The password is typed again for each page because the previous deposit emptied the
        // field.
        Submit(panel, L"100.00", L"112233");
        ASSERT_TRUE(PumpUntilAnswered(kDeposit, ++sent)) << page;
        EXPECT_TRUE(openedUrls.empty()) << page;
        ASSERT_EQ(boxes.size(), 1u) << page;
        EXPECT_EQ(boxes[0].text, L"解析数据出错！");
        EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_RECHARGE_SUBMIT));
    }
}

TEST_F(TransferPanel, ARefusedDepositShowsTheMessage)
{
    CTradeRechargeDlg<1> panel;
    CreateReady(panel);
    Submit(panel, L"100.00", L"999999");  // wrong payment password
    ASSERT_TRUE(PumpUntilAnswered(kDeposit, 1));
    EXPECT_TRUE(openedUrls.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"支付密码错误");
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_RECHARGE_SUBMIT));
}

TEST_F(TransferPanel, AWithdrawalShowsItsBoxAndAsksTheFundsAgain)
{
    CTradeRechargeDlg<0> panel;
    CreateReady(panel);
    panel.Refresh();
    // The first funds answer has to be in before the rule below changes it; the label then shows
    // old and new figures one after the other.
    ASSERT_TRUE(PumpUntilAnswered(kFunds, 1));
    const std::wstring before = Text(panel.m_hWnd, IDC_RECHARGE_CASHABLE);
    EXPECT_EQ(before.rfind(L"  可提现：", 0), 0u);
    const int rowsBefore = panel.grid.grid.GetRowCount();

    Json::Value funds;
    funds["availableAmount"] = 1000;
    funds["totalAmount"] = 1000;
    funds["exchangeAmount"] = 1000;
    funds["lockAmount"] = 0;
    // A single decimal here, so the expected "1234.50" also shows that the label pads to two.
    funds["cashableAmount"] = 1234.5;
    Rule(kFunds, 0x9999, "", funds);
    Submit(panel, L"50.00", L"112233");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_PASSWORD), L"112233") << "kept until the reply";
    // The funds are asked again only after the withdrawal was answered, so waiting for the second
    // funds answer also covers the box and the emptied password.
    ASSERT_TRUE(PumpUntilAnswered(kFunds, 2));
    ASSERT_EQ(FormsTo(kWithdraw).size(), 1u);
    EXPECT_EQ(FormsTo(kWithdraw)[0]["amount"].asString(), "50.00");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_PASSWORD), L"");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_RECHARGE_CASHABLE), L"  可提现：1234.50");
    EXPECT_EQ(panel.grid.grid.GetRowCount(), rowsBefore) << "today's list is not asked again";
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_RECHARGE_SUBMIT));
}

// A card list asked for with the list button while the form is free must
// not free the form of a transfer that went out after it.
TEST_F(TransferPanel, ACardListReplyLeavesAnOutstandingTransferLocked)
{
    struct Case {
        bool deposit;
        const char* path;
    };
    for (const Case& c : {Case{false, kWithdraw}, Case{true, kDeposit}}) {
        // The reset starts the counts afresh, which CreateReady relies on when it waits for answer
        // 1 in the second round. The client then has to sign in again.
        standin.Reset();
        SignIn(standin, client);
        openedUrls.clear();
        CTradeRechargeDlg<0> withdrawal;
        CTradeRechargeDlg<1> deposit;
        // Only one of the two panels gets a window in each round; the handle lets the steps below
        // serve both types.
        HWND panel = nullptr;
        if (c.deposit) {
            CreateReady(deposit);
            panel = deposit.m_hWnd;
        } else {
            CreateReady(withdrawal);
            panel = withdrawal.m_hWnd;
        }
        // Holding starts only now: had the first card list been held, CreateReady would have
        // waited in vain. Separate labels let the cards go out while the transfer stays back.
        HoldReplies(standin, kBankList, "cards");
        HoldReplies(standin, c.path, "transfer");
        Click(panel, IDC_RECHARGE_BANK_REFRESH);
        EXPECT_TRUE(Enabled(panel, IDC_RECHARGE_SUBMIT)) << "the list button locks nothing";
        ::SetDlgItemTextW(panel, IDC_RECHARGE_AMOUNT, L"50.00");
        ::SetDlgItemTextW(panel, IDC_RECHARGE_PASSWORD, L"112233");
        Click(panel, IDC_RECHARGE_SUBMIT);
        EXPECT_FALSE(Enabled(panel, IDC_RECHARGE_SUBMIT)) << c.path;
        // Two card lists, one from creation and one from the button. Both held requests must have
        // arrived before the cards are released, or the replies would not overlap as intended.
        ASSERT_TRUE(pump.PumpUntil([&] { return FormsTo(kBankList).size() == 2 && FormsTo(c.path).size() == 1; },
                                   std::chrono::seconds(30)));
        standin.Release("cards");
        // One pending request means the client is done with the card list and only the transfer is
        // open. Checking sooner would find the form locked merely because the card reply had not
        // been handled.
        ASSERT_TRUE(pump.PumpUntil([&] { return client.pendingRequests.size() == 1; }, std::chrono::seconds(30)));
        for (const int id : {IDC_RECHARGE_SUBMIT, IDC_RECHARGE_AMOUNT, IDC_RECHARGE_PASSWORD, IDC_RECHARGE_BANK,
                             IDC_RECHARGE_BANK_REFRESH}) {
            EXPECT_FALSE(Enabled(panel, id)) << c.path << ": control " << id << " freed by the card list";
        }
        ::SetDlgItemTextW(panel, IDC_RECHARGE_AMOUNT, L"70.00");
        ::SetDlgItemTextW(panel, IDC_RECHARGE_PASSWORD, L"112233");
        Click(panel, IDC_RECHARGE_SUBMIT);
        standin.Release("transfer");
        ASSERT_TRUE(PumpUntilAnswered(c.path, 1));
        // Leaves time for a second transfer to arrive, so that the count of one below means
        // something.
        PumpFor(std::chrono::milliseconds(200));
        ASSERT_EQ(FormsTo(c.path).size(), 1u) << c.path << ": a second transfer went out";
        EXPECT_EQ(FormsTo(c.path)[0]["amount"].asString(), "50.00");
        EXPECT_TRUE(Enabled(panel, IDC_RECHARGE_SUBMIT)) << c.path << ": the transfer's reply frees the form";
        if (c.deposit) {
            ASSERT_EQ(openedUrls.size(), 1u);
            EXPECT_NE(openedUrls[0].find(L"amount=50.00"), std::wstring::npos) << "the page of its own request";
        }
        boxes.clear();
    }
}

TEST_F(TransferPanel, TodaysListShowsTheOwnTypeAndAFailureKeepsItsRows)
{
    CTradeRechargeDlg<1> panel;
    CreateReady(panel);
    // CJ1 has type 2 and sits between two entries of type 1, so leaving it out must make RJ2 row 1
    // and the row count 2.
    Rule(kDepositsToday, 0x9999, "", ListOf({Flow("RJ1", 1, 500), Flow("CJ1", 2, 50), Flow("RJ2", 1, 0.5)}));
    panel.Refresh();
    ASSERT_TRUE(PumpUntilAnswered(kDepositsToday, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 2);
    EXPECT_EQ(Cell(panel.grid, 0, 1), L"RJ1");
    EXPECT_EQ(Cell(panel.grid, 0, 2), L"500.00");
    EXPECT_EQ(Cell(panel.grid, 0, 3), L"入金");
    EXPECT_EQ(Cell(panel.grid, 1, 2), L"0.50");
    EXPECT_TRUE(boxes.empty());

    // This failure carries a message and no data. The two rows from the first answer must survive
    // it, and the message must appear in a box.
    Rule(kDepositsToday, 40200, "系统繁忙", Json::Value());
    panel.Refresh();
    ASSERT_TRUE(PumpUntilAnswered(kDepositsToday, 2));
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"系统繁忙");
    EXPECT_EQ(boxes[0].caption, L"");
}

}  // namespace
}  // namespace Views::Trade::Testing
