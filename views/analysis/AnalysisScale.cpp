/*
 * Maps indicator values and bars to pixels for drawing. RangeOver finds the extremes of the values
 * in view, ValueMapping turns that range into a vertical scale, and the slot and bar helpers place
 * shapes on it. Lines of different lengths are aligned at their newest value, so a shorter line
 * starts further right. PolylineTrace carries the previous point from call to call and therefore
 * needs the points in drawing order.
 */
#include "views/analysis/AnalysisScale.h"

#include <algorithm>
#include <cmath>

namespace Views::Analysis {

namespace {

constexpr double kEpsilon = 0.00001;
// y stays far inside the int range whatever the value.
constexpr double kYLimit = 1.0e7;

}  // namespace

// Only a broken line has gaps; for other kinds a value equal to the baseline is an ordinary value.
bool IsMissing(int kind, double value, double baseline)
{
    return kind == kBrokenLine && std::fabs(value - baseline) <= kEpsilon;
}

int ValueIndex(int count, int maxCount, int bar)
{
    // With 80 values and 100 bars, bar 20 maps to index 0 and bar 99 to index 79, while bar 19
    // lies before the line's first value and gives -1.
    const int index = count + bar - maxCount;
    return index < 0 || index >= count ? -1 : index;
}

ValueRange RangeOver(const LineValues& lines, int maxCount, int firstBar, int endBar, double baseline,
                     bool symmetric)
{
    ValueRange range;
    if (firstBar >= endBar)
        return range;
    double low = 1e99;
    // Starting at 0 means the top never drops below zero: values from -5 to -2 give the range -5
    // to 0.
    double high = 0.0;
    const int lineCount = lines.LineCount();
    for (int line = 0; line < lineCount; ++line) {
        const int count = lines.CountOf(line);
        const int kind = lines.KindOf(line);
        // Only the bars this line has values for.
        const int from = std::max(firstBar, maxCount - count);
        const int to = std::min(endBar, maxCount);
        for (int bar = from; bar < to; ++bar) {
            const int index = ValueIndex(count, maxCount, bar);
            if (index < 0)
                continue;
            const double value = lines.ValueOf(line, index);
            // One NaN or infinity would spoil the scale for every line, so such values are left
            // out like gaps.
            if (!std::isfinite(value) || IsMissing(kind, value, baseline))
                continue;
            low = std::min(low, value);
            high = std::max(high, value);
            range.hasValues = true;
        }
    }
    return RangeOfExtremes(low, high, range.hasValues, symmetric);
}

ValueRange RangeOfExtremes(double low, double high, bool hasValues, bool symmetric)
{
    ValueRange range;
    range.hasValues = hasValues;
    // Returning here keeps the caller's starting extremes, such as 1e99, out of the scale.
    if (!range.hasValues)
        return range;
    if (symmetric) {
        // The larger magnitude sets both ends, which puts zero in the middle: -2 to 5 becomes -5
        // to 5.
        high = std::max(std::fabs(high), std::fabs(low));
        low = -high;
    }
    range.low = low;
    range.high = high;
    return range;
}

ValueMapping::ValueMapping(const ValueRange& range, bool symmetric, int baseY, int scaleHeight)
    : low_(range.low), high_(range.high), baseY_(baseY), scaleHeight_(scaleHeight)
{
    // A flat range would make Y divide by zero or nearly so. It is widened by 1 each way, so a
    // constant 12 gets the scale 11 to 13 and is drawn at mid-height.
    if (high_ - low_ < kEpsilon) {
        const double centre = symmetric || !range.hasValues ? 0.0 : (low_ + high_) * 0.5;
        low_ = centre - 1.0;
        high_ = centre + 1.0;
    }
}

int ValueMapping::Y(double value) const
{
    double y = baseY_ - (value - low_) / (high_ - low_) * scaleHeight_ + 1;
    // Written as a negated comparison so that NaN is caught too; converting NaN or an oversized
    // double to int is undefined.
    if (!(y > -kYLimit))
        y = -kYLimit;
    if (y > kYLimit)
        y = kYLimit;
    return static_cast<int>(y);
}

double ValueMapping::ValueAt(int y) const
{
    // Without any height there is nothing to divide by, so each y reads as the low end.
    if (scaleHeight_ <= 0)
        return low_;
    return static_cast<double>(baseY_ - y - 1) / scaleHeight_ * (high_ - low_) + low_;
}

SlotBox SlotAt(int slot, int plotLeft, int plotTop, int plotWidth, int baseY, int visibleBars, float bodyWidth)
{
    SlotBox box;
    if (visibleBars <= 0)
        return box;
    const float slotWidth = static_cast<float>(plotWidth) / static_cast<float>(visibleBars);
    const float f = static_cast<float>(slot);
    // The left edge is inset by half the gap between bodies. With plot left 0, width 110, 10 bars
    // and body width 10, slot 2 runs from 22 to 32 with its centre at 27; fractions are cut off.
    box.left = static_cast<int>((slotWidth - bodyWidth) * 0.5f + static_cast<float>(plotLeft) + f * slotWidth);
    box.right = static_cast<int>(static_cast<float>(plotLeft) + bodyWidth + f * slotWidth);
    box.top = plotTop;
    box.bottom = baseY;
    box.centreX = (box.left + box.right) / 2;
    return box;
}

float BodyWidthFor(int plotWidth, int visibleBars)
{
    if (visibleBars <= 0)
        return 0.0f;
    // The divisor leaves a gap of a tenth of the body: 10 bars over 110 pixels get slots of 11 and
    // bodies of 10.
    return static_cast<float>(plotWidth) / (static_cast<float>(visibleBars) * 1.1f);
}

int DiamondHalfSize(int left, int right)
{
    const int half = (right - left) / 2;
    // Never below 2, so the mark stays visible in narrow slots; a box 20 wide gives 8.
    return half < 5 ? 2 : half - 2;
}

BarSpan BarSpanOf(const ValueMapping& mapping, double value, bool symmetric, int boxBottom)
{
    BarSpan span;
    span.top = mapping.Y(value);
    span.bottom = symmetric ? mapping.Y(0.0) : boxBottom;
    // A negative value on a symmetric scale ends below the zero line, so the ends are swapped to
    // keep top above bottom.
    if (span.top > span.bottom)
        std::swap(span.top, span.bottom);
    span.flat = span.top == span.bottom;
    return span;
}

bool PolylineTrace::Next(int x, int y, bool missing, int& fromX, int& fromY)
{
    const bool joined = hasPrevious_ && !missing;
    fromX = previousX_;
    fromY = previousY_;
    // A missing point breaks the line on both sides: A, B, gap, C, D yields the segments A-B and
    // C-D. Its coordinates are stored but never joined, because this flag is false at the next
    // call.
    hasPrevious_ = !missing;
    previousX_ = x;
    previousY_ = y;
    return joined;
}

}  // namespace Views::Analysis
