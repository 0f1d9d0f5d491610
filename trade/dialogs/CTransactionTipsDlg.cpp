/*
 * Lists concluded deals and lets the user apply for delivery of each. The vectors items,
 * deliverable and applying run in parallel, and their index is also the grid row. SetTips fills
 * them and must run before the dialog opens, because OnInitDialog builds the grid from them. A
 * click on the button column goes through OnDeliverClick to the request, and OnDeliverResult
 * updates the same row when the reply comes.
 */
#include "trade/dialogs/CTransactionTipsDlg.h"

#include <string>

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/DeliveryReminderRules.h"
#include "ui/CColorTable.h"
#include "ui/SkinnedControls.h"

namespace Dialogs {

namespace {

constexpr int kCentred = 1;
constexpr COLORREF kTitleBackground = 0xF9F8F5;

struct Column {
    const wchar_t* title;
    int width;
    int type;
};
// kDeliverColumn indexes this table as well as the grid, so the button column has to stay at that
// position.
constexpr Column kColumns[] = {{L"商品代码", 90, CGridCtrl::kCellNone}, {L"成交价格", 90, CGridCtrl::kCellNone},
                               {L"成交数量", 90, CGridCtrl::kCellNone}, {L"可交割量", 90, CGridCtrl::kCellNone},
                               {L"成交总价", 90, CGridCtrl::kCellNone}, {L"操作", 83, CGridCtrl::kCellButton}};

}  // namespace

CTransactionTipsDlg::~CTransactionTipsDlg()
{
    // The brush made in OnInitDialog belongs to this object and is released with it.
    if (titleBrush_ != nullptr)
        ::DeleteObject(titleBrush_);
}

void CTransactionTipsDlg::SetTips(const std::list<Networking::TransactionTipItem>& tips)
{
    items.assign(tips.begin(), tips.end());
    deliverable.clear();
    // What can be delivered starts as the full number of the deal and is kept apart from the item,
    // which stays unchanged.
    for (const Networking::TransactionTipItem& item : items)
        deliverable.push_back(item.number);
    // Reassigning the vectors drops the state of running applications, and their replies still
    // carry the old row numbers. So this must not be called while one is outstanding.
    applying.assign(items.size(), false);
}

BOOL CTransactionTipsDlg::OnInitDialog(HWND, LPARAM)
{
    Utils::SkinBitmapButton(closeButton_, GetDlgItem(IDC_TIPS_CLOSE), IDB_DIALOG_CLOSE, 30, 30);
    for (int id : {IDC_TIPS_RECEIVER, IDC_TIPS_PHONE, IDC_TIPS_ADDRESS})
        SetDlgItemText(id, L"");
    titleBrush_ = ::CreateSolidBrush(kTitleBackground);
    SetCtlColor(IDC_TIPS_TITLE, 0x000000, kTitleBackground, titleBrush_);
    SetCtlColor(IDC_TIPS_TEXT, Utils::CColorTable::colors[8], 0xFFFFFF, whiteBrush);
    RECT place{};
    ::GetWindowRect(GetDlgItem(IDC_TIPS_GRID_PLACE), &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    grid.Create(m_hWnd, place, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    grid.grid.listener = this;
    for (const Column& column : kColumns)
        grid.AddColumn(column.title, column.width, column.type, kCentred, VT_BSTR, L"");
    FillGrid();
    CenterWindow(GetParent());
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    return TRUE;
}

void CTransactionTipsDlg::FillGrid()
{
    // One layout and one paint for the list, whatever the reply held.
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    // Rows are added in the order of items, which keeps the row number usable as an index after
    // every rebuild.
    grid.grid.DeleteAllRows();
    for (size_t index = 0; index < items.size(); ++index) {
        const auto texts = Views::Trade::DeliveryRowTexts(items[index], deliverable[index]);
        const int row = grid.AddRow();
        for (size_t column = 0; column < texts.size(); ++column)
            grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(texts[column].c_str()));
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.UpdateLayout();
    grid.Invalidate();
}

std::wstring CTransactionTipsDlg::ControlText(int id) const { return ATL::WindowText(::GetDlgItem(m_hWnd, id)); }

void CTransactionTipsDlg::OnClick(CGridCtrl*, int, int row, int column)
{
    if (column == kDeliverColumn && row >= 0 && row < static_cast<int>(items.size()))
        OnDeliverClick(row);
}

bool CTransactionTipsDlg::IsCellEnabled(CGridCtrl*, int, int row, const wchar_t* columnName)
{
    // The grid names the column by its title, so the comparison uses the same table entry the
    // column was created from.
    const bool deliverColumn = std::wstring(columnName) == kColumns[kDeliverColumn].title;
    // Only the button of a row with a running application is disabled; other columns and rows out
    // of range count as enabled.
    return !deliverColumn || row < 0 || row >= static_cast<int>(applying.size()) || !applying[row];
}

void CTransactionTipsDlg::OnDeliverClick(int row)
{
    const size_t index = static_cast<size_t>(row);
    if (applying[index])
        return;  // one application per deal
    Views::Trade::DeliveryReceiver receiver;
    receiver.address = ControlText(IDC_TIPS_ADDRESS);
    receiver.receiver = ControlText(IDC_TIPS_RECEIVER);
    receiver.phone = ControlText(IDC_TIPS_PHONE);
    // The receiver fields are read afresh on each click and checked before the user is asked to
    // confirm.
    const std::wstring missing = Views::Trade::MissingReceiverField(receiver);
    if (!missing.empty()) {
        ATL::RunMessageBox(m_hWnd, missing.c_str(), L"", MB_OK);
        return;
    }
    // After a successful application the number is 0, so another click on that row ends here
    // without a message.
    if (deliverable[index] < 1)
        return;
    if (ATL::RunMessageBox(m_hWnd, L"是否确定交割选中仓单？", L"确认", MB_YESNO) != IDYES)
        return;
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr)
        return;
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ::EnableWindow(GetDlgItem(IDC_TIPS_CLOSE), FALSE);
    const Networking::TransactionTipItem& item = items[index];
    // Set only once the user has agreed and the api exists, so the early returns above leave the
    // row usable. The redraw follows the change so that the cell can be drawn from the new flag.
    applying[index] = true;
    grid.grid.RedrawCell(row, kDeliverColumn);
    // The application covers the whole deliverable number. The callback keeps the row, which stays
    // right because rows are neither removed nor reordered here.
    pendingRequestIds.push_back(api->ApplyExtractByTransaction(
        item.collectionCode, item.transactionNo, deliverable[index], receiver.receiver, receiver.phone,
        receiver.address, [this, row](int code, const std::wstring& message) { OnDeliverResult(row, code, message); }));
}

void CTransactionTipsDlg::OnDeliverResult(int row, int code, const std::wstring& message)
{
    // Cleared on success and failure alike: a failed application can be tried again, while after
    // success the number of 0 blocks it.
    applying[static_cast<size_t>(row)] = false;
    grid.grid.RedrawCell(row, kDeliverColumn);
    if (code == RESCODE_SUCCESS) {
        // A deal of 10 is applied for as 10 and then listed with 0 deliverable; FillGrid rewrites
        // the rows from the changed number.
        deliverable[static_cast<size_t>(row)] = 0;
        FillGrid();
    }
    ATL::RunMessageBox(m_hWnd, code == RESCODE_SUCCESS ? L"交割申请提交成功" : message.c_str(), L"", MB_OK);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    ::EnableWindow(GetDlgItem(IDC_TIPS_CLOSE), TRUE);
}

// Enter sends IDOK to a dialog; the empty handler keeps it from closing this one.
void CTransactionTipsDlg::OnOK(UINT, int, HWND) {}

void CTransactionTipsDlg::OnCancel(UINT, int, HWND)
{
    CloseDialog(IDCANCEL);
}

void CTransactionTipsDlg::OnClose(UINT, int, HWND)
{
    // Ends with IDOK where OnCancel ends with IDCANCEL, so the caller can tell the two apart.
    CloseDialog(IDOK);
}

}  // namespace Dialogs
