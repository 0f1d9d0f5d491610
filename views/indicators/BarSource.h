#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

// The same four prices, bit for bit: equal inputs give equal indicator values.
inline bool SamePrices(const PriceBar& a, const PriceBar& b) { return std::memcmp(&a, &b, sizeof(PriceBar)) == 0; }

// What one reader of a bar source keeps between its reads.
struct BarReader {
    // The reader's own copy, for sources that keep none to share.
    std::vector<PriceBar> copy;
    // The source's count of changes at the reader's last read; none yet at
    // first.
    std::uint64_t changesSeen = UINT64_MAX;
};

// Where the indicator providers read the K-line bars from: the bar series as
// it stands at the moment of the call, oldest bar first.
class BarSource {
public:
    virtual ~BarSource() = default;

    virtual int BarCount() const = 0;
    // Replaces the content of `bars` with every bar, oldest first.
    virtual void CopyBars(std::vector<PriceBar>& bars) const = 0;

    // Brings `bars`, an earlier copy of the series, up to date and answers
    // the index of the first bar that differs from that copy (the new size
    // when none does).
    virtual std::size_t RefreshBars(std::vector<PriceBar>& bars) const
    {
        std::vector<PriceBar> now;
        CopyBars(now);
        const auto differs = std::mismatch(bars.begin(), bars.end(), now.begin(), now.end(), SamePrices);
        const auto first = static_cast<std::size_t>(differs.second - now.begin());
        bars.swap(now);
        return first;
    }

    // The bars as they stand now, oldest first, valid until the next read of
    // this source; in `firstChanged` the first bar that differs from the
    // reader's previous read (0 at its first). Sources whose readers may
    // share one copy override it; this one keeps the reader's own copy.
    virtual std::span<const PriceBar> Read(BarReader& reader, std::size_t& firstChanged) const
    {
        if (reader.changesSeen == UINT64_MAX) {
            reader.changesSeen = 0;
            CopyBars(reader.copy);
            firstChanged = 0;
        } else {
            firstChanged = RefreshBars(reader.copy);
        }
        return reader.copy;
    }
};

}  // namespace Views::Indicators
