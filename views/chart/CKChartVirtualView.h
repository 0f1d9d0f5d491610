// Views::VirtualViews::CKChartVirtualView: the candles of the current
// commodity's bars with the moving averages of the close over 5, 10, 20, 30
// and 60 bars, a dotted price scale of the visible bars' range and a title
// line (name, MA glyph and the averages of the bar shown in the legend).
// It takes half of the container's free height.
//
// It paints from its own array copy of the model's bars (loaded by Reset and
// RefreshData), so a paint touches only the visible bars.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "views/chart/CChartVirtualView.h"
#include "views/chart/CDrawMa.h"
#include "views/kline/KLineBarCopy.h"
#include "views/kline/KLineColumns.h"
#include "views/kline/KLineGeometry.h"

namespace Core {
class MarketDataModel;
}

namespace Views::VirtualViews {

class CKChartVirtualView : public CChartVirtualView, public Utils::CDrawMa<CKChartVirtualView, 5> {
public:
    // The model is what the view reads; null loads nothing.
    explicit CKChartVirtualView(const Core::MarketDataModel* model);
    ~CKChartVirtualView() override;

    void OnAttach() override;
    void Draw(HDC dc, const RECT& clip) override;
    void Layout() override;
    void AdjustHeight(SIZE& size) override;
    void DrawYCursorLabel(HDC dc, POINT point) override;
    void GetYLabelRect(RECT& label, POINT point) override;
    bool UpdateLegend(int bar) override;
    void RefreshData() override;

    // The bars were replaced: copy them all afresh.
    void Reset();
    void SetTitle(const std::wstring& text) { title = text; }

    // The geometry of the candles for the current layout.
    KLineGeometry Geometry() const;
    int AverageY(float value) const { return Geometry().PriceY(value, range); }

    const Core::MarketDataModel* model;
    KLineBarCopy bars;
    float candleWidth = 1.0f;
    int priceRows = 15;
    PriceRange range;
    RECT plotRect{};
    RECT valueColumn{};
    std::wstring title;
    std::array<std::wstring, 5> maLegends;
    HBITMAP maBitmap = nullptr;
    SIZE maBitmapSize{};

private:
    void Load(size_t firstChanged);
    void DrawLegend(HDC dc);
    void DrawPriceScale(HDC dc, const KLineGeometry& geometry);
    void DrawCandles(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span, const RECT& clip);
    void DrawCandleBodies(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span, const RECT& clip);
    void DrawCandleColumns(HDC dc, const KLineGeometry& geometry, const RECT& clip);

    // Zoomed out below a pixel a slot: the bars read by pixel column.
    KLineColumns columns_;
};

}  // namespace Views::VirtualViews
