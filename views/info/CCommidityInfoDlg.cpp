/*
 * Fills and lays out the quote panel and turns mouse actions on its prices into order requests.
 * The update methods read the model's current commodity, or ask the owner for ticks, and pass
 * formatted texts to the Show overloads, which remember the last text and colours of each control
 * and touch only what differs. Trades take another path: they are stored in a vector from which
 * the grid fetches its rows. Hovering temporarily replaces a price's back colour, and Show
 * respects that until the highlight is cleared. Code, name and previous close may be set before
 * the window exists and are shown once it is created.
 */
#include "views/info/CCommidityInfoDlg.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "ui/CColorTable.h"

namespace Views {

namespace {

using InfoPanel::ColoredText;

constexpr int kRowHeight = 22;
constexpr int kGroupPadding = 4;
constexpr int kStripHeight = 30;
constexpr int kTitleHeight = 24;

COLORREF Entry(int index)
{
    return Utils::CColorTable::Color(static_cast<size_t>(index));
}

// A row of a group: label, value, and optionally a second label and value
// (or, in the book, the volume in the third place).
struct RowIds {
    int label;
    int value;
    int label2;
    int value2;
};

// Rows from top to bottom. Layout reserves a fixed five rows for this group, so a row added here
// needs a larger GroupHeight argument there as well.
constexpr std::array<RowIds, 5> kQuoteRows = {{
    {IDC_INFO_LAST_LABEL, IDC_INFO_LAST, IDC_INFO_RATIO_CHANGE_LABEL, IDC_INFO_CHANGE_RATIO},
    {IDC_INFO_CHANGE_LABEL, IDC_INFO_CHANGE, IDC_INFO_OPEN_LABEL, IDC_INFO_OPEN},
    {IDC_INFO_HIGH_LABEL, IDC_INFO_HIGH, IDC_INFO_LOW_LABEL, IDC_INFO_LOW},
    {IDC_INFO_TOTAL_VOLUME_LABEL, IDC_INFO_TOTAL_VOLUME, IDC_INFO_CURRENT_VOLUME_LABEL, IDC_INFO_CURRENT_VOLUME},
    {IDC_INFO_AMOUNT_LABEL, IDC_INFO_AMOUNT, IDC_INFO_TURNOVER_LABEL, IDC_INFO_TURNOVER},
}};
// Layout reserves two rows for these, in the same way as for the quote rows.
constexpr std::array<RowIds, 2> kVolumeRows = {{
    {IDC_INFO_OUTER_LABEL, IDC_INFO_OUTER_VOLUME, IDC_INFO_INNER_LABEL, IDC_INFO_INNER_VOLUME},
    {IDC_INFO_LIMIT_UP_LABEL, IDC_INFO_LIMIT_UP, IDC_INFO_LIMIT_DOWN_LABEL, IDC_INFO_LIMIT_DOWN},
}};
constexpr RowIds kTotalsRow = {IDC_INFO_TOTAL_VALUE_LABEL, IDC_INFO_TOTAL_VALUE, IDC_INFO_TOTAL_QUANTITY_LABEL,
                               IDC_INFO_TOTAL_QUANTITY};
constexpr RowIds kBalanceRow = {IDC_INFO_RATIO_LABEL, IDC_INFO_RATIO, IDC_INFO_DIFFERENCE_LABEL, IDC_INFO_DIFFERENCE};

// Text colours of the value controls at set-up (entries of the colour table).
constexpr std::array<std::pair<int, int>, 20> kValueColors = {{
    {IDC_INFO_RATIO, 5},          {IDC_INFO_DIFFERENCE, 5},     {IDC_INFO_LAST, 6},
    {IDC_INFO_CHANGE, 6},         {IDC_INFO_HIGH, 5},           {IDC_INFO_TOTAL_VOLUME, 9},
    {IDC_INFO_AMOUNT, 9},         {IDC_INFO_CHANGE_RATIO, 6},   {IDC_INFO_OPEN, 6},
    {IDC_INFO_LOW, 6},            {IDC_INFO_CURRENT_VOLUME, 9}, {IDC_INFO_TURNOVER, 11},
    {IDC_INFO_OUTER_VOLUME, 5},   {IDC_INFO_INNER_VOLUME, 6},   {IDC_INFO_LIMIT_UP, 5},
    {IDC_INFO_LIMIT_DOWN, 6},     {IDC_INFO_TOTAL_VALUE, 5},    {IDC_INFO_TOTAL_QUANTITY, 5},
    {IDC_INFO_CODE, 9},           {IDC_INFO_NAME, 10},
}};

constexpr int kGroups[] = {IDC_INFO_GROUP_BALANCE, IDC_INFO_GROUP_ASKS, IDC_INFO_GROUP_BIDS,
                           IDC_INFO_GROUP_QUOTE,   IDC_INFO_GROUP_VOLUMES, IDC_INFO_GROUP_TOTALS};

// The rows plus padding above and below: one row takes 30 pixels, two take 52 and five take 118.
int GroupHeight(int rows)
{
    return rows * kRowHeight + 2 * kGroupPadding;
}

}  // namespace

CCommidityInfoDlg::CCommidityInfoDlg(Core::MarketDataModel& model) : model_(model) {}

// The brushes belong to the panel and stay null until SetUpColors has run, so a panel whose window
// was never created deletes nothing.
CCommidityInfoDlg::~CCommidityInfoDlg()
{
    for (HBRUSH brush : {darkBrush_, panelBrush_, hoverBrush_})
        if (brush)
            ::DeleteObject(brush);
}

// Builds the grid first, then colours, then positions, then values. The colours must come before
// the values, because SetUpColors would overwrite the colours that the update methods choose by
// price.
BOOL CCommidityInfoDlg::OnInitDialog(HWND, LPARAM)
{
    tradeGrid.SetOwner(this);
    tradeGrid.SetSource(this);
    tradeGrid.rows.rowHeight = kRowHeight;
    tradeGrid.fontHeight = 19;
    tradeGrid.rows.showHeader = false;
    tradeGrid.rows.mouseEnabled = false;
    tradeGrid.rows.keyboardEnabled = false;
    tradeGrid.rows.headerGap = 3;
    tradeGrid.rows.fixedColumns = 3;
    // Created with an empty rectangle; the Layout call below gives the grid its real place and
    // size.
    tradeGrid.Create(m_hWnd, RECT{0, 0, 0, 0}, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    tradeGrid.ResetGrid();

    SetUpColors();
    // SetCode only stores its arguments while there is no window, so the stored values are passed
    // through again now that the controls exist.
    SetCode(code_, name_, previousClose_);
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    UpdateQuote();
    UpdateBook();
    UpdateTrades();
    // FALSE tells the dialog manager not to move the keyboard focus to a control of the panel.
    return FALSE;
}

// Works from the general to the particular: grey text for the whole range of panel controls, then
// the value colours, then the dark backs. Later steps overwrite earlier ones, so their order
// matters.
void CCommidityInfoDlg::SetUpColors()
{
    darkBrush_ = ::CreateSolidBrush(Entry(13));
    panelBrush_ = ::CreateSolidBrush(Entry(14));
    hoverBrush_ = ::CreateSolidBrush(kHoverBack);
    const COLORREF grey = Entry(12);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (id >= IDC_INFO_TOP_STRIP && id <= IDC_INFO_TRADES_TITLE)
            SetCtlColor(id, grey, Entry(14), panelBrush_);
    }
    for (const auto& [id, entry] : kValueColors)
        SetCtlColor(id, Entry(entry), Entry(14), panelBrush_);
    // The five controls of each kind must have consecutive ids, since they are reached by adding
    // the level to the first one.
    for (int level = 0; level < 5; ++level) {
        SetCtlColor(IDC_INFO_ASK_PRICE_5 + level, Entry(6), Entry(14), panelBrush_);
        SetCtlColor(IDC_INFO_ASK_VOLUME_5 + level, Entry(9), Entry(14), panelBrush_);
        SetCtlColor(IDC_INFO_BID_PRICE_1 + level, Entry(6), Entry(14), panelBrush_);
        SetCtlColor(IDC_INFO_BID_VOLUME_1 + level, Entry(9), Entry(14), panelBrush_);
    }
    // Only the back colour and brush are replaced here; code and name keep the text colours they
    // got from kValueColors.
    for (int id : {IDC_INFO_TOP_STRIP, IDC_INFO_CODE, IDC_INFO_NAME, IDC_INFO_TRADES_TITLE}) {
        HWND control = GetDlgItem(id);
        backColors[control] = Entry(13);
        brushes[control] = darkBrush_;
    }
}

// Stacks the groups from top to bottom, with y as the top of the next one and a gap of one pixel
// after each. The heights above the trade grid are fixed and add up to 528, so only the grid grows
// or shrinks with the window height.
void CCommidityInfoDlg::Layout(int cx, int cy)
{
    if (!m_hWnd)
        return;
    // Every block starts at x = 1, so one pixel less keeps its right edge inside the client area.
    const int width = std::max(0, cx - 1);
    int y = 0;
    // Moves without repainting, since the whole panel is invalidated once at the end. Ids without
    // a control are skipped.
    auto place = [this](int id, int x, int top, int w, int h) {
        if (HWND control = GetDlgItem(id))
            ::MoveWindow(control, x, top, w, h, FALSE);
    };
    // Two label and value pairs side by side: the first spans x = 8 to 132, the second 142 to 266,
    // which fits in the panel's 275 pixels.
    auto placeRow = [&](const RowIds& row, int top) {
        place(row.label, 8, top, 36, kRowHeight);
        place(row.value, 44, top, 88, kRowHeight);
        place(row.label2, 142, top, 36, kRowHeight);
        place(row.value2, 178, top, 88, kRowHeight);
    };

    place(IDC_INFO_TOP_STRIP, 1, y, width, kStripHeight);
    place(IDC_INFO_CODE, 8, y + 4, 80, kRowHeight);
    place(IDC_INFO_NAME, 95, y + 4, 170, kRowHeight);
    y += kStripHeight + 1;

    place(IDC_INFO_GROUP_BALANCE, 1, y, width, GroupHeight(1));
    placeRow(kBalanceRow, y + kGroupPadding);
    y += GroupHeight(1) + 1;

    place(IDC_INFO_GROUP_ASKS, 1, y, width, GroupHeight(5));
    // Row 0 is the fifth ask and row 4 the first, so the best ask ends up next to the bids below.
    for (int r = 0; r < 5; ++r) {
        const int top = y + kGroupPadding + r * kRowHeight;
        place(IDC_INFO_ASK_LABEL_5 + r, 8, top, 40, kRowHeight);
        place(IDC_INFO_ASK_PRICE_5 + r, 50, top, 100, kRowHeight);
        place(IDC_INFO_ASK_VOLUME_5 + r, 155, top, 108, kRowHeight);
    }
    y += GroupHeight(5) + 1;

    place(IDC_INFO_GROUP_BIDS, 1, y, width, GroupHeight(5));
    for (int r = 0; r < 5; ++r) {
        const int top = y + kGroupPadding + r * kRowHeight;
        place(IDC_INFO_BID_LABEL_1 + r, 8, top, 40, kRowHeight);
        place(IDC_INFO_BID_PRICE_1 + r, 50, top, 100, kRowHeight);
        place(IDC_INFO_BID_VOLUME_1 + r, 155, top, 108, kRowHeight);
    }
    y += GroupHeight(5) + 1;

    place(IDC_INFO_GROUP_QUOTE, 1, y, width, GroupHeight(5));
    for (size_t r = 0; r < kQuoteRows.size(); ++r)
        placeRow(kQuoteRows[r], y + kGroupPadding + static_cast<int>(r) * kRowHeight);
    y += GroupHeight(5) + 1;

    place(IDC_INFO_GROUP_VOLUMES, 1, y, width, GroupHeight(2));
    for (size_t r = 0; r < kVolumeRows.size(); ++r)
        placeRow(kVolumeRows[r], y + kGroupPadding + static_cast<int>(r) * kRowHeight);
    y += GroupHeight(2) + 1;

    place(IDC_INFO_GROUP_TOTALS, 1, y, width, GroupHeight(1));
    placeRow(kTotalsRow, y + kGroupPadding);
    y += GroupHeight(1) + 1;

    place(IDC_INFO_TRADES_TITLE, 1, y, width, kTitleHeight);
    y += kTitleHeight + 1;

    // The grid may not exist yet. In a client area of 528 pixels or less it gets height 0 rather
    // than a negative one.
    if (tradeGrid.m_hWnd)
        tradeGrid.MoveWindow(1, y, width, std::max(0, cy - y));
    Invalidate();
    // A new height can change how many rows fit, and the number of trades requested depends on
    // that.
    UpdateTrades();
}

// ---- values

void CCommidityInfoDlg::SetCode(const std::wstring& code, const std::wstring& name, double previousClose)
{
    // Stored even without a window, for OnInitDialog to show later. The price fields keep their
    // present colours until UpdateQuote and UpdateBook run again with the new previous close.
    code_ = code;
    name_ = name;
    previousClose_ = previousClose;
    if (!m_hWnd)
        return;
    // The plain text overload leaves colours alone, so code and name keep the dark back of the
    // strip; the coloured one would give them the panel's back.
    Show(IDC_INFO_CODE, code_);
    Show(IDC_INFO_NAME, name_);
}

void CCommidityInfoDlg::UpdateAll()
{
    UpdateQuote();
    UpdateBook();
    UpdateTrades();
}

void CCommidityInfoDlg::UpdateQuote()
{
    if (!owner || !m_hWnd)
        return;
    Core::CommodityDetail detail = model_.currentCommodity.detail;
    ShowPrice(IDC_INFO_LAST, detail.last);
    ShowPrice(IDC_INFO_OPEN, detail.open);
    ShowPrice(IDC_INFO_HIGH, detail.high);
    ShowPrice(IDC_INFO_LOW, detail.low);
    Show(IDC_INFO_CHANGE, InfoPanel::ChangeField(detail.change));
    Show(IDC_INFO_CHANGE_RATIO, InfoPanel::ChangeRatioField(detail.changeRatio));
    Show(IDC_INFO_TOTAL_VOLUME, std::to_wstring(detail.totalVolume));
    Show(IDC_INFO_CURRENT_VOLUME, std::to_wstring(detail.curVolume));
    Show(IDC_INFO_AMOUNT, InfoPanel::AmountText(detail.amount));
    Show(IDC_INFO_TURNOVER, InfoPanel::PercentText(detail.turnoverPct));
    Show(IDC_INFO_OUTER_VOLUME, std::to_wstring(detail.outerVolume));
    Show(IDC_INFO_INNER_VOLUME, std::to_wstring(detail.innerVolume));
    // The current commodity may be absent from the model's list; the listed limits then count as
    // 0, and LimitText still receives those of the detail block.
    const Core::CommodityInfo* listed = model_.FindCommodity(model_.currentCommodity.code);
    const std::wstring limitUp = InfoPanel::LimitText(listed ? listed->limitUp : 0, detail.limitUp);
    const std::wstring limitDown = InfoPanel::LimitText(listed ? listed->limitDown : 0, detail.limitDown);
    Show(IDC_INFO_LIMIT_UP, limitUp);
    Show(IDC_INFO_LIMIT_DOWN, limitDown);
    Show(IDC_INFO_TOTAL_VALUE, InfoPanel::TenThousandsText(detail.totalValue));
    Show(IDC_INFO_TOTAL_QUANTITY, InfoPanel::TenThousandsText(detail.totalQuantity));
    detail.limitUp = _wtof(limitUp.c_str());
    detail.limitDown = _wtof(limitDown.c_str());
    lastDetail_ = detail;
}

void CCommidityInfoDlg::UpdateBook()
{
    if (!owner || !m_hWnd)
        return;
    // Entries 0 to 4 are asks 1 to 5 and entries 5 to 9 are bids 1 to 5. Entry 0 therefore goes to
    // the control four ids after the fifth ask, while entry 5 goes to the first bid.
    const Core::OrderBook& book = model_.currentCommodity.orderBook;
    for (int level = 0; level < 5; ++level) {
        // Level 1 of the asks sits at the bottom of their group.
        ShowPrice(IDC_INFO_ASK_PRICE_5 + 4 - level, book.price[level]);
        Show(IDC_INFO_ASK_VOLUME_5 + 4 - level, InfoPanel::BookVolumeText(book.volume[level]));
        ShowPrice(IDC_INFO_BID_PRICE_1 + level, book.price[level + 5]);
        Show(IDC_INFO_BID_VOLUME_1 + level, InfoPanel::BookVolumeText(book.volume[level + 5]));
    }
    const InfoPanel::BookBalance balance = InfoPanel::BalanceOf(book);
    Show(IDC_INFO_RATIO, balance.ratio);
    Show(IDC_INFO_DIFFERENCE, balance.difference);
    lastBook_ = book;
}

void CCommidityInfoDlg::UpdateTrades()
{
    if (!owner || !tradeGrid.m_hWnd)
        return;
    std::vector<InfoPanel::PanelTrade> latest;
    // One more than fits, so that the lowest row still has its older trade.
    owner->GetLatestTicks(tradeGrid.rows.VisibleSlots() + 1, latest);
    // The new trades must be in place before the grid is reset, because GetRowCount and FillRow
    // answer from trades_.
    trades_.swap(latest);
    tradeGrid.ResetGrid();
    tradeGrid.Invalidate(FALSE);
}

void CCommidityInfoDlg::ShowPrice(int id, double price)
{
    Show(id, InfoPanel::PriceField(price, previousClose_));
}

// Compares the colour before storing it, so that a change of colour alone can be noticed.
void CCommidityInfoDlg::Show(int id, const ColoredText& shown)
{
    HWND control = GetDlgItem(id);
    const bool recolored = textColors[control] != shown.color;
    textColors[control] = shown.color;
    // While the mouse is over a price its hover back must survive an update; ClearHighlight
    // restores the normal back later. All other controls return to the panel's back here.
    if (id != highlighted_) {
        backColors[control] = Entry(14);
        brushes[control] = panelBrush_;
    }
    Show(id, shown.text);
    // Setting a text repaints the control, but a price can keep its text and change colour, for
    // example after a new previous close, and then needs its own repaint.
    if (recolored && control)
        ::InvalidateRect(control, nullptr, TRUE);
}

// Compares with the text last set for this id, not with what the control holds. Text written to a
// control by another route would go unnoticed, so all changes should pass through here.
void CCommidityInfoDlg::Show(int id, const std::wstring& text)
{
    std::wstring& held = texts_[id];
    if (held == text && ::IsWindow(GetDlgItem(id)))
        return;
    held = text;
    SetDlgItemText(id, text.c_str());
}

std::wstring CCommidityInfoDlg::TextOf(int id) const
{
    // Longer texts are cut to 127 characters plus the terminating zero.
    wchar_t text[128] = {};
    ::GetDlgItemTextW(m_hWnd, id, text, 128);
    return text;
}

COLORREF CCommidityInfoDlg::TextColorOf(int id) const
{
    return GetTextColor(::GetDlgItem(m_hWnd, id));
}

COLORREF CCommidityInfoDlg::BackColorOf(int id) const
{
    return GetBkColor(::GetDlgItem(m_hWnd, id));
}

// ---- the trade grid

void CCommidityInfoDlg::SetupColumns(std::vector<GridColumn>& columns)
{
    // FillRow adds its cells in this same order: time, price, volume.
    columns.push_back({L"时间", 80});
    columns.push_back({L"成交价", 130});
    columns.push_back({L"成交量", 70});
}

bool CCommidityInfoDlg::FillRow(int index, QuotationGridRow& row)
{
    if (index < 0 || static_cast<size_t>(index) >= trades_.size())
        return false;
    const size_t i = static_cast<size_t>(index);
    // Trades run from newest to oldest, so the next element is the older neighbour that TradeRow
    // receives. With 10 visible rows, 11 trades are requested and row 9 is paired with trade 10;
    // the very last trade has no neighbour and passes null.
    const InfoPanel::PanelTrade* older = i + 1 < trades_.size() ? &trades_[i + 1] : nullptr;
    const InfoPanel::TradeRowTexts texts = InfoPanel::TradeRow(trades_[i], older, previousClose_);
    row.AddTextCell(texts.time.text, texts.time.color, DT_RIGHT);
    row.AddTextCell(texts.price.text, texts.price.color);
    row.AddTextCell(texts.volume.text, texts.volume.color);
    row.filled = true;
    return true;
}

// ---- mouse

LRESULT CCommidityInfoDlg::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    const int id = LOWORD(wParam);
    // Only double-clicks on static controls matter here. Clearing handled lets the message map
    // pass other commands on to the base dialog.
    if (HIWORD(wParam) != STN_DBLCLK || !owner) {
        handled = FALSE;
        return 0;
    }
    // The price comes from the text on screen, so the order uses what the user saw when
    // double-clicking, even if the model has moved on since.
    const std::optional<InfoPanel::QuickOrderRequest> order = InfoPanel::QuickOrderFor(id, TextOf(id));
    if (!order) {
        handled = FALSE;
        return 0;
    }
    if (order->buy)
        owner->QuickBuyAt(order->price);
    else
        owner->QuickSellAt(order->price);
    return 0;
}

