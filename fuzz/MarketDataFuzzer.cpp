// libFuzzer target: arbitrary bytes through the market-data frame decoder and
// every frame handler into the model, in receives of a size the input picks,
// then the series operations nobody calls in normal use, the trades' gaps
// the tick list would ask for and the price-volume table following the
// frames. The observer checks
// at every notification what must hold whatever the server sent.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/BarPadding.h"
#include "core/CMVEProtocol.h"
#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "foundation/BaseSocket.h"
#include "foundation/Clock.h"
#include "fuzz/MarketDataFuzzInput.h"
#include "views/detail/PriceVolumeTable.h"
#include "views/detail/TickGapRequests.h"

namespace {

using namespace MarketDataFuzzing;

// The bytes of a tick record of command 7, the smallest record that can make
// a bar (a bar record of command 11 takes 76).
constexpr size_t kTickRecordBytes = 24;

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Whether some 8 bytes of the input, at any offset, are a double in the wire
// form (two big-endian words, the low word first) that is infinite or not a
// number: the exponent bits, in the first two bytes of the high word, all set.
// When none are, every double any frame carries is finite.
bool MayCarryNonFiniteDouble(const uint8_t* data, size_t size)
{
    for (size_t at = kHeaderSize + 4; at + 1 < size; ++at) {
        if ((data[at] & 0x7F) == 0x7F && (data[at + 1] & 0xF0) == 0xF0)
            return true;
    }
    return false;
}

// What must hold of the current commodity whatever the server sent.
class CommodityChecks {
public:
    CommodityChecks(const uint8_t* data, size_t size)
        : maxBars_(MaxBars(size)), finiteInput_(!MayCarryNonFiniteDouble(data, size))
    {
    }

    void Check(const Core::CommodityData& commodity) const
    {
        Require(commodity.bars.size() <= maxBars_);
        for (const auto& [key, bar] : commodity.bars)
            Require(bar.time == key);
        uint32_t minutesVolume = 0;
        for (const Core::MinutePoint& point : commodity.minutes) {
            Require(point.time >= 0 && point.time < 86400);
            minutesVolume += point.volume;
        }
        Require(commodity.minutes.Volume() == minutesVolume);
        CheckPriceTableTotals(commodity.priceTable);
        if (finiteInput_)
            CheckRatiosAndAverages(commodity);
    }

private:
    static void CheckPriceTableTotals(const Core::PriceLevels& levels)
    {
        uint64_t total = 0;
        uint32_t largest = 0;
        for (const auto& [price, volume] : levels.Levels()) {
            total += volume;
            largest = std::max(largest, volume);
        }
        Require(levels.TotalVolume() == total && levels.MaxVolume() == largest);
    }

    // A padding pass adds at most kMaxPaddedSlots bars. A bar snapshot
    // empties the bars and pads once; the final pass below may pad once
    // more, over other slots when the clock moved since. Every other bar
    // comes from one record of the input: a received bar, or a tick that
    // started a bar.
    static size_t MaxBars(size_t size)
    {
        return 2 * size_t(Core::kMaxPaddedSlots) + size / kTickRecordBytes;
    }

    // Computed with a zero denominator guarded, they stay finite as long as
    // the prices and the received ratios are.
    static void CheckRatiosAndAverages(const Core::CommodityData& commodity)
    {
        Require(std::isfinite(commodity.detail.changeRatio));
        for (const auto& [key, bar] : commodity.bars)
            Require(std::isfinite(bar.changeRatio) && std::isfinite(bar.amplitude));
        for (const Core::MinutePoint& point : commodity.minutes)
            Require(std::isfinite(point.averagePrice));
    }

    const size_t maxBars_;
    const bool finiteInput_;
};

class CheckingObserver : public Core::NullMarketDataObserver {
public:
    explicit CheckingObserver(const CommodityChecks& checks) : checks_(checks) {}

