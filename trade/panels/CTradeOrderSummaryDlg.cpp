/*
 * Paints the order-book box from a view of the model's current commodity and lets the user pick a
 * price out of it. Update and Reset both end in Show, which rewrites the texts and colours and
 * keeps the best bid and ask for the order panel to read straight after Update. A double click on
 * a price goes to the parent window as WM_PRICE_PICKED. The hover highlight shares the colour and
 * brush tables with Show, so it is taken off before they are rewritten.
 */
#include "trade/panels/CTradeOrderSummaryDlg.h"

#include "core/MarketDataModel.h"
#include "trade/OrderFormRules.h"
#include "ui/CColorTable.h"

namespace Views::Trade {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kHover = 0xEBEBEB;
constexpr COLORREF kGrey = Utils::CColorTable::colors[8];

// Asks 1 to 5, then bids 1 to 5, as the book holds them.
constexpr int kPriceIds[10] = {IDC_BOOK_ASK1_PRICE, IDC_BOOK_ASK2_PRICE, IDC_BOOK_ASK3_PRICE, IDC_BOOK_ASK4_PRICE,
                               IDC_BOOK_ASK5_PRICE, IDC_BOOK_BID1_PRICE, IDC_BOOK_BID2_PRICE, IDC_BOOK_BID3_PRICE,
                               IDC_BOOK_BID4_PRICE, IDC_BOOK_BID5_PRICE};
constexpr int kVolumeIds[10] = {IDC_BOOK_ASK1_VOLUME, IDC_BOOK_ASK2_VOLUME, IDC_BOOK_ASK3_VOLUME,
                                IDC_BOOK_ASK4_VOLUME, IDC_BOOK_ASK5_VOLUME, IDC_BOOK_BID1_VOLUME,
                                IDC_BOOK_BID2_VOLUME, IDC_BOOK_BID3_VOLUME, IDC_BOOK_BID4_VOLUME,
                                IDC_BOOK_BID5_VOLUME};
// Runs from ask 5 down to ask 1, unlike the two tables above, so an index here must not be paired
// with theirs. The labels are only coloured as a set.
constexpr int kLabelIds[10] = {IDC_BOOK_ASK5_LABEL, IDC_BOOK_ASK4_LABEL, IDC_BOOK_ASK3_LABEL, IDC_BOOK_ASK2_LABEL,
                               IDC_BOOK_ASK1_LABEL, IDC_BOOK_BID1_LABEL, IDC_BOOK_BID2_LABEL, IDC_BOOK_BID3_LABEL,
                               IDC_BOOK_BID4_LABEL, IDC_BOOK_BID5_LABEL};

}  // namespace

CTradeOrderSummaryDlg::CTradeOrderSummaryDlg() : hoverBrush_(::CreateSolidBrush(kHover)) {}

CTradeOrderSummaryDlg::~CTradeOrderSummaryDlg()
{
    ::DeleteObject(hoverBrush_);
}

BOOL CTradeOrderSummaryDlg::OnInitDialog(HWND, LPARAM)
{
    for (int id : kLabelIds)
        SetCtlColor(id, kGrey, kWhite);
    for (int level = 0; level < 10; ++level) {
        SetCtlColor(kPriceIds[level], kGrey, kWhite);
        SetCtlColor(kVolumeIds[level], kGrey, kWhite);
        // Prices can be picked, volumes cannot.
        clickable_.insert(kPriceIds[level]);
    }
    SetCtlColor(IDC_BOOK_LAST, kGrey, kWhite);
    SetCtlColor(IDC_BOOK_CHANGE, kGrey, kWhite);
    SetCtlColor(IDC_BOOK_LIMIT_UP, Utils::CColorTable::colors[5], kWhite);
    SetCtlColor(IDC_BOOK_LIMIT_DOWN, Utils::CColorTable::colors[7], kWhite);
    clickable_.insert({IDC_BOOK_LAST, IDC_BOOK_LIMIT_UP, IDC_BOOK_LIMIT_DOWN});
    hovered_ = 0;
    // FALSE keeps the dialog manager from moving the keyboard focus into this box.
    return FALSE;
}

