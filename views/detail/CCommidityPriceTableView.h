// Views::CCommidityPriceTableView: the price-volume table of the detail pane,
// a custom-drawn window over PriceVolumeTable: a header "序号", "成交价",
// "成交量", then one row per price from the highest, with the volume's share
// of the largest row and of all rows as two bars and a percentage.
#pragma once

#include <windows.h>

#include "core/MarketDataModel.h"
#include "ui/CColorTable.h"
#include "ui/CDoubleBufferredDrawing.h"
#include "views/detail/PriceVolumeTable.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

class CCommidityPriceTableView : public ATL::CWindowImpl<CCommidityPriceTableView>,
                                 public Utils::CDoubleBufferredDrawing<CCommidityPriceTableView>,
                                 public Utils::CColorTable {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.PriceTable", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

    ~CCommidityPriceTableView() override;

    // Follow and TakeAnswer do nothing without it.
    Core::MarketDataModel* model = nullptr;
    PriceVolumeTable table;
    int width = 0;
    int height = 0;

    // Follows the model's price table (the levels ticks changed), unless
    // the table waits for the server's answer (PriceVolumeTable::AwaitAnswer).
    void Follow();
    // Emptied until TakeAnswer.
    void AwaitAnswer();
    // The model's table was replaced by the server's answer.
    void TakeAnswer();
    void ScrollTo(int row);
    int ScrollMax() const { return table.ScrollMax(height); }
    void DoPaint(HDC dc, const RECT& paintRect);

    BEGIN_MSG_MAP(CCommidityPriceTableView)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLeftButtonDown)
        CHAIN_MSG_MAP(Utils::CDoubleBufferredDrawing<CCommidityPriceTableView>)
    END_MSG_MAP()

private:
    LRESULT OnSize(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnLeftButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    void DrawRow(HDC dc, const PriceVolumeTable::Row& row, const RECT& rect);
    void Repaint();

    HFONT font_ = nullptr;
};

}  // namespace Views
