// The status bar: the 30-pixel strip at the bottom of the main window
// (template 223) with the composite index and its change, the market's
// volume and turnover, the scrolling notices and the server clock. The
// market summary comes from the quote connection (SetTurnover), the clock
// and the notices from its StatusBarOwner. It lets hit tests through, so
// the main window can make its right end a sizing corner.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "networking/NoticeItem.h"
#include "resources/resource.h"
#include "shell/bars/BarControlIds.h"
#include "shell/bars/CNotifyStatic.h"
#include "shell/bars/NoticeTicker.h"
#include "shell/bars/StatusBarOwner.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Bars {

inline constexpr COLORREF kStatusBarBackground = 0x110E0D;

class CStatusBarDlg : public ATL::CDialogImpl<CStatusBarDlg>,
                      public WTL::CWinDataExchange<CStatusBarDlg>,
                      public Utils::CComponentDialog<CStatusBarDlg, kStatusBarBackground>,
                      public Utils::CColorTable {
public:
    enum { IDD = IDD_STATUSBAR };
    enum : UINT_PTR { ID_TIMER_CLOCK = 1, ID_TIMER_TICKER = 2 };
    static constexpr UINT kClockInterval = 500;
    static constexpr UINT kTickerInterval = 100;

    explicit CStatusBarDlg(StatusBarOwner* owner = nullptr);
    ~CStatusBarDlg() override;

    HWND indexLabel = nullptr;
    HWND indexControl = nullptr;
    HWND turnoverLabel = nullptr;
    HWND turnoverControl = nullptr;
    CNotifyStatic tickerWindow;
    HWND clockControl = nullptr;
    HWND separator1 = nullptr;
    HWND separator2 = nullptr;
    std::wstring clockText;
    std::wstring indexText;
    std::wstring turnoverText;
    NoticeTicker ticker;

    void SetOwner(StatusBarOwner* owner) { owner_ = owner; }

    // The market summary: volume and turnover in units of 10 000.
    void SetTurnover(uint64_t volume, double turnover);
    void SetIndex(double index, float changePercent);
    // The reply to the notice request: on success the ticker starts.
    void OnNoticesReceived(int code, const std::wstring& message, const std::list<Networking::NoticeItem>& notices);

    void Layout(int cx, int cy);

    BEGIN_DDX_MAP(CStatusBarDlg)
        DDX_CONTROL_HANDLE(IDC_STATUSBAR_INDEX_LABEL, indexLabel)
        DDX_CONTROL_HANDLE(IDC_STATUSBAR_INDEX, indexControl)
        DDX_CONTROL_HANDLE(IDC_STATUSBAR_TURNOVER_LABEL, turnoverLabel)
        DDX_CONTROL_HANDLE(IDC_STATUSBAR_TURNOVER, turnoverControl)
        DDX_CONTROL(IDC_STATUSBAR_TICKER, tickerWindow)
        DDX_CONTROL_HANDLE(IDC_STATUSBAR_CLOCK, clockControl)
        DDX_CONTROL_HANDLE(IDC_STATUSBAR_SEPARATOR_1, separator1)
        DDX_CONTROL_HANDLE(IDC_STATUSBAR_SEPARATOR_2, separator2)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CStatusBarDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_TIMER(OnTimer)
        MSG_WM_NCHITTEST(OnNcHitTest)
        MSG_WM_DESTROY(OnDestroy)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CStatusBarDlg, kStatusBarBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void SetColours();
    void RequestNotices();
    void ShowTexts();
    void OnTimer(UINT_PTR id);
    void TickClock();
    void TickTicker();
    LRESULT OnNcHitTest(WTL::CPoint point);
    void OnDestroy();

    StatusBarOwner* owner_;
    // Lets a late notice reply find out that the bar is gone.
    std::shared_ptr<CStatusBarDlg*> self_;
};

}  // namespace Views::Bars
