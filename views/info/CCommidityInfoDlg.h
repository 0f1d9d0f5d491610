// Views::CCommidityInfoDlg: the 275-pixel column at the right of the chart
// window (template 245): code and name on the dark strip, 委比 and 委差, the
// five asks (卖⑤ at the top) and bids, the quote fields of the detail block
// and, under "分时成交", the latest trades in a quotes grid. Prices are
// coloured against the previous close. Over the sixteen prices the cell
// turns dark grey with a hand cursor; a double-click on a sell-side price
// asks the owner for a quick buy at it, on a buy-side price for a quick sell.
// It reads the model's current commodity when the chart window tells it
// that something changed; the texts and colours are InfoPanelTexts'.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "core/CommodityDetail.h"
#include "core/MarketDataModel.h"
#include "core/OrderBook.h"
#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "views/CQuotationGridView.h"
#include "views/GridRowSource.h"
#include "views/QuotationGridOwner.h"
#include "views/info/CommodityInfoOwner.h"
#include "views/info/InfoPanelIds.h"
#include "views/info/InfoPanelTexts.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

inline constexpr COLORREF kInfoPanelBackground = 0x393530;

class CCommidityInfoDlg : public ATL::CDialogImpl<CCommidityInfoDlg>,
                          public Utils::CComponentDialog<CCommidityInfoDlg, kInfoPanelBackground>,
                          public GridRowSource,
                          public QuotationGridOwner {
public:
    enum { IDD = IDD_INFORMATION_PANEL };
    static constexpr COLORREF kHoverBack = 0x404040;
    static constexpr int kWidth = 275;

    explicit CCommidityInfoDlg(Core::MarketDataModel& model);
    ~CCommidityInfoDlg() override;

    // Set before the panel is created; without it nothing is updated.
    CommodityInfoOwner* owner = nullptr;
    CQuotationGridView tradeGrid;

    void SetCode(const std::wstring& code, const std::wstring& name, double previousClose);
    void UpdateAll();
    void UpdateQuote();
    void UpdateBook();
    void UpdateTrades();

    // What a control shows, for tests and the GUI probe.
    std::wstring TextOf(int id) const;
    COLORREF TextColorOf(int id) const;
    COLORREF BackColorOf(int id) const;
    int HighlightedControl() const { return highlighted_; }
    const std::vector<InfoPanel::PanelTrade>& Trades() const { return trades_; }

    void Layout(int cx, int cy);

    // ---- the trade grid's source and owner
    int GetRowCount() override { return static_cast<int>(trades_.size()); }
    void SetupColumns(std::vector<GridColumn>& columns) override;
    bool FillRow(int index, QuotationGridRow& row) override;
    void OnSelectionChanged(const QuotationGridRow*) override {}
    void OpenRow(int) override {}
    void AddRowToCustomList(int) override {}

    BEGIN_MSG_MAP(CCommidityInfoDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CCommidityInfoDlg, kInfoPanelBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    void SetUpColors();
    // Text and colour of a value control; repainted only when one changed.
    void Show(int id, const std::wstring& text);
    void Show(int id, const InfoPanel::ColoredText& shown);
    void ShowPrice(int id, double price);
    void ClearHighlight();

    Core::MarketDataModel& model_;
    std::wstring code_;
    std::wstring name_;
    double previousClose_ = 0;
    std::map<int, std::wstring> texts_;
    std::vector<InfoPanel::PanelTrade> trades_;
    Core::CommodityDetail lastDetail_;
    Core::OrderBook lastBook_;
    HBRUSH darkBrush_ = nullptr;
    HBRUSH panelBrush_ = nullptr;
    HBRUSH hoverBrush_ = nullptr;
    int highlighted_ = 0;
    COLORREF savedBack_ = 0;
    HBRUSH savedBrush_ = nullptr;
};

}  // namespace Views
