/*
 * Lists one page of allotments and sends confirm or give-up decisions for the selected row or for
 * all loaded records. Show and Refresh request the page, and OnListResult fills records and the
 * grid together. DecideSelected and DecideAll lock the shared button group and send through Send;
 * their replies release the group and call Refresh, so the list is read again after a decision. In
 * a batch, only the reply that completes the counter does this.
 */
#include "trade/panels/CTradeAffirmPanel.h"

#include <array>

#include "networking/ResultCodes.h"
#include "trade/datasource/QueryGrid.h"
#include "trade/panels/BatchSends.h"
#include "trade/panels/PanelWindow.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {
namespace {

constexpr COLORREF kTitleColour = 0x999999;
constexpr int kGridMargin = 15;
constexpr int kButtonGap = 5;

using Column = DataSource::QueryColumn;

// OnListResult writes the cells of AffirmRowCells by index, so these columns must stay in the same
// order as those cells.
constexpr std::array<Column, 9> kColumns = {{{L"商品代码", 100},
                                             {L"商品名称", 100},
                                             {L"配售价格", 100},
                                             {L"配售数量", 100},
                                             {L"配售金额", 100},
                                             {L"手续费", 150},
                                             {L"订单号", 150},
                                             {L"配售时间", 150},
                                             {L"状态", 100}}};

// Moves the button sideways only; its top and size are kept.
void PlaceAt(HWND parent, int id, int left)
{
    HWND button = ::GetDlgItem(parent, id);
    const RECT rect = RectInParent(parent, button);
    ::MoveWindow(button, left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

int WidthOf(HWND parent, int id)
{
    const RECT rect = RectInParent(parent, ::GetDlgItem(parent, id));
    return rect.right - rect.left;
}

}  // namespace

CTradeAffirmPanel::~CTradeAffirmPanel()
{
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeAffirmPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"配售确认";
    colour = kTitleColour;
}

BOOL CTradeAffirmPanel::OnInitDialog(HWND, LPARAM)
{
    // The grid takes the rectangle of a placeholder control in the dialog template.
    grid.Create(m_hWnd, RectInParent(m_hWnd, GetDlgItem(IDC_AFFIRM_GRID_PLACE)), nullptr, kPanelGridStyle);
    DataSource::AddQueryColumns(grid, kColumns);
    page = 1;
    // Paging and decision buttons share one group, so a single Lock or Unlock covers a list
    // request as well as a decision.
    for (const int id : {IDC_AFFIRM_PREVIOUS, IDC_AFFIRM_NEXT, IDC_AFFIRM_ONE, IDC_AFFIRM_GIVE_UP_ONE, IDC_AFFIRM_ALL,
                         IDC_AFFIRM_GIVE_UP_ALL})
        AddControl(kBusyGroup, id);
    return TRUE;
}

void CTradeAffirmPanel::Show(int showCommand)
{
    ::ShowWindow(m_hWnd, showCommand);
    // This must follow ShowWindow, because Refresh does nothing while the window is hidden.
    if (showCommand == SW_SHOW)
        Refresh();
}

void CTradeAffirmPanel::Refresh()
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr || !::IsWindowVisible(m_hWnd))
        return;
    Lock(kBusyGroup);
    requests_.Track(api->GetAffirmList(
        L"", L"", page,
        [this](int code, const std::wstring& message, const std::list<Networking::AffirmListItem>& list) {
            OnListResult(code, message, list);
            // A decision still out keeps the buttons (the unlock is
            // refused): its id must not go twice.
            Unlock(kBusyGroup);
        }), "list", [this] { AskListAgain(); });
}

// Calling Refresh on a hidden panel would return without asking and lose the request. It is
// therefore owed again under the same key, with this method as the one to call later.
void CTradeAffirmPanel::AskListAgain()
{
    if (::IsWindowVisible(m_hWnd))
        Refresh();
    else
        requests_.Owe("list", [this] { AskListAgain(); });
}

void CTradeAffirmPanel::OnListResult(int code, const std::wstring& message,
                                     const std::list<Networking::AffirmListItem>& list)
{
    // On failure the old rows and records both stay, so they still match each other.
    if (code != RESCODE_SUCCESS) {
        ATL::RunMessageBox(nullptr, message.c_str(), L"查询失败", MB_OK);
        return;
    }
    // Drawing is off while the rows are replaced, which avoids repainting for each cell;
    // Invalidate below then draws the result once.
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    grid.grid.DeleteAllRows();
    records = list;
    for (const Networking::AffirmListItem& record : records) {
        const int row = grid.AddRow();
        const auto cells = AffirmRowCells(record);
        for (std::size_t column = 0; column < cells.size(); ++column)
            grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(cells[column].c_str()));
        // The id travels with the row, so DecideSelected needs no lookup in records.
        grid.SetRowItemValue(row, ATL::CComVariant(record.id, VT_INT));
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.Invalidate();
}

