// The account-information and friend-list panels created as children of a
// test window, against the stand-in web service: the one account row, the
// question on each showing of incomplete data, the double click, and the
// friends grouped under their referrers.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "PanelTestHost.h"
#include "trade/panels/CTradeAccountInfoPanel.h"
#include "trade/panels/CTradeFriendListPanel.h"

namespace Views::Trade::Testing {
namespace {

// Drives the account-information and friend-list panels as real child windows and checks what
// comes out: grid cells, message boxes, dialogs and requests. Dialogs are answered with
// dialogAnswer and recorded in dialogs, message boxes with boxAnswer and recorded in boxes, so a
// test sets the answers before the step that needs them. Replies come in while messages are
// pumped, so a test waits with PumpUntilAnswered before it reads the grid. The count passed to
// that wait is the total for the path since the test began, not the number of new replies.
constexpr const char* kBanks = "/api/open/v1/basic/bank.html";
constexpr const char* kUserInfo = "/api/common/v1/account/userInfo.html";
constexpr const char* kFriends = "/api/common/v1/account/myFriends.html";
constexpr const wchar_t* kQuestion = L"您的开户资料尚未完善，是否完善资料？";
constexpr const wchar_t* kNoChanges = L"您的资料目前不可修改。如有问题请联系客服。";

class AccountPanels : public PanelTestHost {
protected:
    // The handler reads dialogAnswer at each modal run, so a test can change the answer between
    // two showings of the same panel.
    AccountPanels()
        : runs_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              dialogs.push_back(request.className);
              return dialogAnswer;
          })
    {
    }

    // A cell that holds anything but a non-null string reads as empty, so a number stored in the
    // grid would look like a blank cell here.
    static std::wstring Cell(CGridCtrl& grid, int row, int column)
    {
        ATL::CComVariant value = grid.GetCellValue(row, column);
        return value.vt == VT_BSTR && value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
    }

    static std::vector<std::wstring> Row(CGridCtrl& grid, int row, int columns)
    {
        std::vector<std::wstring> cells;
        for (int column = 0; column < columns; ++column) {
            cells.push_back(Cell(grid, row, column));
        }
        return cells;
    }

    // SendMessageW returns only once the click is handled, so the boxes and dialogs it causes can
    // be checked on the next line without pumping.
    static void DoubleClick(CGridCtrl& grid, int y)
    {
        ::SendMessageW(grid.grid.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, y));
    }

    // Counts only boxes with both the question's text and its caption, so an unrelated box does
    // not change the figure.
    std::size_t Questions() const
    {
        std::size_t count = 0;
        for (const ATL::MessageBoxRequest& box : boxes) {
            count += box.text == kQuestion && box.caption == L"温馨提示" ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> dialogs;
    INT_PTR dialogAnswer = IDCANCEL;

private:
    // Declared after dialogs and dialogAnswer because members are destroyed in reverse order: the
    // handler goes before the data its lambda uses.
    ATL::ScopedModalRunHandler runs_;
};

TEST_F(AccountPanels, CompleteDataShowOneRowAndCannotBeChanged)
{
    client.kanpeki = true;
    CTradeAccountInfoPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    for (int refresh = 1; refresh <= 2; ++refresh) {
        panel.Refresh();
        panel.Show(SW_SHOW);
        ASSERT_TRUE(PumpUntilAnswered(kUserInfo, static_cast<std::size_t>(refresh)));
        EXPECT_EQ(FormsTo(kBanks).size(), static_cast<std::size_t>(refresh));
    }
    EXPECT_TRUE(boxes.empty());
    // Two refreshes were answered by now, so a single row shows that a reload replaces the row and
    // does not add another.
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 1);
    // The sixth cell is the joined region; 北京市 stands in it twice because province and city have
    // the same name.
    const std::vector<std::wstring> expected = {L"张三",         L"110101198001010011",     L"中国工商银行",
                                                L"6222020200112233445", L"北京朝阳支行",    L"北京市北京市朝阳区",
                                                L"建国路88号SOHO现代城", L"100022",          L"正常"};
    EXPECT_EQ(Row(panel.grid, 0, 9), expected);

    DoubleClick(panel.grid, 300);  // below the row
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoChanges);
    EXPECT_EQ(boxes[0].caption, L"温馨提示");
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(AccountPanels, IncompleteDataAskOnEachShowingAndACompletionReloads)
{
    SignIn(standin, client, "13900139000");
    client.kanpeki = false;
    CTradeAccountInfoPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    boxAnswer = IDNO;
    for (std::size_t showing = 1; showing <= 2; ++showing) {
        panel.Show(SW_SHOW);
        EXPECT_EQ(Questions(), showing);
        EXPECT_TRUE(::IsWindowVisible(panel.m_hWnd));  // No just shows the panel
        panel.Show(SW_HIDE);
        EXPECT_EQ(Questions(), showing);  // hiding asks nothing
    }
    EXPECT_TRUE(dialogs.empty());

    boxAnswer = IDYES;
    dialogAnswer = IDCANCEL;
    panel.Show(SW_SHOW);
    EXPECT_EQ(Questions(), 3u);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].find("CSignUpDialog"), std::string::npos) << dialogs[0];
    // That no request goes out can only be seen by giving one time to appear, hence the fixed
    // wait.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kBanks).empty());  // not completed: no reload

    panel.Show(SW_HIDE);
    // A result of 1 counts as completed, unlike IDCANCEL above, and makes the panel load the banks
    // and then the account.
    dialogAnswer = 1;
    panel.Show(SW_SHOW);
    EXPECT_EQ(dialogs.size(), 2u);
    ASSERT_TRUE(PumpUntilAnswered(kUserInfo, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 1);
    EXPECT_EQ(Cell(panel.grid, 0, 8), L"资料未完善");

    // A double click on incomplete data offers the completion again.
    boxes.clear();
    // With incomplete data the double click opens the dialog directly, without the question first,
    // so boxes stays empty while dialogs grows to three.
    DoubleClick(panel.grid, 300);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialogs.size(), 3u);
}

