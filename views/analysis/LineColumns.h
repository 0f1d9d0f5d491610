// Views::Analysis::LineColumns: the lines of an indicator view zoomed out
// below a pixel a slot, reduced to what each pixel column draws. Per line a
// piece is a run of values drawn at one x without a missing value between
// them: its first and last value and its extent. Pieces at one x are kept
// apart where a missing value (kind 4) breaks the line, so that the lines
// drawn from the pieces are those drawn from every value.
//
// The pieces are kept while the slots and the bars drawn stay: a change of
// the values from some bar on refolds from there, and the state before the
// newest bar is kept, so that a tick on the newest bar refolds one value.
#pragma once

#include <climits>
#include <cstddef>
#include <vector>

#include "views/analysis/AnalysisScale.h"
#include "views/analysis/ValueExtent.h"
#include "views/kline/BarSlots.h"

namespace Views::Analysis {

class LineColumns {
public:
    struct Piece {
        int x = 0;
        // The bar of its first value.
        int firstBar = 0;
        double first = 0.0;
        double last = 0.0;
        ValueExtent extent;
        // A missing value lies between this piece and the one before.
        bool breakBefore = false;
    };

    // Makes the pieces those of the lines' values over bars [first slot's
    // bar, end) in `slots`. What was read before is kept when the slots,
    // the lines' kinds and the baseline are the same and every line grew by
    // as many values as maxCount: then only the values from the first bar
    // marked Changed on, and those past the end read before, are read.
    void Update(const LineValues& lines, int maxCount, double baseline, const BarSlots& slots, int end);
    // The values from the bar on may differ from those read.
    void Changed(int bar);
    // Everything is read afresh at the next update.
    void Drop() { valid_ = false; }

    int End() const { return end_; }
    const std::vector<Piece>& Pieces(size_t line) const { return lines_[line].pieces; }
    size_t LineCount() const { return lines_.size(); }
    // The lines' range over the bars read, as RangeOver reads it.
    ValueRange Range(bool symmetric) const;

private:
    struct Fold {
        size_t pieceCount = 0;
        Piece back;
        bool open = false;
        bool pendingBreak = false;
    };
    struct Line {
        int kind = 0;
        int count = 0;
        std::vector<Piece> pieces;
        bool open = false;
        bool pendingBreak = false;
        // The state before the value of bar `keptBar`, -1: none.
        Fold kept;
        int keptBar = -1;
    };

    bool SameFrame(const LineValues& lines, int maxCount, double baseline, const BarSlots& slots) const;
    // Cuts the line back to a state before `bar`; answers the bar to fold
    // again from.
    int CutBefore(Line& line, int bar) const;
    void FoldValues(Line& line, size_t index, const LineValues& lines, int from, int end);
    void Add(Line& line, int bar, int x, double value);

    std::vector<Line> lines_;
    BarSlots slots_{0, 0, 0.0f};
    int maxCount_ = 0;
    int end_ = 0;
    double baseline_ = 0.0;
    int changedFrom_ = INT_MAX;
    bool valid_ = false;
};

}  // namespace Views::Analysis