void CTradeOrderSummaryDlg::Update()
{
    if (model == nullptr || m_hWnd == nullptr)
        return;
    Show(OrderBookView::Of(model->currentCommodity.orderBook, model->currentCommodity.detail));
}

void CTradeOrderSummaryDlg::Reset()
{
    if (m_hWnd != nullptr)
        Show(OrderBookView::Empty());
}

void CTradeOrderSummaryDlg::Show(const OrderBookView& view)
{
    // Must come first: it clears hovered_, so the next mouse move over the same price highlights
    // it again after the repaint.
    RestoreHovered();
    bestBid = view.bestBid;
    bestAsk = view.bestAsk;
    // The view has to use the order of the id tables: index 0 fills ask 1, index 5 fills bid 1.
    for (int level = 0; level < 10; ++level) {
        SetText(kPriceIds[level], view.prices[level].text, view.prices[level].colour);
        SetText(kVolumeIds[level], view.volumes[level], kGrey);
    }
    SetText(IDC_BOOK_LAST, view.last.text, view.last.colour);
    SetText(IDC_BOOK_CHANGE, view.changeRatio.text, view.changeRatio.colour);
    SetText(IDC_BOOK_LIMIT_UP, view.limitUp, Utils::CColorTable::colors[5]);
    SetText(IDC_BOOK_LIMIT_DOWN, view.limitDown, Utils::CColorTable::colors[7]);
    if (model != nullptr) {
        limitUp = model->currentCommodity.detail.limitUp;
        limitDown = model->currentCommodity.detail.limitDown;
    }
}

void CTradeOrderSummaryDlg::SetText(int id, const std::wstring& text, COLORREF colour)
{
    SetCtlColor(id, colour, kWhite);
    SetDlgItemText(id, text.c_str());
    ::InvalidateRect(GetDlgItem(id), nullptr, TRUE);
}

LRESULT CTradeOrderSummaryDlg::OnPriceDblClick(WORD, WORD id, HWND, BOOL&)
{
    if (clickable_.count(id) == 0)
        return 0;
    ATL::CStringW text;
    GetDlgItem(id).GetWindowText(text);
    // The price is read from the text on screen, so the user gets what was clicked; a text that
    // gives no price sends nothing.
    if (const std::optional<double> price = PriceOfBookText(text.GetStdString())) {
        // The message carries a pointer to this local, which is valid only because SendMessage
        // returns after the parent has handled it. A posted message would leave it dangling.
        double picked = *price;
        ::SendMessageW(GetParent(), WM_PRICE_PICKED, 0, reinterpret_cast<LPARAM>(&picked));
    }
    return 0;
}

void CTradeOrderSummaryDlg::RestoreHovered()
{
    if (hovered_ == 0)
        return;
    HWND control = GetDlgItem(hovered_);
    backColors[control] = hoveredBack_;
    brushes[control] = backgroundBrush;
    hovered_ = 0;
    ::InvalidateRect(control, nullptr, TRUE);
}

BOOL CTradeOrderSummaryDlg::OnSetCursor(HWND window, UINT, UINT)
{
    // The dialog's own surface counts as id 0, which is never clickable, so moving onto it ends
    // the highlight.
    const int id = window != nullptr && window != m_hWnd ? ::GetDlgCtrlID(window) : 0;
    if (hovered_ != 0 && hovered_ != id)
        RestoreHovered();
    if (clickable_.count(id) == 0) {
        SetMsgHandled(FALSE);
        return FALSE;
    }
    // The message repeats while the mouse moves. Saving the colour only on entry keeps kHover from
    // being stored as the one to restore.
    if (hovered_ != id) {
        hovered_ = id;
        hoveredBack_ = GetBkColor(window);
        backColors[window] = kHover;
        brushes[window] = hoverBrush_;
        ::InvalidateRect(window, nullptr, TRUE);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    // TRUE ends the handling here, so the default cursor does not replace the hand.
    return TRUE;
}

}  // namespace Views::Trade
