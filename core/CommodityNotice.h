#pragma once
// A notification about the current commodity, as the frame handlers decide
// them: the chart window's "updated" or "reset" of one kind of data, or the
// trade window's "quote updated". The model sends them to its observer in
// the order of the list.

#include <vector>

#include "ChartUpdateKind.h"

namespace Core {

struct CommodityNotice {
    enum class Type { Updated, Reset, QuoteUpdated };

    Type type = Type::Updated;
    ChartUpdateKind kind = ChartUpdateKind::Minutes; // not used by QuoteUpdated

    static CommodityNotice Updated(ChartUpdateKind kind) { return {Type::Updated, kind}; }
    static CommodityNotice Reset(ChartUpdateKind kind) { return {Type::Reset, kind}; }
    static CommodityNotice QuoteUpdated() { return {Type::QuoteUpdated, ChartUpdateKind::Detail}; }

    bool operator==(const CommodityNotice&) const = default;
};

using CommodityNotices = std::vector<CommodityNotice>;

} // namespace Core
