// Views::AnalysisScale: the arithmetic of an indicator view without a
// window: the value range of the lines over a run of bars, values to y and
// back, the slot of a bar and the pieces of the line kinds. Plain numbers.
//
// A line holds values for the last bars of the series: value c of a line of
// n values belongs to bar c + maxCount - n.
#pragma once

#include <vector>

namespace Views::Analysis {

// The line kinds an indicator view draws.
enum LineKind : int {
    kBars = 0,        // rectangle from the value to the zero line or the base
    kSticks = 1,      // vertical line at the slot centre
    kLine = 2,        // polyline through the slot centres
    kDiamonds = 3,    // marker around the slot centre
    kBrokenLine = 4,  // polyline broken where the value equals the baseline
};

// What the range needs of the lines (the provider behind the view).
class LineValues {
public:
    virtual ~LineValues() = default;
    virtual int LineCount() const = 0;
    virtual int KindOf(int line) const = 0;
    virtual int CountOf(int line) const = 0;
    virtual double ValueOf(int line, int index) const = 0;
};

// A kind-4 value this close to the baseline stands for "no value".
bool IsMissing(int kind, double value, double baseline);

// The index of bar `bar` in a line of `count` values, or -1.
int ValueIndex(int count, int maxCount, int bar);

struct ValueRange {
    double low = 0.0;
    double high = 0.0;
    bool hasValues = false;
};

// The lowest and highest value over bars [firstBar, endBar) (only the bars
// the lines have), kind-4 values at the baseline left out. The top never
// falls below 0; symmetric: -m to m with m the larger magnitude. Without a
// value: 0 to 0, hasValues false.
ValueRange RangeOver(const LineValues& lines, int maxCount, int firstBar, int endBar, double baseline,
                     bool symmetric);
// The range of values whose lowest and highest are given (low from 1e99 and
// high from 0 when folded), as RangeOver makes it.
ValueRange RangeOfExtremes(double low, double high, bool hasValues, bool symmetric);

// Values to y over a scale from `baseY` up `scaleHeight` pixels. A span
// below 0.00001 is drawn as +-1 around its value (around 0 when symmetric
// or without values).
class ValueMapping {
public:
    ValueMapping(const ValueRange& range, bool symmetric, int baseY, int scaleHeight);

    int Y(double value) const;
    double ValueAt(int y) const;
    double Low() const { return low_; }
    double High() const { return high_; }

private:
    double low_;
    double high_;
    int baseY_;
    int scaleHeight_;
};

// Slot f of the plot: the body box and its centre. The right edge is
// plotLeft + bodyWidth + f x slotWidth, not shifted by the left margin.
struct SlotBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int centreX = 0;
};
SlotBox SlotAt(int slot, int plotLeft, int plotTop, int plotWidth, int baseY, int visibleBars, float bodyWidth);

// plot width / (visible bars x 1.1); 0 without bars.
float BodyWidthFor(int plotWidth, int visibleBars);

// The half size of a diamond in a body from left to right.
int DiamondHalfSize(int left, int right);

// A kind-0 bar: from the value's y to the zero line (symmetric) or the box
// bottom; top <= bottom.
struct BarSpan {
    int top = 0;
    int bottom = 0;
    bool flat = false;
};
BarSpan BarSpanOf(const ValueMapping& mapping, double value, bool symmetric, int boxBottom);

// The pieces of a polyline, point by point: a segment joins a point to the
// one before it when both have values (kind 4) and it is not the first
// point of the paint.
class PolylineTrace {
public:
    // True when a segment from (`fromX`, `fromY`) to the point is drawn.
    bool Next(int x, int y, bool missing, int& fromX, int& fromY);

private:
    bool hasPrevious_ = false;
    int previousX_ = 0;
    int previousY_ = 0;
};

}  // namespace Views::Analysis
