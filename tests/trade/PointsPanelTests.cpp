// The points-to-mall panel created as a child of a test window, against the
// stand-in web service: the available points and their 5 s limit, the
// checks, the question and the transfer.
#include <windows.h>

#include <string>
#include <vector>

#include "PanelTestHost.h"
#include "foundation/Clock.h"
#include "trade/panels/CTradeCreditToMallPanel.h"

namespace Views::Trade::Testing {
namespace {

constexpr const char* kFunds = "/api/common/v1/account/cash.html";
constexpr const char* kExchange = "/api/shop/v1/gold/exchangeGold.html";
// The tests pin the clock to this value and state later times as offsets from it, so the 5 s limit
// is checked to the millisecond however slow the machine is.
constexpr int64_t kStart = 50'000'000;

// A test first sets the funds answer, because bringing the panel up already asks for the points,
// and then creates the panel. Replies reach the controls while messages are pumped, so
// expectations that depend on a reply come after a PumpUntilAnswered.
class PointsPanel : public PanelTestHost {
protected:
    // The pin is not held in the fixture and would outlast the test. Releasing it here also covers
    // a test that an ASSERT ended early, so later tests do not inherit a frozen clock.
    ~PointsPanel() override { pando::Utility::UnpinMilliseconds(); }

    // The points go into both the total and the exchangeable amount, while the two money fields
    // stay at 10. A panel that read a money field would show 10.00 where the tests expect, for
    // example, 321.50.
    void AvailablePoints(double points, int times = -1)
    {
        Json::Value funds;
        funds["availableAmount"] = 10;
        funds["totalAmount"] = points;
        funds["exchangeAmount"] = points;
        funds["lockAmount"] = 0;
        funds["cashableAmount"] = 10;
        Rule(kFunds, 0x9999, "", funds, times);
    }

    // Needs AvailablePoints first, since the wait below is for that answer. The clock is pinned
    // before Create so that the first request counts from kStart. The helper returns void because
    // the ASSERT macros require it.
    void CreateReady(CTradeCreditToMallPanel& panel)
    {
        pando::Utility::PinMilliseconds(kStart);
        ASSERT_NE(panel.Create(parent), nullptr);
        panel.Show(SW_SHOW);
        ASSERT_TRUE(PumpUntilAnswered(kFunds, 1));
    }

    void Fill(CTradeCreditToMallPanel& panel, const wchar_t* points, const wchar_t* password)
    {
        ::SetDlgItemTextW(panel.m_hWnd, IDC_POINTS_AMOUNT, points);
        ::SetDlgItemTextW(panel.m_hWnd, IDC_POINTS_PASSWORD, password);
    }
};

TEST_F(PointsPanel, AvailablePointsAreAskedForAtMostEveryFiveSeconds)
{
    AvailablePoints(321.5);
    CTradeCreditToMallPanel panel;
    pando::Utility::PinMilliseconds(kStart);
    ASSERT_NE(panel.Create(parent), nullptr);
    // No messages have been pumped since Create, so both fields still hold their starting text and
    // not the 321.50 of the reply.
    EXPECT_EQ(Text(panel.m_hWnd, IDC_POINTS_AMOUNT), L"0.00");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_POINTS_AVAILABLE), L"0.00");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_POINTS_SHOP_ACCOUNT)));
    pando::Utility::PinMilliseconds(kStart + 20);
    panel.Show(SW_SHOW);  // right after creation: nothing more
    ASSERT_TRUE(PumpUntilAnswered(kFunds, 1));
    EXPECT_EQ(Text(panel.m_hWnd, IDC_POINTS_AVAILABLE), L"321.50");

    struct Step {
        int64_t at;
        std::size_t requests;
    };
    // The boundary itself sends: 4999 ms is refused, 5000 sends, 9999 is 4999 after that and
    // refused, 10000 sends. The limit runs from creation at kStart and not from the showing 20 ms
    // later, as otherwise 5000 would be only 4980 ms old. A refused attempt does not restart it.
    const std::vector<Step> steps = {{kStart + 4999, 1}, {kStart + 5000, 2}, {kStart + 9999, 2}, {kStart + 10000, 3}};
    for (const Step& step : steps) {
        pando::Utility::PinMilliseconds(step.at);
        // Showing is what asks for the points, so the panel is hidden first to make the next call
        // a real showing.
        panel.Show(SW_HIDE);
        panel.Show(SW_SHOW);
        // Gives a request that should not have been made time to arrive before the requests are
        // counted.
        PumpFor(std::chrono::milliseconds(100));
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(FormsTo(kFunds).size(), step.requests) << step.at - kStart;
    }
    panel.Reload();  // the refresh button does not ask
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(FormsTo(kFunds).size(), 3u);
}

