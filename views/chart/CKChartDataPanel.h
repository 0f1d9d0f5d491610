// Views::CKChartDataPanel: the small floating panel of the K-line page
// (template 345) with the values of the bar under the crosshair: date, open,
// high, low, close, volume, amount, change, turnover and amplitude, each in
// the colour of its direction. A child of the chart container, dragged
// anywhere by its body.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "core/CommodityData.h"
#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "views/chart/KLinePageIds.h"
#include "views/kline/DataPanelTexts.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

inline constexpr COLORREF kDataPanelBackground = 0x2D2A2C;

class CKChartDataPanel : public ATL::CDialogImpl<CKChartDataPanel>,
                         public Utils::CComponentDialog<CKChartDataPanel, kDataPanelBackground> {
public:
    enum { IDD = IDD_KLINE_DATA_PANEL };

    // Value controls in the order of DataPanelTexts' fields.
    static constexpr std::array<int, DataPanelTexts::kFieldCount> kValueControls = {
        IDC_DATA_PANEL_DATE,   IDC_DATA_PANEL_OPEN,   IDC_DATA_PANEL_HIGH,     IDC_DATA_PANEL_LOW,
        IDC_DATA_PANEL_CLOSE,  IDC_DATA_PANEL_VOLUME, IDC_DATA_PANEL_AMOUNT,   IDC_DATA_PANEL_CHANGE,
        IDC_DATA_PANEL_TURNOVER, IDC_DATA_PANEL_AMPLITUDE};

    // Fills the ten fields from the bar and writes them into the controls.
    void Update(const Core::CommodityData& data, const Core::KLineBar& bar, const Core::KLineBar* previous);
    // Empty fields in the colours the panel was created with.
    void Clear();

    std::array<std::wstring, DataPanelTexts::kFieldCount> fields;

    BEGIN_MSG_MAP(CKChartDataPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CKChartDataPanel, kDataPanelBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    // The whole panel is its caption: a drag anywhere moves it.
    LRESULT OnHitTest(UINT, WPARAM, LPARAM, BOOL&) { return HTCAPTION; }
    void WriteFields();
    void SetInitialColours();
};

}  // namespace Views
