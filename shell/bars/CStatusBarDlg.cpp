/*
 * Runs the status bar between two outside sources, the caller of its setters and its owner.
 * Initialisation binds the controls, shows zero values and asks for notices; afterwards one timer
 * polls the owner's clock and another moves the ticker, which starts only after a successful
 * reply. The setters store formatted text in members and ShowTexts copies it to the controls, so
 * they can be called without a window.
 */
#include "shell/bars/CStatusBarDlg.h"

#include "networking/ResultCodes.h"
#include "shell/bars/BarControls.h"
#include "shell/bars/StatusBarTexts.h"

namespace Views::Bars {

namespace {

// A COLORREF keeps blue in the high byte and red in the low one: 0xCA814B is red 0x4B, green 0x81,
// blue 0xCA.
constexpr COLORREF kLabelGrey = 0x999999;
constexpr COLORREF kTurnoverBlue = 0xCA814B;
constexpr COLORREF kSeparatorGrey = 0x413632;

}  // namespace

CStatusBarDlg::CStatusBarDlg(StatusBarOwner* owner)
    : owner_(owner), self_(std::make_shared<CStatusBarDlg*>(this))
{
}

// Clearing the pointer inside self_ covers a reply that has already locked it: such a reply still
// sees null.
CStatusBarDlg::~CStatusBarDlg()
{
    *self_ = nullptr;
    ticker.Reset();
}

BOOL CStatusBarDlg::OnInitDialog(HWND, LPARAM)
{
    // Must come first: until the exchange the control handles are null and the ticker window is
    // not attached.
    DoDataExchange(FALSE);
    ShowTexts();
    SetColours();
    tickerWindow.backgroundBrush = backgroundBrush;
    SetIndex(0.0, 0.0f);
    SetTurnover(0, 0.0);
    SetTimer(ID_TIMER_CLOCK, kClockInterval);
    ticker.host = tickerWindow.m_hWnd;
    ticker.linkColour = Color(8);
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    // Comes last so that even a reply delivered during the call finds the ticker's host, colour
    // and box in place.
    RequestNotices();
    return TRUE;
}

void CStatusBarDlg::SetColours()
{
    SetCtlColor(IDC_STATUSBAR_INDEX_LABEL, kLabelGrey, kStatusBarBackground);
    SetCtlColor(IDC_STATUSBAR_INDEX, Color(5), kStatusBarBackground);
    SetCtlColor(IDC_STATUSBAR_TURNOVER_LABEL, kLabelGrey, kStatusBarBackground);
    SetCtlColor(IDC_STATUSBAR_TURNOVER, kTurnoverBlue, kStatusBarBackground);
    SetCtlColor(IDC_STATUSBAR_SEPARATOR_1, kSeparatorGrey, kStatusBarBackground);
    SetCtlColor(IDC_STATUSBAR_SEPARATOR_2, kSeparatorGrey, kStatusBarBackground);
    SetCtlColor(IDC_STATUSBAR_TICKER, kSeparatorGrey, kStatusBarBackground);
    SetCtlColor(IDC_STATUSBAR_CLOCK, kLabelGrey, kStatusBarBackground);
}

void CStatusBarDlg::RequestNotices()
{
    if (owner_ == nullptr)
        return;
    // A weak pointer, so a pending request does not keep the shared pointer alive after the bar
    // has gone.
    std::weak_ptr<CStatusBarDlg*> bar = self_;
    owner_->RequestNotices(
        [bar](int code, const std::wstring& message, const std::list<Networking::NoticeItem>& notices) {
            if (const auto alive = bar.lock(); alive && *alive != nullptr)
                (*alive)->OnNoticesReceived(code, message, notices);
        });
}

void CStatusBarDlg::SetTurnover(uint64_t volume, double turnover)
{
    turnoverText = FormatTurnoverText(volume, turnover);
    ShowTexts();
}

void CStatusBarDlg::SetIndex(double index, float changePercent)
{
    indexText = FormatIndexText(index, changePercent);
    ShowTexts();
}

void CStatusBarDlg::ShowTexts()
{
    if (m_hWnd == nullptr)
        return;
    ::SetWindowTextW(clockControl, clockText.c_str());
    ::SetWindowTextW(indexControl, indexText.c_str());
    ::SetWindowTextW(turnoverControl, turnoverText.c_str());
}

void CStatusBarDlg::OnNoticesReceived(int code, const std::wstring&, const std::list<Networking::NoticeItem>& notices)
{
    if (code != RESCODE_SUCCESS)
        return;
    ticker.SetNotices(notices);
    // Setting a timer with the same id replaces it, so a second reply does not double the
    // scrolling speed.
    if (m_hWnd != nullptr)
        SetTimer(ID_TIMER_TICKER, kTickerInterval);
}

void CStatusBarDlg::Layout(int cx, int cy)
{
    StatusBarSizes sizes;
    sizes.indexLabel = WindowSize(indexLabel);
    sizes.index = WindowSize(indexControl);
    sizes.separator1 = WindowSize(separator1);
    sizes.turnoverLabel = WindowSize(turnoverLabel);
    sizes.turnover = WindowSize(turnoverControl);
    sizes.separator2 = WindowSize(separator2);
    sizes.clock = WindowSize(clockControl);

    const StatusBarLayout layout = LayoutStatusBar(cx, cy, sizes);
    MoveToBox(indexLabel, layout.indexLabel);
    MoveToBox(indexControl, layout.index);
    MoveToBox(separator1, layout.separator1);
    MoveToBox(turnoverLabel, layout.turnoverLabel);
    MoveToBox(turnoverControl, layout.turnover);
    MoveToBox(separator2, layout.separator2);
    MoveToBox(clockControl, layout.clock);
    MoveToBox(tickerWindow.m_hWnd, layout.ticker);
    // The other controls keep their measured size, but the ticker's window may have changed width,
    // so its contents are arranged again after the move.
    ticker.Relayout();
}

void CStatusBarDlg::OnTimer(UINT_PTR id)
{
    // A timer with another id is marked unhandled so that it goes on to the chained
    // CComponentDialog map.
    if (id == ID_TIMER_CLOCK)
        TickClock();
    else if (id == ID_TIMER_TICKER)
        TickTicker();
    else
        SetMsgHandled(FALSE);
}

void CStatusBarDlg::TickClock()
{
    if (owner_ == nullptr)
        return;
    clockText = FormatServerClock(owner_->ServerTimeSeconds());
    ::SetWindowTextW(clockControl, clockText.c_str());
}

void CStatusBarDlg::TickTicker()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(tickerWindow.m_hWnd, &cursor);
    // The cursor is read on every tick and converted to the ticker window's client coordinates;
    // over the notices the tick pauses instead of stepping.
    if (ticker.PointInArea(cursor))
        ticker.Pause();
    else
        ticker.Step();
}

LRESULT CStatusBarDlg::OnNcHitTest(WTL::CPoint)
{
    return HTTRANSPARENT;
}

void CStatusBarDlg::OnDestroy()
{
    // WM_DESTROY reaches a parent before its children are destroyed, so the host window still
    // exists here.
    ticker.Reset();
    SetMsgHandled(FALSE);
}

}  // namespace Views::Bars
