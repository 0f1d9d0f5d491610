// The indicator views' arithmetic: ranges, values to y, slots and the pieces
// of the line kinds.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "views/analysis/AnalysisScale.h"

namespace {

using namespace Views::Analysis;

// Feeds small tables of values and hand-worked pixel cases to the Views::Analysis functions,
// without a window or a drawing surface. TableLines hands a table to RangeOver through the
// LineValues interface; the ValueRange type that comes out is also what a ValueMapping is built
// from, and BarSpanOf takes its y values from such a mapping. The slot and polyline tests need
// neither and work on plain coordinates.
struct Line {
    int kind;
    std::vector<double> values;
};

class TableLines : public LineValues {
public:
    explicit TableLines(std::vector<Line> table) : lines(std::move(table)) {}
    int LineCount() const override { return static_cast<int>(lines.size()); }
    int KindOf(int line) const override { return lines[line].kind; }
    int CountOf(int line) const override { return static_cast<int>(lines[line].values.size()); }
    // The checked at() throws for an index outside the line, so a range calculation that reads
    // past a short line fails its test instead of using stray memory.
    double ValueOf(int line, int index) const override { return lines[line].values.at(index); }
    // The longest line sets the number of bars; a shorter line is aligned to the end, not the
    // start.
    int MaxCount() const
    {
        int most = 0;
        for (const Line& line : lines)
            most = std::max(most, static_cast<int>(line.values.size()));
        return most;
    }

    std::vector<Line> lines;
};

// Stands for "no value" in lines of kind 4 only; in a line of kind 2 the same number counts as an
// ordinary value and becomes the top of the range.
constexpr double kBaseline = 1e20;

// The run of bars is half open: firstBar 1 and endBar 3 over 100, 1, 2, 100 look at 1 and 2 only.
// Where no value is found, low and high are 0 and hasValues is false.
struct RangeCase {
    const char* name;
    std::vector<Line> lines;
    bool symmetric;
    int firstBar, endBar;
    double low, high;
    bool hasValues;
};

class RangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTest, CoversTheValuesOfTheBarsAsked)
{
    const RangeCase& c = GetParam();
    const TableLines lines(c.lines);
    const ValueRange range = RangeOver(lines, lines.MaxCount(), c.firstBar, c.endBar, kBaseline, c.symmetric);
    EXPECT_DOUBLE_EQ(range.low, c.low);
    EXPECT_DOUBLE_EQ(range.high, c.high);
    EXPECT_EQ(range.hasValues, c.hasValues);
}

