// Utils::CDrawMa<View, N>: the N moving averages of a K-line page view
// (closes in the K-line view, volumes in the volume view) and their lines.
// The view maps a value to y with AverageY(float).
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "ui/CColorTable.h"
#include "views/chart/ChartDrawing.h"
#include "views/kline/BarColumns.h"
#include "views/kline/KLineGeometry.h"
#include "views/kline/MovingAverages.h"

namespace Utils {

template <class View, size_t N>
class CDrawMa {
public:
    using Windows = std::array<int, N>;
    using Colours = std::array<int, N>;

    CDrawMa(const Windows& windows, Views::MovingAverages::Source source, const Colours& colours)
        : averages(std::vector<int>(windows.begin(), windows.end()), source), colours_(colours)
    {
    }

    // Computes the averages from the bar at `start` to the last.
    void CalcAverages(const std::vector<Core::KLineBar>& bars, size_t start) { averages.Calculate(bars, start); }

    // The averages of the visible bars, each segment joining the centres of
    // two slots; a segment whose start has no value yet is left out.
    void DrawLines(HDC dc, const Views::KLineGeometry& geometry, int firstBar, int visibleBars, const RECT& clip) const
    {
        if (visibleBars <= 0 || firstBar < 0 || averages.Count() == 0)
            return;
        const View& view = static_cast<const View&>(*this);
        const size_t valueCount = averages.Values(0).size();
        const size_t end = static_cast<size_t>(
            std::min<long long>(static_cast<long long>(firstBar) + visibleBars, static_cast<long long>(valueCount)));
        for (size_t average = 0; average < N; ++average) {
            Views::ChartDrawing::OwnedPen pen(PS_SOLID, CColorTable::Color(static_cast<size_t>(colours_[average])));
            HGDIOBJ previous = ::SelectObject(dc, pen.get());
            const std::vector<float>& values = averages.Values(average);
            // Zoomed out below a pixel a slot, the segments of one pixel
            // column become one vertical line over their extent.
            const bool dense = geometry.SlotWidth() < 1.0f;
            Views::BarColumns columns;
            auto drawColumn = [dc](const Views::BarColumns::Column& column) {
                ::MoveToEx(dc, column.x, column.top, nullptr);
                ::LineTo(dc, column.x, column.bottom + 1);
            };
            for (size_t i = static_cast<size_t>(firstBar) + 1; i < end; ++i) {
                const size_t slot = i - static_cast<size_t>(firstBar);
                const int x0 = geometry.SegmentStart(slot);
                const int x1 = geometry.SegmentEnd(slot);
                if (x1 < clip.left || values[i - 1] <= 0.00001f)
                    continue;
                if (x0 > clip.right)
                    break;
                const int y0 = view.AverageY(values[i - 1]);
                const int y1 = view.AverageY(values[i]);
                if (dense) {
                    columns.Add(x0, y0, y1, true, drawColumn);
                    continue;
                }
                ::MoveToEx(dc, x0, y0, nullptr);
                ::LineTo(dc, x1, y1);
            }
            columns.Flush(drawColumn);
            ::SelectObject(dc, previous);
        }
    }

    Views::MovingAverages averages;

private:
    Colours colours_;
};

}  // namespace Utils
