// The lines of an indicator view reduced to pixel columns: the pieces of a
// column kept apart at each break, the range they give, and a renewal that
// reads only what changed yet equals the pieces read afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "views/analysis/LineColumns.h"

namespace {

using namespace Views::Analysis;
using Views::BarSlots;

// An ordinary finite number, so it acts as a gap only because the tests pass it to Update and
// RangeOver as the missing marker.
constexpr double kMissing = 1e20;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One row of the table behind CountedLines; rows may differ in length.
struct Line {
    int kind;
    std::vector<double> values;
};

// Lines of a table; counts the values read.
class CountedLines : public LineValues {
public:
    explicit CountedLines(std::vector<Line> table) : lines(std::move(table)) {}
    int LineCount() const override { return static_cast<int>(lines.size()); }
    int KindOf(int line) const override { return lines.at(line).kind; }
    int CountOf(int line) const override { return static_cast<int>(lines.at(line).values.size()); }
    double ValueOf(int line, int index) const override
    {
        // Counts value reads alone; asking for the line count, a kind or a length is free. The
        // counter is mutable because ValueOf is const.
        ++reads;
        // at() throws on a bad line or index, so reading past the end of a shorter line fails the
        // test instead of returning garbage.
        return lines.at(line).values.at(index);
    }
    int MaxCount() const
    {
        // Stays 0 for a table without lines. With lines of unequal length the longest decides.
        int most = 0;
        for (const Line& line : lines)
            most = std::max(most, static_cast<int>(line.values.size()));
        return most;
    }

    // Public so that a test can alter values, lengths or kinds between two updates of the same
    // columns.
    std::vector<Line> lines;
    mutable long long reads = 0;
};

// Bitwise, so equal NaNs match and 0.0 differs from -0.0.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// low and high count only when both extents have finite values; the NaN and infinity flags are
// compared in either case.
bool SameExtent(const ValueExtent& a, const ValueExtent& b)
{
    return a.finite == b.finite && (!a.finite || (Same(a.low, b.low) && Same(a.high, b.high))) && a.nan == b.nan &&
           a.plusInfinity == b.plusInfinity && a.minusInfinity == b.minusInfinity;
}

// The ASSERTs guard the indexing that follows them. When one fails it leaves this helper only, and
// the calling test carries on with its next check.
void ExpectSamePieces(const LineColumns& got, const LineColumns& wanted)
{
    ASSERT_EQ(got.LineCount(), wanted.LineCount());
    for (size_t line = 0; line < got.LineCount(); ++line) {
        const auto& a = got.Pieces(line);
        const auto& b = wanted.Pieces(line);
        ASSERT_EQ(a.size(), b.size()) << "line " << line;
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "line " << line << " piece " << i);
            EXPECT_EQ(a[i].x, b[i].x);
            EXPECT_EQ(a[i].firstBar, b[i].firstBar);
            EXPECT_TRUE(Same(a[i].first, b[i].first));
            EXPECT_TRUE(Same(a[i].last, b[i].last));
            EXPECT_TRUE(SameExtent(a[i].extent, b[i].extent));
            EXPECT_EQ(a[i].breakBefore, b[i].breakBefore);
        }
    }
}

// Four bars a pixel column from x = 10.
const BarSlots kQuarterSlots(10, 0, 0.25f);

// Traces one broken line through three columns. The gap at bar 2 splits the first column into 1, 5
// and a lone 3. Bars 3 and 4 are both present, so the piece at bar 4 has no break before it
// although a new column starts. In the last column the NaN and the minus infinity neither split
// the piece nor enter its low and high, which come from 7 and 6.
TEST(LineColumns, APiecePerColumnAndBreakWithItsFirstLastLowestAndHighest)
{
    // Columns of bars 0-3, 4-7 and 8-11.
    CountedLines lines({{kBrokenLine, {1, 5, kMissing, 3, 4, kMissing, kMissing, 2, 7, kNaN, -kInfinity, 6}},
                        {kSticks, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}});
    LineColumns columns;
    columns.Update(lines, lines.MaxCount(), kMissing, kQuarterSlots, 12);
    const auto& broken = columns.Pieces(0);
    // Checked with ASSERT because the loop below indexes five pieces.
    ASSERT_EQ(broken.size(), 5u);
    // The expected x comes from the slots themselves, at the first bar of each column, so the test
    // does not depend on how a centre is rounded.
    const int x0 = kQuarterSlots.CentreOf(0), x1 = kQuarterSlots.CentreOf(4), x2 = kQuarterSlots.CentreOf(8);
    const struct {
        int x, firstBar;
        double first, last, low, high;
        bool breakBefore;
    } wanted[] = {
        {x0, 0, 1, 5, 1, 5, false},
        {x0, 3, 3, 3, 3, 3, true},  // after the break, in the same column
        {x1, 4, 4, 4, 4, 4, false},  // the line goes on into the next column
        {x1, 7, 2, 2, 2, 2, true},
        {x2, 8, 7, 6, 6, 7, false},
    };
    for (size_t i = 0; i < std::size(wanted); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(broken[i].x, wanted[i].x);
        EXPECT_EQ(broken[i].firstBar, wanted[i].firstBar);
        EXPECT_EQ(broken[i].first, wanted[i].first);
        EXPECT_EQ(broken[i].last, wanted[i].last);
        EXPECT_EQ(broken[i].extent.low, wanted[i].low);
        EXPECT_EQ(broken[i].extent.high, wanted[i].high);
        EXPECT_EQ(broken[i].breakBefore, wanted[i].breakBefore);
    }
    // Bars 9 and 10 leave their trace in the flags alone.
    EXPECT_TRUE(broken[4].extent.nan);
    EXPECT_TRUE(broken[4].extent.minusInfinity);
    EXPECT_FALSE(broken[4].extent.plusInfinity);
    // Sticks have no breaks: a piece per column.
    ASSERT_EQ(columns.Pieces(1).size(), 3u);
    // The second stick column holds bars 4 to 7 with values 5 to 8.
    EXPECT_EQ(columns.Pieces(1)[1].extent.low, 5);
    EXPECT_EQ(columns.Pieces(1)[1].extent.high, 8);
    // Two lines of 12 bars, each value read exactly once.
    EXPECT_EQ(lines.reads, 24);
}

