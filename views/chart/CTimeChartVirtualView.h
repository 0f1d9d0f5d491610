// Views::VirtualViews::CTimeChartVirtualView: the day's minutes of the
// current commodity: the price as a gradient-filled line against the
// previous close, the running average, the minute volumes below, over an
// axis of half-hour slots by the trading sessions. It draws its own time
// axis and time cursor label. On a trading day the lines are carried flat
// up to the present.
//
// It draws only from its own copy of the model's points (times moved to the
// end of their minute), taken on Reset and RefreshData.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/MinutePoint.h"
#include "core/TradingSession.h"
#include "views/chart/CChartVirtualView.h"
#include "views/chart/TimeShareGeometry.h"

namespace Core {
class MarketDataModel;
}

namespace Views::VirtualViews {

class CTimeChartVirtualView : public CChartVirtualView {
public:
    // The model is what the view reads; null loads nothing.
    explicit CTimeChartVirtualView(const Core::MarketDataModel* model);
    ~CTimeChartVirtualView() override;

    void OnAttach() override;
    void Draw(HDC dc, const RECT& clip) override;
    void Layout() override;
    void GetYLabelRect(RECT& label, POINT point) override;
    bool UpdateLegend(int bar) override;
    void DrawXAxis(HDC dc, const RECT& axis) override;
    void GetXLabelRect(RECT& label, POINT point, const RECT& axis) override;
    void DrawXCursorLabel(HDC dc, POINT point, const RECT& axis) override;
    void DrawYCursorLabel(HDC dc, POINT point) override;
    void RefreshData() override;

    // The minute list was replaced: copy it afresh.
    void Reset();
    // The trading date from the server clock (a new day began).
    void RebuildToday();

    int TimeToX(int64_t secondOfDay) const { return Axis().TimeToX(secondOfDay); }
    int64_t XToTime(int x) const { return Axis().XToTime(x); }
    int64_t ClampToSessions(int64_t secondOfDay) const { return Axis().ClampToSessions(secondOfDay); }
    TimeShare::TimeAxis Axis() const;
    // The price line as drawn now (for the fill and the tests).
    std::vector<POINT> PriceLine() const;
    std::vector<POINT> AverageLine() const;
    // The price the cursor's label shows at y in the price area, on the
    // scale the grid is drawn with (widened for an overlay's values).
    std::optional<double> PriceAtY(int y) const;

    const Core::MarketDataModel* model;
    float priceAreaFraction = 0.618f;
    int labelColumnWidth = 90;
    RECT priceRect{};
    RECT volumeRect{};
    std::vector<Core::MinutePoint> points;
    int pulledPoints = 0;
    RECT plotRect{};
    RECT valueColumn{};
    std::wstring name;
    std::wstring code;
    double refPrice = -1;
    double maxDeviation = 0;
    int priceRows = 14;
    uint32_t maxVolume = 0;
    int volumeRows = 11;
    int slots = 0;
    int legendHeight = 20;
    std::vector<Core::TradingSession> sessions;
    int64_t today = 0;
    float pixelsPerSlot = 1.0f;
    HFONT font = nullptr;

private:
    void ComputeScale();
    void TakeModelData();
    int PlotLeft() const { return priceRect.left + labelColumnWidth; }
    TimeShare::PriceScale Scale() const;
    // Grid rows fill the price area below the title line from the bottom up;
    // what they leave over lies above the title line.
    int PriceRowHeight() const;
    int GridTop() const { return priceRect.bottom - priceRows * PriceRowHeight(); }
    // Minutes of the sessions: the overlay's slots, one per minute bar.
    int OverlaySlots() const { return slots * 30; }
    void DrawOverlay(HDC dc, const RECT& clip);
    // Where the lines are carried to: the present, unless the day is closed.
    std::optional<int64_t> CarryTo() const;
    void DrawPriceArea(HDC dc);
    void DrawVolumeArea(HDC dc);
    void DrawPriceGrid(HDC dc, const TimeShare::PriceScale& scale);
    void DrawSlotLines(HDC dc, int top, int bottom);
    void DrawTitle(HDC dc);
    void DrawPriceFill(HDC dc, const std::vector<POINT>& line, int gridTop);
};

}  // namespace Views::VirtualViews
