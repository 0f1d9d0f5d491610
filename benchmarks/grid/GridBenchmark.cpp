// The grid control filled as the cancel panel fills it: 14 columns, 1,000
// rows, every cell written with SetCellValue.
//
// 1. Fill with WM_SETREDRAW off around it (one layout and one paint at the
//    end) and without (every AddRow lays out, every SetCellValue repaints its
//    cell when it is visible); the times in milliseconds and their ratio.
// 2. Page Down through the filled grid, each page painted: milliseconds per
//    Page Down.
// 3. One cell holding a 32,000-character (96 KB as UTF-8) name, far wider than
//    its column: milliseconds to paint the grid with it.
// On a visible window, so that every paint really happens. Prints figures,
// asserts nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmarks/MillisecondsSince.h"
#include "trade/panels/CancelListColumns.h"
#include "ui/CGridCtrl.h"
#include "windowlayer/CWindowImpl.h"

namespace {

constexpr int kRows = 1000;
constexpr int kRounds = 5;

class HostWindow : public ATL::CWindowImpl<HostWindow> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.GridBenchmark", 0, COLOR_WINDOW)
    BEGIN_MSG_MAP(HostWindow)
    END_MSG_MAP()
};

using Benchmarks::MillisecondsSince;

void PumpPending()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void FillRow(CGridCtrl& grid, int row)
{
    const std::wstring number = L"2026121" + std::to_wstring(100000 + row);
    grid.SetCellValue(row, 0, ATL::CComVariant(row % 3 == 0));
    grid.SetCellValue(row, 1, ATL::CComVariant(number.c_str()));
    grid.SetCellValue(row, 2, ATL::CComVariant(L"2026-12-12 10:15:30"));
    grid.SetCellValue(row, 3, ATL::CComVariant(L"未成交"));
    grid.SetCellValue(row, 4, ATL::CComVariant(L"A1003"));
    grid.SetCellValue(row, 5, ATL::CComVariant(L"山水册页"));
    grid.SetCellValue(row, 6, ATL::CComVariant(row % 2 ? L"买" : L"卖"));
    grid.SetCellValue(row, 7, ATL::CComVariant(L"1280.00"));
    grid.SetCellValue(row, 8, ATL::CComVariant(std::to_wstring(row % 50 + 1).c_str()));
    grid.SetCellValue(row, 9, ATL::CComVariant(L"64000.00"));
    grid.SetCellValue(row, 10, ATL::CComVariant(L"0.00"));
    grid.SetCellValue(row, 11, ATL::CComVariant(L"0"));
    grid.SetCellValue(row, 12, ATL::CComVariant(L"12.80"));
    grid.SetCellValue(row, 13, ATL::CComVariant(L"撤单"));
    grid.SetRowItemValue(row, ATL::CComVariant(row, VT_INT));
}

// Milliseconds to empty the grid, fill it and have it painted.
double TimeFill(CGridCtrl& grid, bool redrawOff)
{
    grid.grid.DeleteAllRows();
    grid.UpdateLayout();
    PumpPending();
    const auto start = std::chrono::steady_clock::now();
    if (redrawOff) {
        grid.SendMessage(WM_SETREDRAW, FALSE);
    }
    for (int i = 0; i < kRows; ++i) {
        FillRow(grid, grid.AddRow());
    }
    if (redrawOff) {
        grid.SendMessage(WM_SETREDRAW, TRUE);
    }
    grid.UpdateWindow();
    grid.grid.UpdateWindow();
    return MillisecondsSince(start);
}

// Milliseconds to repaint the rows once while the first row's name cell
// holds a text of `length` characters.
double TimeLongCellPaint(CGridCtrl& grid, std::size_t length)
{
    grid.grid.DeleteAllRows();
    const int row = grid.AddRow();
    FillRow(grid, row);
    const std::wstring name(length, L'画');
    grid.SetCellValue(row, 5, ATL::CComVariant(name.c_str()));
    PumpPending();
    const auto start = std::chrono::steady_clock::now();
    grid.grid.InvalidateRect(nullptr, FALSE);
    grid.grid.UpdateWindow();
    return MillisecondsSince(start);
}

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main()
{
    HostWindow host;
    host.Create(nullptr, RECT{0, 0, 1300, 520}, L"grid benchmark", WS_POPUP | WS_VISIBLE);
    CGridCtrl grid;
    grid.grid.flags |= CGridCtrl::kReadOnly;
    grid.Create(host.m_hWnd, RECT{0, 0, 1300, 520}, nullptr,
                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 0, 0);
    if (!grid.m_hWnd) {
        std::printf("no window: is there a display?\n");
        return 1;
    }
    for (const Views::Trade::CancelListColumn& column : Views::Trade::kCancelListColumns) {
        grid.AddColumn(column.title, column.width, column.type, 1, VT_BSTR, L"");
    }
    std::vector<double> withOff, without;
    for (int round = 0; round < kRounds; ++round) {
        withOff.push_back(TimeFill(grid, true));
        without.push_back(TimeFill(grid, false));
    }
    const double off = Median(withOff);
    const double on = Median(without);
    std::printf("fill of %d rows x 14 columns, median of %d:\n", kRows, kRounds);
    std::printf("  WM_SETREDRAW off around the fill: %8.2f ms\n", off);
    std::printf("  repainting every cell written:    %8.2f ms\n", on);
    std::printf("  ratio (without / with off):       %8.2f\n", on / off);

    grid.grid.SetFocus();
    ::SendMessageW(grid.grid.m_hWnd, WM_KEYDOWN, VK_HOME, 0);
    grid.grid.UpdateWindow();
    int pages = 0;
    const auto start = std::chrono::steady_clock::now();
    while (pages < 10000) {
        const int before = grid.grid.GetScrollOffset().y;
        ::SendMessageW(grid.grid.m_hWnd, WM_KEYDOWN, VK_NEXT, 0);
        grid.grid.UpdateWindow();
        grid.UpdateWindow();
        ++pages;
        if (grid.grid.GetScrollOffset().y == before) {
            break;
        }
    }
    const double paging = MillisecondsSince(start);
    std::printf("Page Down through %d rows: %d pages, %.3f ms per Page Down (selected row %d)\n", kRows, pages,
                paging / pages, grid.grid.selectedRow);

    for (const std::size_t length : {std::size_t{8000}, std::size_t{32000}}) {
        std::printf("one cell of %zu characters painted: %.2f ms\n", length, TimeLongCellPaint(grid, length));
    }
    grid.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
