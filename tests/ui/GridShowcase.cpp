// grid_showcase: a grid control with every cell type, row numbers, a
// selected row, owner colours and a title too wide for its column, for the
// GUI test to look at and drag. A label under the grid shows the width of the
// first column; the "关闭" button ends the program with 1. Gives up by itself
// after a minute.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "ui/CGridCtrl.h"
#include "ui/CGridCtrlCells.h"
#include "windowlayer/WindowLayer.h"

namespace {

// Runs a single pop-up frame around one grid and reports how the run ended through the process
// exit code. wWinMain creates the frame, its WM_CREATE handler builds and fills the grid and
// starts two timers, and the message loop then runs until OnDestroy posts exitCode. Both the
// button and the give-up timer end in DestroyWindow, so exitCode alone tells them apart: 1 for the
// button, 3 for anything else. While painting, the grid calls back into the frame, its listener,
// for colours.
constexpr int kWidth = 1000;
constexpr int kHeight = 330;
constexpr int kCloseId = 1001;
constexpr int kWidthLabelId = 1002;
constexpr UINT_PTR kWidthTimer = 1;
constexpr UINT_PTR kGiveUpTimer = 2;

// Returns the moment as a VT_DATE, a double counting days since 30 December 1899 with the time of
// day as the fraction, so 12:00 adds 0.5. Seconds stay zero. The explicit VT_DATE matters: without
// it the variant would hold a plain number.
ATL::CComVariant DateTime(int year, int month, int day, int hour, int minute)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    double value = 0;
    ::SystemTimeToVariantTime(&time, &value);
    return ATL::CComVariant(value, VT_DATE);
}

