// Views::VirtualViews::CKChartQuantityVirtualView: the volumes of the
// current commodity's bars under the K-line view, with their moving averages
// over 5, 10 and 20 bars and a scale from 0 to the largest volume loaded
// (kept as the bars change: a tick does not scan the history).
//
// Like the K-line view it paints from its own array copy of the bars.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "views/chart/CChartVirtualView.h"
#include "views/chart/CDrawMa.h"
#include "views/kline/KLineBarCopy.h"
#include "views/kline/KLineColumns.h"
#include "views/kline/KLineGeometry.h"
#include "views/kline/VolumeMaximum.h"

namespace Core {
class MarketDataModel;
}

namespace Views::VirtualViews {

class CKChartQuantityVirtualView : public CChartVirtualView, public Utils::CDrawMa<CKChartQuantityVirtualView, 3> {
public:
    explicit CKChartQuantityVirtualView(const Core::MarketDataModel* model);

    void OnAttach() override {}
    void Draw(HDC dc, const RECT& clip) override;
    void Layout() override;
    void DrawYCursorLabel(HDC dc, POINT point) override;
    void GetYLabelRect(RECT& label, POINT point) override;
    bool UpdateLegend(int bar) override;
    void RefreshData() override;

    void Reset();

    KLineGeometry Geometry() const;
    int AverageY(float value) const { return Geometry().VolumeY(value, maxVolume); }

    const Core::MarketDataModel* model;
    KLineBarCopy bars;
    VolumeMaximum volumeMaximum;
    float barBodyWidth = 1.0f;
    int volumeRows = 5;
    int maxVolume = 10;
    RECT plotRect{};
    RECT valueColumn{};
    std::array<std::wstring, 3> maLegends;

private:
    void DrawLegend(HDC dc);
    void DrawScale(HDC dc, const KLineGeometry& geometry);
    void DrawBars(HDC dc, const KLineGeometry& geometry, const RECT& clip);
    void DrawBarBoxes(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span, const RECT& clip);
    void DrawBarColumns(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span, const RECT& clip);

    // Zoomed out below a pixel a slot: the bars read by pixel column.
    KLineColumns columns_;
};

}  // namespace Views::VirtualViews