// Checks Range, which works from the stored pieces, against RangeOver, which is given the lines
// themselves. Starting at bar 2 leaves the two-value line of the first table with nothing to show,
// and the third table with no bars at all. Low and high are compared even when there are no
// values, so both ways must agree on what they return then.
TEST(LineColumns, TheRangeIsRangeOversOverTheBarsRead)
{
    const std::vector<Line> tables[] = {
        {{kBrokenLine, {-3, kMissing, 7, kNaN, kInfinity, 2}}, {kLine, {1, 2}}},
        {{kLine, {-5, -7, -1}}},
        {{kBrokenLine, {kMissing, kMissing}}},
        {{kBars, {0.5, -0.25, 9, -12, 3}}},
    };
    for (const auto& table : tables) {
        for (bool symmetric : {false, true}) {
            for (int first : {0, 2}) {
                CountedLines lines(table);
                const BarSlots slots(0, first, 0.25f);
                LineColumns columns;
                columns.Update(lines, lines.MaxCount(), kMissing, slots, lines.MaxCount());
                const ValueRange got = columns.Range(symmetric);
                const ValueRange wanted = RangeOver(lines, lines.MaxCount(), first, lines.MaxCount(), kMissing, symmetric);
                EXPECT_EQ(got.hasValues, wanted.hasValues);
                EXPECT_TRUE(Same(got.low, wanted.low)) << got.low << " " << wanted.low;
                EXPECT_TRUE(Same(got.high, wanted.high)) << got.high << " " << wanted.high;
            }
        }
    }
}

// Values of bar i, missing now and then; `shift` changes them all.
std::vector<double> Wave(int count, double shift = 0)
{
    std::vector<double> values;
    // Bars 4, 15, 26 and so on are missing, whatever the shift. The others run from -11 to 11
    // before the shift; bar 1 gives 37 % 23 - 11 = 3.
    for (int i = 0; i < count; ++i)
        values.push_back(i % 11 == 4 ? kMissing : (i * 37 % 23) - 11 + shift);
    return values;
}

// One case of the renewal test: what differs between the first and the second update, and how many
// reads the second may cost.
struct Renewal {
    const char* name;
    BarSlots slots;
    // What happens to the lines after the first update, and the bar marked
    // changed (-1: none).
    std::function<void(std::vector<Line>&)> change;
    int changed;
    // The end asked at the second update, -1: the lines' count.
    int end;
    // The values the second update may read at most.
    long long mostReads;
};

class LineColumnsRenewal : public ::testing::TestWithParam<Renewal> {};

// Updates one object twice with a change in between, then builds a second object from the changed
// lines. The kept columns must match the fresh ones piece by piece, which shows that saving reads
// has not left stale pieces behind.
TEST_P(LineColumnsRenewal, ReadsOnlyWhatChangedAndEqualsTheColumnsReadAfresh)
{
    const Renewal& c = GetParam();
    CountedLines lines({{kBrokenLine, Wave(400)}, {kSticks, Wave(400, 3)}});
    LineColumns kept;
    kept.Update(lines, lines.MaxCount(), kMissing, BarSlots(0, 0, 0.01f), lines.MaxCount());
    c.change(lines.lines);
    // With -1 nothing is announced, so in those cases the update itself has to notice a new
    // length, kind, line count, slot layout or end.
    if (c.changed >= 0)
        kept.Changed(c.changed);
    // Taken after the change, so that it follows bars added or removed by it.
    const int end = c.end < 0 ? lines.MaxCount() : c.end;
    lines.reads = 0;
    kept.Update(lines, lines.MaxCount(), kMissing, c.slots, end);
    // Must come before the fresh update, which reads through the same counter. It is an upper
    // limit, so fewer reads pass too.
    EXPECT_LE(lines.reads, c.mostReads);
    LineColumns afresh;
    afresh.Update(lines, lines.MaxCount(), kMissing, c.slots, end);
    ExpectSamePieces(kept, afresh);
    EXPECT_EQ(kept.End(), afresh.End());
}