    // After trades, the gaps the tick list would ask for: a few per code and
    // connection, whatever the frames held, found by walking no more ticks
    // than the frames added since the last look (the code stays "A1", so
    // ticks are only ever added).
    void OnCommodityDataUpdated(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        checks_.Check(commodity);
        if (kind == ChartUpdateKind::PriceTable)
            FollowPriceTable(commodity.priceTable);
        if (kind != ChartUpdateKind::Ticks)
            return;
        gapsAsked_ += tickGaps_.Take(commodity.code, commodity.ticks).size();
        Require(gapsAsked_ <= Views::TickGapRequests::kMaxGapsAsked);
        Require(commodity.ticks.size() >= ticksLookedAt_);
        Require(tickGaps_.TicksWalked() <= commodity.ticks.size() - ticksLookedAt_);
        ticksLookedAt_ = commodity.ticks.size();
    }
    void OnCommodityDataReset(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        checks_.Check(commodity);
        if (kind != ChartUpdateKind::PriceTable)
            return;
        priceTable_.TakeAnswer(commodity.priceTable);
        priceTable_.ScrollTo(priceTable_.Size() / 2);
        openedLookedAt_ = commodity.priceTable.OpenedLevels().size();
    }
    void OnCommodityQuoteUpdated(Core::CommodityData& commodity) { checks_.Check(commodity); }

private:
    static constexpr int kTableHeight = 10 * Views::PriceVolumeTable::kRowHeight;

    // Levels folded in from trades: the table shown reads the levels they
    // opened, steps once for each opened above its first row and lists the
    // rows on screen, whatever it holds.
    void FollowPriceTable(const Core::PriceLevels& levels)
    {
        const uint64_t walked = priceTable_.LevelsWalked();
        const size_t opened = levels.OpenedLevels().size();
        const size_t openedNow = opened >= openedLookedAt_ ? opened - openedLookedAt_ : opened;
        priceTable_.Follow(levels);
        const size_t rows = priceTable_.VisibleRows(kTableHeight).size();
        Require(rows <= size_t(Views::PriceVolumeTable::VisibleRowCount(kTableHeight)));
        Require(priceTable_.LevelsWalked() - walked <= 2 * openedNow + rows);
        openedLookedAt_ = opened;
    }

    Views::PriceVolumeTable priceTable_;
    size_t openedLookedAt_ = 0;
    const CommodityChecks& checks_;
    Views::TickGapRequests tickGaps_;
    size_t gapsAsked_ = 0;
    size_t ticksLookedAt_ = 0;
};

using Model = Core::ClientCore<CheckingObserver>;

void Receive(Model& core, const uint8_t* bytes, size_t count)
{
    try {
        Networking::CMVEProtocol::OnReceive(core.QuoteSocket(), reinterpret_cast<const char*>(bytes), count);
    } catch (const pando::Socket::BaseSocket::Exception&) {
        // A frame too large for the stream: the connection would be
        // dropped and opened again with an empty input buffer.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pando::Utility::PinMilliseconds(1'000'000);
    pando::Utility::PinCurrentTime(kNow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize)
        return 0;
    const uint32_t period = kPeriods[data[0] % kPeriodCount];
    const size_t chunk = data[1] == 0 ? size : data[1];

    const CommodityChecks checks(data, size);
    CheckingObserver observer(checks);
    Model core;
    core.SetObserver(&observer);
    core.QuoteSocket().PushHandler(core.NewConnectionHandler());
    core.SetServerTime(kNow);
    core.currentCommodity.code = L"A1";
    core.currentCommodity.SetBarPeriod(static_cast<int>(period));

    for (size_t at = kHeaderSize; at < size; at += chunk)
        Receive(core, data + at, std::min(chunk, size - at));
    Require(core.categories.size() <= Core::MarketDataModel::kCategoryLimit);

    Core::CommodityData& commodity = core.currentCommodity;
    commodity.FillMissingBars();
    checks.Check(commodity);
    commodity.PadMinutes();
    checks.Check(commodity);
    commodity.RebuildMinutes();
    commodity.RebuildBars(static_cast<int>(period));
    checks.Check(commodity);
    return 0;
}
