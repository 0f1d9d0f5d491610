// Views::Bars::CCommidityBottomBarDlg: the chart window's bar under the
// chart (template 249). Two tabs: tab A holds one owner-drawn button per
// indicator ("MACD" to "CR", id 8192 + kind), which sends
// WM_SELECT_INDICATOR with the kind to the chart window; tab B holds
// "缺省", "二图" and "三图", which do nothing. The chart window decides which
// buttons are drawn highlighted.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <map>
#include <set>

#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "views/chart/ChartWindowIds.h"
#include "windowlayer/COwnerDraw.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Bars {

inline constexpr COLORREF kIndicatorBarBackground = 0x201F1E;

class CCommidityBottomBarDlg : public ATL::CDialogImpl<CCommidityBottomBarDlg>,
                               public Utils::CComponentDialog<CCommidityBottomBarDlg, kIndicatorBarBackground>,
                               public WTL::COwnerDraw<CCommidityBottomBarDlg> {
public:
    enum { IDD = IDD_INDICATOR_BAR };
    static constexpr int kFirstIndicatorButton = 8193;
    static constexpr int kLastIndicatorButton = 8201;
    static constexpr int kDefaultLayoutButton = 9473;
    static constexpr int kRowLeft = 147;
    static constexpr int kRowButtonWidth = 61;
    static constexpr int kButtonHeight = 30;

    CCommidityBottomBarDlg() = default;
    ~CCommidityBottomBarDlg() override;

    void ShowTabA();
    void ShowTabB();
    void SetHighlight(int buttonId, bool highlighted);
    void ClearHighlights();
    bool IsHighlighted(int buttonId) const { return highlighted.count(buttonId) != 0; }
    // The ids of the row shown, ascending.
    std::set<int> RowIds() const;

    void Layout(int cx, int cy);
    void DrawItem(LPDRAWITEMSTRUCT item);
    void MeasureItem(LPMEASUREITEMSTRUCT item);

    std::array<WTL::CBitmapButton, 4> tabButtons;
    HIMAGELIST buttonImages = nullptr;
    std::map<int, HWND> rowButtons;
    std::set<int> highlighted;

    BEGIN_MSG_MAP(CCommidityBottomBarDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MESSAGE_HANDLER_EX(WM_COMMAND, OnCommand)
        CHAIN_MSG_MAP(WTL::COwnerDraw<CCommidityBottomBarDlg>)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CCommidityBottomBarDlg, kIndicatorBarBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM);
    void DestroyRow();
    void AddRowButton(int id, const wchar_t* text);
    void ShowTab(bool tabA);
};

}  // namespace Views::Bars