// The same slots as in the first update of the renewal test, so cases using them keep the layout
// unchanged.
const BarSlots kHundredBarsAColumn(0, 0, 0.01f);

// The limits show how far back a renewal may go. A new value in the newest bar costs one read a
// line, hence 2. A change at bar 150 allows the 300 bars from 100 on, where its column begins, for
// each of two lines. A shorter end allows one column of 100 bars a line. A changed layout, kind or
// number of lines allows every visible bar: 370 a line when scrolled by 30.
INSTANTIATE_TEST_SUITE_P(
    Changes, LineColumnsRenewal,
    ::testing::Values(
        Renewal{"nothing", kHundredBarsAColumn, [](std::vector<Line>&) {}, -1, -1, 0},
        Renewal{"the newest value", kHundredBarsAColumn,
                [](std::vector<Line>& lines) {
                    // -40 lies below everything Wave gives, so the low of the last piece has to
                    // move as well as its last value.
                    for (Line& line : lines)
                        line.values.back() = -40;
                },
                399, -1, 2},
        Renewal{"the newest value missing", kHundredBarsAColumn,
                [](std::vector<Line>& lines) { lines[0].values.back() = kMissing; }, 399, -1, 2},
        Renewal{"a bar opened", kHundredBarsAColumn,
                [](std::vector<Line>& lines) {
                    // Bar 400 is the first of a new column, so each line gains a piece; 55 is
                    // above every earlier value.
                    for (Line& line : lines)
                        line.values.push_back(55);
                },
                400, -1, 4},
        Renewal{"three bars opened, one missing", kHundredBarsAColumn,
                [](std::vector<Line>& lines) {
                    // Bars 400 to 402 share a column. The gap at 401 splits it into two pieces for
                    // the broken line but not for the sticks.
                    for (Line& line : lines)
                        line.values.insert(line.values.end(), {1, kMissing, 2});
                },
                400, -1, 8},
        Renewal{"a value far back", kHundredBarsAColumn,
                [](std::vector<Line>& lines) { lines[1].values[150] = 99; }, 150, -1, 2 * 300},
        Renewal{"fewer values", kHundredBarsAColumn,
                [](std::vector<Line>& lines) {
                    // Cuts into the column of bars 200 to 299, so its pieces must shrink as well
                    // as the later ones vanish.
                    for (Line& line : lines)
                        line.values.resize(250);
                },
                -1, -1, 2 * 250},
        Renewal{"one line longer than the other", kHundredBarsAColumn,
                [](std::vector<Line>& lines) { lines[0].values.push_back(3); }, 400, -1, 2 * 401},
        Renewal{"another line", kHundredBarsAColumn,
                [](std::vector<Line>& lines) { lines.push_back({kLine, Wave(400)}); }, -1, -1, 3 * 400},
        Renewal{"another kind", kHundredBarsAColumn,
                [](std::vector<Line>& lines) { lines[1].kind = kBars; }, -1, -1, 2 * 400},
        Renewal{"scrolled", BarSlots(0, 30, 0.01f), [](std::vector<Line>&) {}, -1, -1, 2 * 370},
        Renewal{"zoomed", BarSlots(0, 0, 0.02f), [](std::vector<Line>&) {}, -1, -1, 2 * 400},
        Renewal{"moved", BarSlots(7, 0, 0.01f), [](std::vector<Line>&) {}, -1, -1, 2 * 400},
        Renewal{"a shorter end", kHundredBarsAColumn, [](std::vector<Line>&) {}, -1, 330, 2 * 100},
        Renewal{"the newest value, a shorter end", kHundredBarsAColumn,
                [](std::vector<Line>& lines) { lines[0].values.back() = 5; }, 399, 399, 2 * 100}),
    [](const ::testing::TestParamInfo<Renewal>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite. "a bar opened" becomes a_bar_opened.
        std::string name;
        // The cast matters because isalnum is undefined for a negative char.
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Follows one mark through its life: the update after Changed picks up the 1000, the next one
// reads nothing because the mark is used up, and Drop makes the one after that read all 300 values
// although no value changed.
TEST(LineColumns, AMarkedChangeIsReadAtTheNextUpdateOnly)
{
    CountedLines lines({{kLine, Wave(300)}});
    LineColumns columns;
    columns.Update(lines, 300, kMissing, kHundredBarsAColumn, 300);
    lines.lines[0].values[299] = 1000;
    columns.Changed(299);
    columns.Update(lines, 300, kMissing, kHundredBarsAColumn, 300);
    EXPECT_EQ(columns.Pieces(0).back().last, 1000);
    lines.reads = 0;
    columns.Update(lines, 300, kMissing, kHundredBarsAColumn, 300);
    EXPECT_EQ(lines.reads, 0);
    columns.Drop();
    columns.Update(lines, 300, kMissing, kHundredBarsAColumn, 300);
    EXPECT_EQ(lines.reads, 300);
}

}  // namespace
