/*
 * Shows the list of friends fetched from the web service in a grid. Creating the dialog builds the
 * grid over a placeholder control and then calls Refresh, whose reply reaches OnFriendsResult and
 * replaces the rows. The session gate hands out the client, and OnSessionRestored repeats the
 * request when the gate reports one owed.
 */
#include "trade/panels/CTradeFriendListPanel.h"

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/panels/AccountPanelRules.h"
#include "trade/panels/PanelWindow.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {

namespace {

constexpr COLORREF kGrey = 0x999999;
constexpr int kCentred = 1;
constexpr int kColumnWidth = 100;
constexpr int kMargin = 15;
// The order must match the cells of a FriendRow, since OnFriendsResult writes cell n into column
// n.
constexpr const wchar_t* kColumns[] = {L"手机号", L"姓名", L"类型", L"产生佣金", L"注册时间"};

}  // namespace

CTradeFriendListPanel::~CTradeFriendListPanel()
{
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeFriendListPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"好友列表";
    colour = kGrey;
}

RECT CTradeFriendListPanel::PlaceRect() const
{
    RECT place{};
    HWND placeholder = ::GetDlgItem(m_hWnd, IDC_FRIEND_LIST_PLACE);
    ::GetWindowRect(placeholder, &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

BOOL CTradeFriendListPanel::OnInitDialog(HWND, LPARAM)
{
    grid.Create(m_hWnd, PlaceRect(), nullptr, kPanelGridStyle);
    for (const wchar_t* title : kColumns) {
        grid.AddColumn(title, kColumnWidth, CGridCtrl::kCellNone, kCentred, VT_BSTR, title);
    }
    grid.grid.listener = this;
    // Asked last, so the grid and its columns exist before a reply can fill them.
    Refresh();
    return TRUE;
}

void CTradeFriendListPanel::Layout(int cx, int cy)
{
    // A size can arrive before OnInitDialog has created the grid.
    if (grid.m_hWnd == nullptr) {
        return;
    }
    RECT place = PlaceRect();
    // Left and top stay with the placeholder; a client area of 800 by 600 puts right at 785 and
    // bottom at 585.
    place.right = cx - kMargin;
    place.bottom = cy - kMargin;
    ::MoveWindow(grid.m_hWnd, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void CTradeFriendListPanel::Refresh()
{
    if (Networking::RestApi* api = sessionGate_.Client()) {
        requests_.Track(api->GetMyFriends(
            [this](int code, const std::wstring& message, const std::list<Networking::InviteeInfoItem>& friends) {
                OnFriendsResult(code, message, friends);
            }),
            "friends", [this] { Refresh(); });
    }
}

void CTradeFriendListPanel::OnSessionRestored()
{
    if (sessionGate_.TakeOwed()) {
        Refresh();
    }
}

void CTradeFriendListPanel::OnFriendsResult(int code, const std::wstring& message,
                                            const std::list<Networking::InviteeInfoItem>& friends)
{
    // A failed reply leaves the rows already listed in place.
    if (code != RESCODE_SUCCESS) {
        ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
        return;
    }
    if (grid.m_hWnd == nullptr) {
        return;
    }
    // Drawing is off while the rows are replaced, and Invalidate then paints the result once.
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    grid.grid.DeleteAllRows();
    for (const FriendRow& cells : FriendRows(friends)) {
        const int row = grid.AddRow();
        for (std::size_t column = 0; column < cells.size(); ++column) {
            grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(cells[column].c_str()));
        }
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.Invalidate();
}

std::vector<AccountControl> CTradeFriendListPanel::AccountControls()
{
    return {AccountControl::Grid(grid)};
}

}  // namespace Views::Trade