TEST_F(PointsPanel, YesSendsThePointsAndNoSendsNothing)
{
    AvailablePoints(100);
    CTradeCreditToMallPanel panel;
    CreateReady(panel);
    Fill(panel, L"12.5", L"112233");
    boxAnswer = IDNO;
    Click(panel.m_hWnd, IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    // The typed 12.5 is shown with two decimals, the same form in which it is later sent.
    EXPECT_EQ(boxes[0].text, L"您确定要将12.50积分转入商城吗？");
    EXPECT_EQ(boxes[0].caption, L"积分转出确认");
    // The low four bits of the type hold the button set. Masking them leaves icon and
    // default-button flags out of the comparison.
    EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kExchange).empty());

    // Emptying the record makes the second question box 0 and the result box 1 in the checks
    // below.
    boxes.clear();
    boxAnswer = IDYES;
    Click(panel.m_hWnd, IDOK);
    // Checked before any pumping: after Yes the form is locked while the transfer is under way, so
    // a second click cannot send the points twice.
    for (const int id : {IDC_POINTS_AMOUNT, IDC_POINTS_PASSWORD, IDOK, IDCANCEL}) {
        EXPECT_FALSE(Enabled(panel.m_hWnd, id)) << id;
    }
    Rule(kExchange, 0x9999, "积分转出成功", Json::Value());
    ASSERT_TRUE(PumpUntilAnswered(kExchange, 1));
    const std::vector<Json::Value> forms = FormsTo(kExchange);
    ASSERT_EQ(forms.size(), 1u);
    // The amount travels as text with two decimals, not as the number 12.5.
    EXPECT_EQ(forms[0]["integral"].asString(), "12.50");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"积分转出成功");
    EXPECT_EQ(boxes[1].caption, L"");
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));
}

TEST_F(PointsPanel, ASuccessfulTransferAsksForThePointsAtOnce)
{
    AvailablePoints(100, 1);
    CTradeCreditToMallPanel panel;
    CreateReady(panel);
    ASSERT_EQ(Text(panel.m_hWnd, IDC_POINTS_AVAILABLE), L"100.00");
    // From here on the funds answer is 87.5, so the label tells whether a second request was made
    // and its reply shown.
    AvailablePoints(87.5);
    boxAnswer = IDYES;
    struct Step {
        int code;
        const char* message;
        std::size_t fundsRequests;
    };
    // The clock stands still: the 5 s limit would refuse any request.
    for (const Step& step : {Step{40200, "积分不足", 1}, Step{0x9999, "积分转出成功", 2}}) {
        Fill(panel, L"12.5", L"112233");
        Rule(kExchange, step.code, step.message, Json::Value());
        // Counted before the click so that the wait is for this round's reply: 0 becomes 1 for the
        // refusal, then 1 becomes 2 for the success.
        const std::size_t sent = FormsTo(kExchange).size();
        Click(panel.m_hWnd, IDOK);
        ASSERT_TRUE(PumpUntilAnswered(kExchange, sent + 1));
        // A new funds request follows the transfer's reply, so the wait for that reply is not
        // enough. The count is taken after everything has settled: still 1 after the refusal, 2
        // after the success.
        PumpFor(std::chrono::milliseconds(100));
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(FormsTo(kFunds).size(), step.fundsRequests) << step.message;
    }
    EXPECT_EQ(Text(panel.m_hWnd, IDC_POINTS_AVAILABLE), L"87.50");
}