LRESULT CCommidityInfoDlg::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    HWND over = reinterpret_cast<HWND>(wParam);
    // Id 0 stands for the bare panel or no window at all, which matches no price and so ends any
    // highlight.
    const int id = over && over != m_hWnd ? ::GetDlgCtrlID(over) : 0;
    const bool price = InfoPanel::IsSellSidePrice(id) || InfoPanel::IsBuySidePrice(id);
    // The saved colours have room for one control only, so the old highlight must be undone before
    // another price is saved.
    if (highlighted_ && highlighted_ != id)
        ClearHighlight();
    if (!price) {
        handled = FALSE;
        return 0;
    }
    // This message repeats with every mouse movement. Saving again over the same price would store
    // the hover colours as the normal ones, and the cell would stay dark afterwards.
    if (highlighted_ != id) {
        highlighted_ = id;
        savedBack_ = backColors[over];
        savedBrush_ = brushes[over];
        backColors[over] = kHoverBack;
        brushes[over] = hoverBrush_;
        ::InvalidateRect(over, nullptr, TRUE);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    // TRUE ends the processing of the message; default handling would otherwise replace the hand
    // cursor.
    return TRUE;
}

// Puts back the colours saved on entering the price. The caller must make sure that a control is
// highlighted, and the id is reset only after it has served to find that control.
void CCommidityInfoDlg::ClearHighlight()
{
    HWND control = GetDlgItem(highlighted_);
    backColors[control] = savedBack_;
    brushes[control] = savedBrush_;
    highlighted_ = 0;
    if (control)
        ::InvalidateRect(control, nullptr, TRUE);
}

}  // namespace Views