// Overrides just the two colour callbacks; the rest of the listener keeps the base class's
// behaviour.
class ShowcaseFrame : public ATL::CWindowImpl<ShowcaseFrame, ATL::CWindow, ATL::CFrameWinTraits>,
                      public CGridCtrl::CListener {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.GridShowcase", CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE)

    int exitCode = 3;

    BEGIN_MSG_MAP(ShowcaseFrame)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        COMMAND_ID_HANDLER(kCloseId, OnClose)
    END_MSG_MAP()

    COLORREF GetCellBkColor(CGridCtrl*, int, int row, const wchar_t*) override
    {
        return row == 4 ? RGB(255, 236, 160) : CGridCtrl::kDefaultColor;
    }
    COLORREF GetCellTextColor(CGridCtrl*, int, int row, const wchar_t* column) override
    {
        // The name arrives as a pointer, so it is wrapped in a string to compare the text and not
        // the address.
        if (std::wstring(column) == L"方向") {
            // The colour follows the row's parity, not the cell's value. Fill stores 1 for even i
            // and 2 for odd i, so the two agree except at i = 6.
            return row % 2 ? RGB(0, 128, 0) : RGB(220, 0, 0);
        }
        return CGridCtrl::kDefaultColor;
    }

private:
    // The order counts: the grid window must exist before Fill sends it messages, and the label
    // and button must exist before they are given a font and before the timer writes to the label.
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&)
    {
        // Added with |= so that the grid's default flags stay on.
        grid_.grid.flags |= CGridCtrl::kRowCommands;
        grid_.Create(m_hWnd, RECT{10, 10, kWidth - 10, kHeight - 60}, nullptr,
                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 0, 0);
        grid_.grid.listener = this;
        Fill();
        label_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, kHeight - 45, 300, 20, m_hWnd,
                                   reinterpret_cast<HMENU>(kWidthLabelId), nullptr, nullptr);
        ::CreateWindowExW(0, L"BUTTON", L"关闭", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kWidth - 100,
                          kHeight - 50, 80, 26, m_hWnd, reinterpret_cast<HMENU>(kCloseId), nullptr, nullptr);
        // New controls start with the old system font. The stock font belongs to Windows, so
        // nobody has to delete it.
        for (HWND child : {label_, ::GetDlgItem(m_hWnd, kCloseId)}) {
            ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        }
        // The label is refreshed by polling, so it may trail a column drag by about a tenth of a
        // second.
        SetTimer(kWidthTimer, 100);
        SetTimer(kGiveUpTimer, 60000);
        return 0;
    }

    // Columns come first, then their choices, then rows, because choices and cells are addressed
    // by column index. Inserting a column means renumbering the indexes below.
    void Fill()
    {
        grid_.AddColumn(L"选择", 44, CGridCtrl::kCellCheck, 1, VT_BSTR, L"");
        grid_.AddColumn(L"订单号", 90, CGridCtrl::kCellText, 1, VT_BSTR, L"");
        grid_.AddColumn(L"方向", 60, CGridCtrl::kCellDropdownlist, 1, VT_I4, L"");
        grid_.AddColumn(L"品种", 90, CGridCtrl::kCellDropdown, 0, VT_BSTR, L"");
        grid_.AddColumn(L"日期", 90, CGridCtrl::kCellDate, 1, VT_BSTR, L"");
        grid_.AddColumn(L"时间", 90, CGridCtrl::kCellTime, 1, VT_BSTR, L"");
        grid_.AddColumn(L"冻结金额", 110, CGridCtrl::kCellNone, 2, VT_R8, L"");
        grid_.AddColumn(L"操作", 60, CGridCtrl::kCellButton, 1, VT_BSTR, L"");
        grid_.AddColumn(L"一个放不下的很长的标题", 90, CGridCtrl::kCellNone, 1, VT_BSTR, L"");
        CGridCtrl::CColumn& direction = *grid_.grid.columns[2];
        direction.AddChoice(ATL::CComVariant(1), ATL::CComVariant(L"买"));
        direction.AddChoice(ATL::CComVariant(2), ATL::CComVariant(L"卖"));
        for (const wchar_t* kind : {L"书画", L"瓷器", L"邮票"}) {
            grid_.grid.columns[3]->AddChoice(ATL::CComVariant(kind), ATL::CComVariant(kind));
        }
        // Painting is off while the rows go in and must be switched on again after the loop, or
        // the grid would stay blank.
        grid_.SendMessage(WM_SETREDRAW, FALSE);
        for (int i = 0; i < 8; ++i) {
            const int row = grid_.AddRow();
            grid_.SetCellValue(row, 0, ATL::CComVariant(i % 3 == 0));
            grid_.SetCellValue(row, 1, ATL::CComVariant((L"A10" + std::to_wstring(i)).c_str()));
            // Alternates 1 and 2, the two values with a choice, except for i = 6, whose 9 matches
            // none of them.
            grid_.SetCellValue(row, 2, ATL::CComVariant(i == 6 ? 9 : 1 + i % 2));
            grid_.SetCellValue(row, 3, ATL::CComVariant(i % 2 ? L"瓷器" : L"书画"));
            // The same moment goes into the date and the time column: i = 0 gives 1 December 9:30,
            // i = 7 gives 8 December 16:30.
            grid_.SetCellValue(row, 4, DateTime(2026, 12, 1 + i, 9 + i, 30));
            grid_.SetCellValue(row, 5, DateTime(2026, 12, 1 + i, 9 + i, 30));
            grid_.SetCellValue(row, 6, ATL::CComVariant(1234567.5 * (i + 1)));
            grid_.SetCellValue(row, 7, ATL::CComVariant(L"撤单"));
            grid_.SetCellValue(row, 8, ATL::CComVariant(L"很长的一段说明文字"));
        }
        grid_.SendMessage(WM_SETREDRAW, TRUE);
        grid_.grid.SelectRow(2);
    }

    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        // Leaves exitCode at 3, so a run that timed out differs from one ended by the button. Any
        // other timer id refreshes the label.
        if (wParam == kGiveUpTimer) {
            DestroyWindow();
            return 0;
        }
        const std::wstring text = L"第一列宽度: " + std::to_wstring(grid_.grid.columns[0]->width);
        ::SetWindowTextW(label_, text.c_str());
        return 0;
    }

    LRESULT OnClose(WORD, WORD, HWND, BOOL&)
    {
        // Must be set before DestroyWindow, which runs OnDestroy before it returns.
        exitCode = 1;
        DestroyWindow();
        return 0;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
    {
        ::PostQuitMessage(exitCode);
        return 0;
    }

    CGridCtrl grid_;
    HWND label_ = nullptr;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&controls);
    WTL::CAppModule module;
    module.Init(instance);
    ShowcaseFrame frame;
    const RECT rect{40, 40, 40 + kWidth, 40 + kHeight};
    // A pop-up without caption or border has a client area of the full kWidth by kHeight, which
    // the child positions in OnCreate rely on.
    frame.Create(nullptr, rect, L"Ostrane 表格演示", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE);
    MSG message;
    // Stops on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    module.Term();
    // For WM_QUIT, wParam is the value OnDestroy passed to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