// The session gone while the question was up (the window locked): nothing
// is sent, the client's own "通讯错误！" is shown and the form is free again.
TEST_F(PointsPanel, ATransferConfirmedAfterTheSessionWentIsRefusedAndFreesTheForm)
{
    AvailablePoints(100);
    CTradeCreditToMallPanel panel;
    CreateReady(panel);
    Fill(panel, L"12.5", L"112233");
    std::vector<std::wstring> texts;
    // The handler runs inside Click, while the question is up, so the tokens are present when the
    // checks pass and gone when the transfer is to be sent. It also answers the error box, which
    // makes that the second text.
    ATL::ScopedMessageBoxHandler lockDuringTheQuestion([&](const ATL::MessageBoxRequest& box) {
        texts.push_back(box.text);
        client.oauthToken.clear();
        client.refreshToken.clear();
        return IDYES;
    });
    Click(panel.m_hWnd, IDOK);
    ASSERT_TRUE(pump.PumpUntil([&] { return texts.size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(texts[1], L"通讯错误！");
    EXPECT_TRUE(FormsTo(kExchange).empty());
    // The same four controls that a confirmed transfer locks. If one stayed disabled, the user
    // could not try again.
    for (const int id : {IDC_POINTS_AMOUNT, IDC_POINTS_PASSWORD, IDOK, IDCANCEL}) {
        EXPECT_TRUE(Enabled(panel.m_hWnd, id)) << id;
    }
}

TEST_F(PointsPanel, LargeAmountsReachTheQuestionAndTheFormUnchanged)
{
    // Both amounts need more digits than short number formats keep. Six significant digits would
    // turn 200000.01 into 200000, and a float would turn 1234567.89 into 1234567.88. The typed
    // amount equals the available points, which is still allowed.
    for (const auto& [shown, typed] : {std::pair{1234567.89, L"1234567.89"}, {200000.01, L"200000.01"}}) {
        // Starts the round with no recorded requests, so the wait for one transfer and the index 0
        // below refer to this round. The client then has to sign in again.
        standin.Reset();
        SignIn(standin, client);
        AvailablePoints(shown);
        CTradeCreditToMallPanel panel;
        CreateReady(panel);
        boxes.clear();
        boxAnswer = IDYES;
        Fill(panel, typed, L"112233");
        Click(panel.m_hWnd, IDOK);
        ASSERT_TRUE(PumpUntilAnswered(kExchange, 1));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].text, std::wstring(L"您确定要将") + typed + L"积分转入商城吗？");
        const std::wstring sent = pando::Utility::Utf8ToWide(FormsTo(kExchange)[0]["integral"].asString());
        EXPECT_EQ(sent, typed);
    }
}

TEST_F(PointsPanel, ChecksRefuseInOrder)
{
    AvailablePoints(100);
    CTradeCreditToMallPanel panel;
    CreateReady(panel);
    struct Case {
        const wchar_t* points;
        const wchar_t* password;
        const wchar_t* message;
        int focus;
    };
    // The limit is inclusive: 100 equals the available points and passes, 100.01 is refused, as
    // are text that is no number and zero. The last row passes all checks and reaches the
    // question, which IDNO then answers.
    const std::vector<Case> cases = {
        {L"abc", L"112233", L"请填写有效积分数量", IDC_POINTS_AMOUNT},
        {L"0.00", L"112233", L"请填写有效积分数量", IDC_POINTS_AMOUNT},
        {L"100.01", L"112233", L"请填写有效积分数量", IDC_POINTS_AMOUNT},
        {L"100", L"", L"请填写支付密码", IDC_POINTS_PASSWORD},
        {L"100", L"112233", L"您确定要将100.00积分转入商城吗？", IDC_POINTS_PASSWORD},
    };
    boxAnswer = IDNO;
    for (const Case& c : cases) {
        boxes.clear();
        // The focus is put on the password before the click, so in the first three rows finding it
        // on the amount proves that the panel moved it there.
        Fill(panel, c.points, c.password);
        ::SetFocus(::GetDlgItem(panel.m_hWnd, IDC_POINTS_PASSWORD));
        Click(panel.m_hWnd, IDOK);
        ASSERT_EQ(boxes.size(), 1u) << c.points;
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(panel.m_hWnd, c.focus)) << c.points;
    }
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kExchange).empty());
}

TEST_F(PointsPanel, ResetKeepsTheAvailablePoints)
{
    AvailablePoints(88);
    CTradeCreditToMallPanel panel;
    CreateReady(panel);
    Fill(panel, L"12", L"112233");
    Click(panel.m_hWnd, IDCANCEL);
    // Reset leaves the amount empty, not at the 0.00 it has after creation. The available points
    // come from the server and stay.
    EXPECT_EQ(Text(panel.m_hWnd, IDC_POINTS_AMOUNT), L"");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_POINTS_PASSWORD), L"");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_POINTS_AVAILABLE), L"88.00");
}

}  // namespace
}  // namespace Views::Trade::Testing
