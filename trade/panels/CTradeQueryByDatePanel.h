// Views::Trade::CTradeQueryByDatePanel<DS>: the trade panel that lists the
// records of a range of dates one page at a time. The data source DS gives
// the title, the columns and the request (GetTitle, InitColumns, Query); the
// panel owns the two date pickers, the query and page buttons, the page
// number, the busy state and the grid.
//
// Showing the panel queries again; a hidden panel sends nothing. While a
// query is out, its five controls are disabled.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/DatePickers.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/PanelWindow.h"
#include "trade/panels/QueryPanelIds.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kQueryPanelBackground = 0xFFFFFF;

template <class DS>
class CTradeQueryByDatePanel : public ATL::CDialogImpl<CTradeQueryByDatePanel<DS>>,
                               public WTL::CWinDataExchange<CTradeQueryByDatePanel<DS>>,
                               public Utils::CComponentDialog<CTradeQueryByDatePanel<DS>, kQueryPanelBackground>,
                               public Utils::CColorTable,
                               public CTradePanel<CTradeQueryByDatePanel<DS>>,
                               public DS,
                               public CTradePanelLock<CTradeQueryByDatePanel<DS>, 1> {
    using Component = Utils::CComponentDialog<CTradeQueryByDatePanel<DS>, kQueryPanelBackground>;
    using Busy = CTradePanelLock<CTradeQueryByDatePanel<DS>, 1>;

public:
    enum { IDD = IDD_DATE_RANGE_QUERY_PANEL };
    static constexpr int kBusyGroup = 0;
    static constexpr int kPageButtonGap = 5;
    static constexpr int kGridMargin = 15;

    CGridCtrl grid;
    HWND startPicker = nullptr;
    HWND endPicker = nullptr;

    CTradeQueryByDatePanel() = default;
    ~CTradeQueryByDatePanel() override
    {
        ClosePanelWindow(requests_, this->m_hWnd);
    }

    // A hidden child of the parent; the picker classes are registered first.
    HWND Create(HWND parent, LPARAM initParam = 0)
    {
        RegisterQueryControlClasses();
        return ATL::CDialogImpl<CTradeQueryByDatePanel<DS>>::Create(parent, initParam);
    }

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override { DS::GetTitle(text, colour); }
    void Show(int showCommand) override
    {
        ::ShowWindow(this->m_hWnd, showCommand);
        Refresh();
    }
    void Refresh() override
    {
        if (this->m_hWnd == nullptr || !::IsWindowVisible(this->m_hWnd)) {
            return;
        }
        const std::wstring startTime = PickerDateText(startPicker);
        const std::wstring endTime = PickerDateText(endPicker);
        Busy::Lock(kBusyGroup);
        requests_.Track(DS::Query(&grid, startTime, endTime, page, [this] { Busy::Unlock(kBusyGroup); }), "list", [this] { AskListAgain(); });
    }

    // A list answered with a session-lost code: asked again once the panel
    // can ask, owed until then (the panel or the trade window hidden).
    void AskListAgain()
    {
        if (this->m_hWnd != nullptr && ::IsWindowVisible(this->m_hWnd))
            Refresh();
        else
            requests_.Owe("list", [this] { AskListAgain(); });
    }

    void Layout(int cx, int cy)
    {
        if (grid.m_hWnd == nullptr) {
            return;
        }
        RECT gridRect = ChildRect(grid.m_hWnd);
        gridRect.right = cx - kGridMargin;
        gridRect.bottom = cy - kGridMargin;
        MoveTo(grid.m_hWnd, gridRect);
        const int nextLeft = PlaceButtonLeftOf(IDC_QUERY_NEXT_PAGE, gridRect.right - kPageButtonGap);
        PlaceButtonLeftOf(IDC_QUERY_PREVIOUS_PAGE, nextLeft - kPageButtonGap);
    }

    BEGIN_MSG_MAP(CTradeQueryByDatePanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_QUERY_RUN, OnQuery)
        COMMAND_ID_HANDLER_EX(IDC_QUERY_PREVIOUS_PAGE, PreviousPage)
        COMMAND_ID_HANDLER_EX(IDC_QUERY_NEXT_PAGE, NextPage)
        CHAIN_MSG_MAP(Component)
    END_MSG_MAP()

private:
    using CTradePanelBase::requests_;
    using CTradePanelBase::page;

    std::vector<AccountControl> AccountControls() override { return {AccountControl::Grid(grid)}; }

    BOOL OnInitDialog(HWND, LPARAM)
    {
        if (startPicker == nullptr) {
            startPicker = ::GetDlgItem(this->m_hWnd, IDC_QUERY_START_DATE);
        }
        if (endPicker == nullptr) {
            endPicker = ::GetDlgItem(this->m_hWnd, IDC_QUERY_END_DATE);
        }
        const RECT place = ChildRect(::GetDlgItem(this->m_hWnd, IDC_QUERY_GRID_PLACE));
        grid.Create(this->m_hWnd, place, nullptr, kPanelGridStyle);
        DS::InitColumns(grid);
        for (HWND picker : {startPicker, endPicker}) {
            ::SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"yyyy/MM/dd"));
        }
        MovePickerSevenDaysBack(startPicker);
        page = 1;
        for (const int id : {IDC_QUERY_RUN, IDC_QUERY_START_DATE, IDC_QUERY_END_DATE, IDC_QUERY_PREVIOUS_PAGE,
                             IDC_QUERY_NEXT_PAGE}) {
            Busy::AddControl(kBusyGroup, id);
        }
        return TRUE;
    }

    void OnQuery(UINT, int, HWND)
    {
        page = 1;
        Refresh();
    }

    void PreviousPage(UINT, int, HWND)
    {
        page = page - 1 > 1 ? page - 1 : 1;
        Refresh();
    }

    void NextPage(UINT, int, HWND)
    {
        ++page;
        Refresh();
    }

    RECT ChildRect(HWND child) const
    {
        return RectInParent(this->m_hWnd, child);
    }

    static void MoveTo(HWND child, const RECT& rect)
    {
        MoveWindowTo(child, rect);
    }

    // Keeps the button's size and top; its right edge goes to `right`.
    // Returns its new left edge.
    int PlaceButtonLeftOf(int id, int right)
    {
        HWND button = ::GetDlgItem(this->m_hWnd, id);
        RECT rect = ChildRect(button);
        const int width = rect.right - rect.left;
        rect.right = right;
        rect.left = right - width;
        MoveTo(button, rect);
        return rect.left;
    }
};

}  // namespace Views::Trade