TEST_F(AccountPanels, AFailedBankListIsShownAndTheRowStays)
{
    client.kanpeki = true;
    CTradeAccountInfoPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Refresh();
    ASSERT_TRUE(PumpUntilAnswered(kUserInfo, 1));
    const std::vector<std::wstring> before = Row(panel.grid, 0, 9);
    // The refusal is set only after a first good load, so that there is a row that could be lost.
    Rule(kBanks, 40200, "银行列表暂不可用", Json::Value(Json::objectValue));
    panel.Refresh();
    ASSERT_TRUE(PumpUntilAnswered(kBanks, 2));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"银行列表暂不可用");
    EXPECT_EQ(boxes[0].caption, L"");
    // Still one account request from the first load: the account is asked only after the bank list
    // succeeded, so a refused list ends the refresh there.
    EXPECT_EQ(FormsTo(kUserInfo).size(), 1u);
    EXPECT_EQ(Row(panel.grid, 0, 9), before);
}

TEST_F(AccountPanels, FriendsFollowTheirReferrers)
{
    CTradeFriendListPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);  // with a session it asks at once
    ASSERT_TRUE(PumpUntilAnswered(kFriends, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 3);
    const std::vector<std::vector<std::wstring>> expected = {
        {L"13700137001", L"李四", L"直推", L"12500.50"},
        {L"13700137011", L"周七", L"间推", L"800.00"},
        {L"13700137002", L"王五", L"直推", L"-"},
    };
    for (int row = 0; row < 3; ++row) {
        std::vector<std::wstring> cells = Row(panel.grid, row, 5);
        // Only the length of the date is checked; the cell is then removed so that the other four
        // can be compared with fixed values.
        EXPECT_EQ(cells[4].size(), 10u) << row;  // yyyy.mm.dd
        cells.pop_back();
        EXPECT_EQ(cells, expected[static_cast<std::size_t>(row)]) << row;
    }

    DoubleClick(panel.grid, 40);
    EXPECT_TRUE(boxes.empty());

    // A refusal keeps the rows; an empty list empties the grid.
    Rule(kFriends, 40200, "查询失败了", Json::Value(Json::objectValue));
    panel.Reload();
    ASSERT_TRUE(PumpUntilAnswered(kFriends, 2));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"查询失败了");
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 3);
    // This reply is accepted although its list is empty, so the three rows go; the 40200 above was
    // a refusal and left them.
    Rule(kFriends, 0x9999, "", ListOf({}));
    panel.Refresh();
    ASSERT_TRUE(PumpUntilAnswered(kFriends, 3));
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 0);
}

TEST_F(AccountPanels, WithoutASessionTheFriendListAsksNothing)
{
    // The token has to be cleared before Create, because a panel created with a session sends its
    // request at once.
    client.oauthToken.clear();
    CTradeFriendListPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Refresh();
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kFriends).empty());
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 0);
}

}  // namespace
}  // namespace Views::Trade::Testing