// Two rows worked through: with lines of 4 and 1 values there are 4 bars and the single 50 belongs
// to bar 3, so bars 0 to 2 give 1 to 3. In the symmetric row the values run from -7 to 3, and the
// larger magnitude, 7, sets both ends. The top is held at 0 or above, but the bottom is not pulled
// to 0: 3, 5, 4 keeps its low of 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, RangeTest,
    ::testing::Values(
        RangeCase{"Plain", {{2, {3, 5, 4}}}, false, 0, 3, 3, 5, true},
        RangeCase{"SymmetricTakesTheLargerMagnitude", {{2, {-7, 2}}, {1, {1, 3}}}, true, 0, 2, -7, 7, true},
        RangeCase{"BrokenLineBaselineLeftOut", {{4, {kBaseline, 6, kBaseline, 8}}}, false, 0, 4, 6, 8, true},
        RangeCase{"OtherKindsCountTheBaseline", {{2, {1, kBaseline}}}, false, 0, 2, 1, kBaseline, true},
        RangeCase{"TopNeverBelowZero", {{2, {-5, -3}}}, false, 0, 2, -5, 0, true},
        RangeCase{"OnlyTheBarsAsked", {{2, {100, 1, 2, 100}}}, false, 1, 3, 1, 2, true},
        RangeCase{"ShortLinesBelongToTheLastBars", {{2, {1, 2, 3, 4}}, {2, {50}}}, false, 0, 3, 1, 3, true},
        RangeCase{"NoValues", {{2, {}}}, false, 0, 10, 0, 0, false},
        RangeCase{"OnlyBaselines", {{4, {kBaseline, kBaseline}}}, false, 0, 2, 0, 0, false},
        RangeCase{"EmptyRun", {{2, {1, 2}}}, false, 2, 2, 0, 0, false},
        RangeCase{"ConstantValues", {{2, {4, 4, 4}}}, false, 0, 3, 4, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValueMappingTest, MapsTheRangeOntoTheScale)
{
    // With 105 and 100 the low end lies at 106 and the high end 100 pixels above it: 0 is halfway,
    // 106 - 50 = 56.
    const ValueMapping mapping(ValueRange{-10, 10, true}, true, 105, 100);
    EXPECT_EQ(mapping.Y(-10), 106);
    EXPECT_EQ(mapping.Y(10), 6);
    EXPECT_EQ(mapping.Y(0), 56);
    // ValueAt does not undo Y exactly: 10 is drawn at 6 but read at 4, and 0 is drawn at 56 but
    // read at 54.
    EXPECT_NEAR(mapping.ValueAt(4), 10.0, 1e-9);
    EXPECT_NEAR(mapping.ValueAt(54), 0.0, 1e-9);
}

struct ZeroSpanCase {
    const char* name;
    ValueRange range;
    bool symmetric;
    double low, high;
};

class ZeroSpanTest : public ::testing::TestWithParam<ZeroSpanCase> {};

// A span of zero, or close to it, would leave nothing to divide by, so it is widened by 1 to each
// side of its middle: 4 to 4 becomes 3 to 5, and 2 to 2.000001 becomes 1.0000005 to 3.0000005.
TEST_P(ZeroSpanTest, IsDrawnAsOneAroundItsValue)
{
    const ZeroSpanCase& c = GetParam();
    const ValueMapping mapping(c.range, c.symmetric, 105, 100);
    EXPECT_DOUBLE_EQ(mapping.Low(), c.low);
    EXPECT_DOUBLE_EQ(mapping.High(), c.high);
    const int y = mapping.Y((c.low + c.high) / 2);
    EXPECT_GT(y, 5);
    EXPECT_LT(y, 106);
}

INSTANTIATE_TEST_SUITE_P(Spans, ZeroSpanTest,
                         ::testing::Values(ZeroSpanCase{"Constant", {4, 4, true}, false, 3, 5},
                                           ZeroSpanCase{"NoValues", {0, 0, false}, false, -1, 1},
                                           ZeroSpanCase{"SymmetricZero", {0, 0, true}, true, -1, 1},
                                           ZeroSpanCase{"Tiny", {2, 2.000001, true}, false, 1.0000005, 3.0000005}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueMappingTest, FarValuesStayInsideTheIntRange)
{
    const ValueMapping mapping(ValueRange{0, 10, true}, false, 105, 100);
    // Unlimited, 1e20 on a span of 10 would lie about 1e21 pixels away, far outside an int, and
    // converting such a double is undefined. The result must keep its direction and also stay
    // above INT_MIN.
    EXPECT_LT(mapping.Y(1e20), 0);
    EXPECT_GT(mapping.Y(-1e20), 106);
    EXPECT_GT(mapping.Y(1e20), INT_MIN);
}

TEST(SlotTest, BoxAndCentreOfASlot)
{
    // 100 pixels, 10 slots of 10, bodies of 100 / 11.
    const float body = BodyWidthFor(100, 10);
    EXPECT_FLOAT_EQ(body, 100.0f / 11.0f);
    const SlotBox first = SlotAt(0, 50, 20, 100, 195, 10, body);
    EXPECT_EQ(first.left, 50);   // (10 - 9.09) / 2 + 50
    EXPECT_EQ(first.right, 59);  // 50 + 9.09: the right edge is not shifted by the margin
    EXPECT_EQ(first.top, 20);
    EXPECT_EQ(first.bottom, 195);
    // The middle of 50 and 59 is 54.5, cut to 54.
    EXPECT_EQ(first.centreX, 54);
    const SlotBox third = SlotAt(2, 50, 20, 100, 195, 10, body);
    EXPECT_EQ(third.left, 70);
    EXPECT_EQ(third.right, 79);
    // With no slots there is no width to divide, so box and body come out as 0.
    EXPECT_EQ(SlotAt(0, 0, 0, 100, 50, 0, 0.0f).right, 0);
    EXPECT_EQ(BodyWidthFor(100, 0), 0.0f);
}

TEST(SlotTest, DiamondHalfSizes)
{
    // The expected sizes fit half the width less 2, but at least 2: 20 / 2 - 2 = 8, 10 / 2 - 2 =
    // 3, while widths 9 and 0 give 2.
    const struct {
        int left, right, half;
    } cases[] = {{0, 0, 2}, {0, 9, 2}, {0, 10, 3}, {0, 20, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(DiamondHalfSize(c.left, c.right), c.half) << c.right;
}

TEST(BarSpanTest, ReachesTheZeroLineOrTheBoxBottom)
{
    const ValueMapping mapping(ValueRange{-10, 10, true}, true, 105, 100);
    const BarSpan up = BarSpanOf(mapping, 10, true, 105);
    EXPECT_EQ(up.top, 6);
    EXPECT_EQ(up.bottom, 56);
    // For a negative value the zero line becomes the top, so top stays above bottom.
    const BarSpan down = BarSpanOf(mapping, -10, true, 105);
    EXPECT_EQ(down.top, 56);
    EXPECT_EQ(down.bottom, 106);
    const BarSpan onBase = BarSpanOf(mapping, 10, false, 105);
    EXPECT_EQ(onBase.top, 6);
    EXPECT_EQ(onBase.bottom, 105);
    // Value and zero line share y 56, which leaves no height; flat reports this.
    EXPECT_TRUE(BarSpanOf(mapping, 0, true, 105).flat);
}

TEST(PolylineTraceTest, ABrokenLineWithAGapIsDrawnInTwoPieces)
{
    const std::vector<double> values = {1, 2, kBaseline, kBaseline, 5, 6};
    PolylineTrace trace;
    std::vector<std::pair<int, int>> segments;  // (from x, to x)
    for (size_t i = 0; i < values.size(); ++i) {
        const int x = static_cast<int>(i) * 10;
        int fromX = -1, fromY = -1;
        if (trace.Next(x, static_cast<int>(values[i]), IsMissing(kBrokenLine, values[i], kBaseline), fromX, fromY))
            segments.emplace_back(fromX, x);
    }
    // Nothing joins x 10 to x 40: after the missing values the point at 40 only starts a new
    // piece, and 50 is joined to it.
    EXPECT_EQ(segments, (std::vector<std::pair<int, int>>{{0, 10}, {40, 50}}));
}

TEST(PolylineTraceTest, APlainLineStartsAtItsFirstPoint)
{
    PolylineTrace trace;
    int fromX = 0, fromY = 0;
    // The first point has no predecessor, so it is only remembered; the next call returns it as
    // the start of the segment.
    EXPECT_FALSE(trace.Next(30, 7, false, fromX, fromY));
    EXPECT_TRUE(trace.Next(40, 8, false, fromX, fromY));
    EXPECT_EQ(fromX, 30);
    EXPECT_EQ(fromY, 7);
}

TEST(MissingTest, OnlyBrokenLinesHaveMissingValues)
{
    EXPECT_TRUE(IsMissing(kBrokenLine, kBaseline, kBaseline));
    // The comparison has a tolerance: a difference of 0.000001 still counts as the baseline, 0.1
    // does not.
    EXPECT_TRUE(IsMissing(kBrokenLine, 3.000001, 3.0));
    EXPECT_FALSE(IsMissing(kLine, kBaseline, kBaseline));
    EXPECT_FALSE(IsMissing(kBrokenLine, 3.1, 3.0));
}

}  // namespace