// Returns the request's id, or 0 when there is no client. SendBatch relies on that 0 to leave the
// item out of the replies it waits for.
int CTradeAffirmPanel::Send(Decision decision, int id, Networking::RestApi::ResultCallback callback)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr)
        return 0;
    return decision == Decision::Confirm ? api->DoAffirm(id, std::move(callback))
                                         : api->DoAffirmCancel(id, std::move(callback));
}

void CTradeAffirmPanel::DecideSelected(Decision decision)
{
    const int row = grid.grid.selectedRow;
    if (!grid.grid.IsRow(row))
        return;
    ATL::CComVariant value = grid.GetRowItemValue(row);
    // A row whose value cannot be read as a number has no id to send, so nothing is locked or
    // sent.
    if (FAILED(value.ChangeType(VT_I4)))
        return;
    Lock(kBusyGroup);
    requests_.TrackAction(Send(decision, value.lVal,
                         [this](int, const std::wstring& message) { OnSingleResult(message); }),
                          kBusyGroup);
}

void CTradeAffirmPanel::OnSingleResult(const std::wstring& message)
{
    // The box is modal, so the buttons stay locked until it is closed. Success and failure are
    // treated alike: the message is shown and the list read again.
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    // The decision's lock is released before Refresh takes the group again for its own list
    // request.
    Unlock(kBusyGroup);
    Refresh();
}

void CTradeAffirmPanel::DecideAll(Decision decision)
{
    // A decision still out holds the buttons: its id must not go twice.
    if (records.empty() || batch.Running() || !MayFree(kBusyGroup))
        return;
    const wchar_t* question =
        decision == Decision::Confirm ? L"是否确认全部配售商品？" : L"是否放弃全部配售商品？";
    if (ATL::RunMessageBox(m_hWnd, question, L"", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Lock(kBusyGroup);
    // Records with ids 7, 7 and 9 lead to two requests, for 7 and 9.
    const auto decided = OncePerKey(records, [](const Networking::AffirmListItem& record) { return record.id; });
    const int answered = SendBatch(batch, decided, [this, decision](const Networking::AffirmListItem& record) {
        const int requestId = Send(decision, record.id, [this](int, const std::wstring&) { OnBatchReply(); });
        requests_.TrackAction(requestId, kBusyGroup);
        // The id goes back to SendBatch for counting: sends that return 41, 0 and 42 make it wait
        // for two replies.
        return requestId;
    });
    // With no reply due, OnBatchReply would never run and the buttons would stay locked.
    if (answered == 0)
        Unlock(kBusyGroup);
}

void CTradeAffirmPanel::OnBatchReply()
{
    // Earlier replies leave the buttons locked and the list unread. The result code and message of
    // each reply are ignored; the new list shows the outcome.
    if (!batch.ReplyArrived())
        return;
    Unlock(kBusyGroup);
    Refresh();
}

void CTradeAffirmPanel::Layout(int cx, int cy)
{
    if (grid.m_hWnd == nullptr)
        return;
    // The grid's left and top stay put; only its right and bottom edges follow the window. A width
    // of 800 puts the right edge at 785.
    RECT rect = RectInParent(m_hWnd, grid.m_hWnd);
    rect.right = cx - kGridMargin;
    rect.bottom = cy - kGridMargin;
    MoveWindowTo(grid.m_hWnd, rect);
    int left = rect.left + kButtonGap;
    for (const int id : {IDC_AFFIRM_ALL, IDC_AFFIRM_GIVE_UP_ALL, IDC_AFFIRM_ONE, IDC_AFFIRM_GIVE_UP_ONE}) {
        PlaceAt(m_hWnd, id, left);
        // Each button starts 5 after the end of the one before, so a button 80 wide moves the next
        // one 85 to the right.
        left += WidthOf(m_hWnd, id) + kButtonGap;
    }
    // The paging buttons are placed from the right edge inwards, so the next button's position is
    // needed first. With the edge at 785 and both buttons 60 wide, they land at 720 and 655.
    const int nextLeft = rect.right - kButtonGap - WidthOf(m_hWnd, IDC_AFFIRM_NEXT);
    PlaceAt(m_hWnd, IDC_AFFIRM_NEXT, nextLeft);
    PlaceAt(m_hWnd, IDC_AFFIRM_PREVIOUS, nextLeft - kButtonGap - WidthOf(m_hWnd, IDC_AFFIRM_PREVIOUS));
}

std::vector<AccountControl> CTradeAffirmPanel::AccountControls()
{
    return {AccountControl::Grid(grid)};
}

// "确认" and "全部确认" take their ids from these records.
void CTradeAffirmPanel::ForgetAccountState()
{
    // With records empty, DecideAll returns before it asks its question.
    records.clear();
}

}  // namespace Views::Trade
