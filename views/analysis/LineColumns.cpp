/*
 * Reduces each line's values to pieces, one per unbroken run at one x, and reuses them between
 * updates. Update asks SameFrame whether the old pieces still fit. If they do, CutBefore takes
 * each line back to a state before the first changed bar and FoldValues adds the values from there
 * on; otherwise the lines start empty. Changed only lowers a mark, which the next Update uses up.
 * Range reads the pieces' extents, so it reflects the last Update and not changes marked since.
 */
#include "views/analysis/LineColumns.h"

#include <algorithm>

namespace Views::Analysis {

bool LineColumns::SameFrame(const LineValues& lines, int maxCount, double baseline, const BarSlots& slots) const
{
    if (!valid_ || !(slots == slots_) || baseline != baseline_ || maxCount < maxCount_ ||
        static_cast<size_t>(std::max(lines.LineCount(), 0)) != lines_.size())
        return false;
    // A line that did not grow along with the series would have its values shifted against the
    // bars already folded. With 480 values, value 0 belongs to bar 20 while maxCount is 500, but
    // to bar 21 once it is 501.
    const int growth = maxCount - maxCount_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int line = static_cast<int>(i);
        if (lines.KindOf(line) != lines_[i].kind || lines.CountOf(line) - lines_[i].count != growth)
            return false;
    }
    return true;
}

void LineColumns::Update(const LineValues& lines, int maxCount, double baseline, const BarSlots& slots, int end)
{
    const int first = std::max(slots.FirstBar(), 0);
    end = std::max(std::min(end, maxCount), first);
    int from = first;
    if (SameFrame(lines, maxCount, baseline, slots)) {
        // With 500 bars read, a new end of 501 and nothing marked, this is 500 and one value is
        // folded. When the end moves back, from equals end, and the test on end_ below still gets
        // the surplus pieces cut.
        from = std::min({changedFrom_, end_, end});
    } else {
        lines_.assign(static_cast<size_t>(std::max(lines.LineCount(), 0)), Line{});
        for (size_t i = 0; i < lines_.size(); ++i)
            lines_[i].kind = lines.KindOf(static_cast<int>(i));
        // CutBefore then finds nothing folded past this bar and leaves the empty lines as they
        // are.
        end_ = first;
    }
    slots_ = slots;
    baseline_ = baseline;
    maxCount_ = maxCount;
    if (from < end || end != end_) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            Line& line = lines_[i];
            line.count = lines.CountOf(static_cast<int>(i));
            FoldValues(line, i, lines, CutBefore(line, from), end);
        }
    }
    end_ = end;
    changedFrom_ = INT_MAX;
    valid_ = true;
}

void LineColumns::Changed(int bar)
{
    changedFrom_ = std::min(changedFrom_, std::max(bar, 0));
}

int LineColumns::CutBefore(Line& line, int bar) const
{
    if (bar >= end_)
        return end_;
    // Add alters only the last piece or appends new ones, so a piece count and a copy of the last
    // piece are enough to restore the state.
    if (line.keptBar >= 0 && line.keptBar < end_ && bar >= line.keptBar) {
        line.pieces.resize(line.kept.pieceCount);
        if (!line.pieces.empty())
            line.pieces.back() = line.kept.back;
        line.open = line.kept.open;
        line.pendingBreak = line.kept.pendingBreak;
        return line.keptBar;
    }
    // The kept state lies after the cut and would bring back old values. FoldValues takes a new
    // one when it reaches the last bar.
    line.keptBar = -1;
    // The last piece that starts at or before the bar is folded again.
    const auto after = std::upper_bound(line.pieces.begin(), line.pieces.end(), bar,
                                        [](int at, const Piece& piece) { return at < piece.firstBar; });
    if (after == line.pieces.begin()) {
        line.pieces.clear();
        line.open = false;
        line.pendingBreak = false;
        return std::max(slots_.FirstBar(), 0);
    }
    const auto cut = std::prev(after);
    // With pieces starting at bars 100, 110 and 120, a change at bar 115 drops the last two and
    // folds again from 110. The break flag goes back to pending, so that the rebuilt piece gets it
    // again.
    const int from = cut->firstBar;
    line.pendingBreak = cut->breakBefore;
    line.open = false;
    line.pieces.erase(cut, line.pieces.end());
    return from;
}

void LineColumns::FoldValues(Line& line, size_t index, const LineValues& lines, int from, int end)
{
    // A line shorter than the series has its first value at bar maxCount_ - count.
    from = std::max({from, std::max(slots_.FirstBar(), 0), maxCount_ - line.count});
    const int lineIndex = static_cast<int>(index);
    for (int bar = from; bar < end; ++bar) {
        const int valueIndex = ValueIndex(line.count, maxCount_, bar);
        if (valueIndex < 0)
            continue;
        if (bar == end - 1) {
            line.kept.pieceCount = line.pieces.size();
            if (!line.pieces.empty())
                line.kept.back = line.pieces.back();
            line.kept.open = line.open;
            line.kept.pendingBreak = line.pendingBreak;
            line.keptBar = bar;
        }
        Add(line, bar, slots_.CentreOf(bar), lines.ValueOf(lineIndex, valueIndex));
    }
}

void LineColumns::Add(Line& line, int bar, int x, double value)
{
    if (IsMissing(line.kind, value, baseline_)) {
        line.pendingBreak = true;
        line.open = false;
        return;
    }
    // An open line has at least one piece, because open is set only after a push and cleared
    // whenever the last piece is cut away. After a missing value the line is closed, so a value at
    // the same x starts a new piece.
    if (line.open && line.pieces.back().x == x) {
        Piece& piece = line.pieces.back();
        piece.last = value;
        piece.extent.Add(value);
        return;
    }
    Piece piece;
    piece.x = x;
    piece.firstBar = bar;
    piece.first = piece.last = value;
    piece.extent.Add(value);
    piece.breakBefore = line.pendingBreak;
    line.pieces.push_back(piece);
    line.open = true;
    line.pendingBreak = false;
}

ValueRange LineColumns::Range(bool symmetric) const
{
    // The same start and order as RangeOver's, so the same low and high.
    double low = 1e99;
    double high = 0.0;
    bool any = false;
    for (const Line& line : lines_) {
        for (const Piece& piece : line.pieces) {
            // A piece of nothing but NaNs and infinities has no meaningful low or high; its zeros
            // would distort the range.
            if (!piece.extent.finite)
                continue;
            low = std::min(low, piece.extent.low);
            high = std::max(high, piece.extent.high);
            any = true;
        }
    }
    return RangeOfExtremes(low, high, any, symmetric);
}

}  // namespace Views::Analysis
