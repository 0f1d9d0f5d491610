// Views::VirtualViews::CAnalysisVirtualView: the lines of one technical
// indicator, either as a band of its own under the K-line and volume views
// or as the overlay of the first view. It holds no values: it asks its
// provider, found through the owner, for counts, values, legends and pens.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "views/analysis/AnalysisScale.h"
#include "views/analysis/LineColumns.h"
#include "views/chart/CAnalysisViewDataRouter.h"
#include "views/chart/CChartVirtualView.h"
#include "views/chart/MinuteBarSlots.h"

namespace Views::VirtualViews {

class CAnalysisVirtualView : public CChartVirtualView {
public:
    explicit CAnalysisVirtualView(const AnalysisProviderLookup* owner);

    void OnAttach() override {}
    void Draw(HDC dc, const RECT& clip) override;
    void Layout() override;
    void DrawYCursorLabel(HDC dc, POINT point) override;
    void GetYLabelRect(RECT& label, POINT point) override;
    // Each line's value at the bar, empty for a line without one there; the
    // break of a broken line keeps the text it had.
    bool UpdateLegend(int bar) override;
    void RefreshData() override;
    bool WidenRange(int firstBar, int endBar, double& low, double& high) override;
    void DrawOverlay(HDC dc, const RECT& clip, const OverlayFrame& frame) override;

    // After the provider's full calculation: lines, title and range afresh.
    void Rescale();
    // The range over bars [firstBar, endBar).
    Analysis::ValueRange RangeOver(int from, int end) const;
    Analysis::ValueMapping Mapping() const;

    const AnalysisProviderLookup* owner;
    std::vector<int> lineCounts;
    std::vector<int> lineKinds;
    std::vector<std::wstring> legendTexts;
    Analysis::ValueRange range;
    bool symmetric = false;
    int maxCount = 0;
    std::wstring title;
    std::wstring valueFormat = L"%.02f";
    RECT plotRect{};
    RECT valueColumn{};
    float barBodyWidth = 0.0f;
    int scaleRows = 0;
    int baseY = 0;
    int scaleHeight = 0;
    double baseline = 0.0;
    // Slots of a day of minutes on the time-share page (0: the container's
    // slots), so that a minute's bar lies under that minute.
    int fixedSlots = 0;
    // On the time-share page: the slots of the day's minute bars, read at
    // each use (the bars change under the view). Unset: bar a lies in slot
    // a - firstBar.
    std::function<TimeShare::MinuteBarSlots()> minuteSlots;

private:
    int Slots() const { return fixedSlots > 0 ? fixedSlots : visibleBars; }
    // The slots drawn: over the container's slots, the partial one at the
    // plot's right edge too, as the candles above.
    int SlotsDrawn() const;
    // The container's bar width over its slots; 0 over fixed slots.
    float OwnSlotWidth() const { return fixedSlots > 0 ? 0.0f : barWidth; }
    int FirstBar() const { return fixedSlots > 0 ? 0 : firstBar; }
    // The bars in the view's slots, [first, end).
    std::pair<int, int> DrawnBars(const TimeShare::MinuteBarSlots* minutes) const;
    std::optional<TimeShare::MinuteBarSlots> Minutes() const;
    DataProviders::CAnalysisDataProvider* Provider() const;
    // Every line's count and `maxCount`, their largest, as the provider
    // holds them now; each notification and each whole calculation pass here.
    void TakeCounts(DataProviders::CAnalysisDataProvider& provider);
    std::wstring FormatValue(double value) const;
    void DrawLegend(HDC dc, RECT box);
    void DrawScale(HDC dc, const Analysis::ValueMapping& mapping);
    void DrawLines(HDC dc, const RECT& clip, const OverlayFrame& frame, bool symmetricBase,
                   const TimeShare::MinuteBarSlots* minutes);
    // Zoomed out below a pixel a slot: one column of pixels at a time.
    void DrawColumns(HDC dc, const RECT& clip, const OverlayFrame& frame, bool symmetricBase, int first, int end,
                     const TimeShare::MinuteBarSlots* minutes);
    // The same over the container's slots, from the pieces of the columns.
    void DrawPieces(HDC dc, const RECT& clip, const OverlayFrame& frame, bool symmetricBase, int end);
    // Whether the view draws over the container's slots, zoomed out below a
    // pixel a slot: then it reads its lines by pixel column.
    bool DrawsPieces() const;
    // RangeOver(first slot's bar, end) from the pieces, read afresh where
    // the values changed.
    Analysis::ValueRange RangeOfPieces(const BarSlots& slots, int end);
    void UpdatePieces(const BarSlots& slots, int end);

    Analysis::LineColumns pieces_;
};

}  // namespace Views::VirtualViews
