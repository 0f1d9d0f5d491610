// Views::CCommidityDetailDlg: the chart window's detail pane (template 252)
// for the pages "成交明细" and "分价表": a caption, the tick list or the
// price-volume table, one scroll bar for whichever is shown and the buttons
// "分笔", "资讯" and "分价" along the bottom. It reads the model's ticks and
// price table when the chart window passes on their notifications; scrolling
// the tick list to its top asks the server for the page of older ticks.
#pragma once

#include <windows.h>

#include <string>

#include "core/MarketDataModel.h"
#include "resources/resource.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "views/detail/CCommidityOrderTableView.h"
#include "views/detail/CCommidityPriceTableView.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

inline constexpr COLORREF kDetailPaneBackground = 0x121212;

class CCommidityDetailDlg : public ATL::CDialogImpl<CCommidityDetailDlg>,
                            public Utils::CComponentDialog<CCommidityDetailDlg, kDetailPaneBackground>,
                            public Utils::CColorTable {
public:
    enum { IDD = IDD_DETAIL };
    static constexpr int kCaptionId = 1005;
    static constexpr int kAreaId = 1033;
    static constexpr int kScrollBarId = 1117;
    static constexpr int kTicksButtonId = 1118;
    static constexpr int kNewsButtonId = 1119;
    static constexpr int kPricesButtonId = 1120;
    static constexpr COLORREF kScrollBarColor = 0x2D2D2C;

    explicit CCommidityDetailDlg(Core::MarketDataModel& model);
    ~CCommidityDetailDlg() override;

    CCommidityPriceTableView priceTable;
    CCommidityOrderTableView tickList;

    void ShowTickList();
    // The pane's own "分价": asks for the table when the model has none or
    // the table awaits an answer, then shows it.
    void ShowPriceTable();
    // Shows the table whose answer the caller has just asked for.
    void ShowAskedPriceTable();
    void OnTicksChanged();
    void OnPriceTableChanged();
    // The model's price table was replaced by the server's answer.
    void OnPriceTableReplaced();
    // Another commodity or trading day: the tick list shows the newest page
    // of the model's ticks, with its caption and scroll range.
    void StartAfresh();
    // The price-volume table is emptied until the model's table is replaced;
    // shown afterwards, it asks for it.
    void AwaitPriceTable();
    // The commodity's previous close, which both views colour prices against.
    void SetReferencePrice(double previousClose);
    // Sends the request for the page of ticks before the oldest one held.
    void RequestOlderTicks();

    // Which view the pane shows (its own visibility, whatever its parents').
    bool TickListShown() const { return HasVisibleStyle(tickList.m_hWnd); }
    bool PriceTableShown() const { return HasVisibleStyle(priceTable.m_hWnd); }
    int ScrollPosition() const;
    int ScrollMaximum() const;
    std::wstring Caption() const;

    void Layout(int cx, int cy);

    BEGIN_MSG_MAP(CCommidityDetailDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
        COMMAND_ID_HANDLER_EX(kTicksButtonId, OnTicksButton)
        COMMAND_ID_HANDLER_EX(kNewsButtonId, OnNewsButton)
        COMMAND_ID_HANDLER_EX(kPricesButtonId, OnPricesButton)
        MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_CTLCOLORSCROLLBAR, OnCtlColorScrollBar)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CCommidityDetailDlg, kDetailPaneBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnDrawItem(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void OnTicksButton(UINT, int, HWND);
    void OnNewsButton(UINT, int, HWND) {}
    void OnPricesButton(UINT, int, HWND);
    LRESULT OnVScroll(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnCtlColorScrollBar(UINT, WPARAM, LPARAM, BOOL&);

    // Range 0 .. max (at least 0) and the position, clamped into it.
    void SetScroll(int max, int position);
    // Scrolls the view shown to the position and puts the thumb there.
    void ScrollShownTo(int position);
    void UpdateTickCaption();
    void RepaintButtons();
    static bool HasVisibleStyle(HWND window)
    {
        return window && (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    }

    Core::MarketDataModel& model_;
    HBRUSH captionBrush_ = nullptr;
    HBRUSH scrollBarBrush_ = nullptr;
    HWND scrollBar_ = nullptr;
};

}  // namespace Views
