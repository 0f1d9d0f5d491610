/*
 * Decodes the body of each frame about the open commodity, writes the result into the model's
 * CommodityData and returns the notices to send. The snapshot methods read into locals first and
 * touch the shared data only once the fixed fields are known to be whole. Ticks differ: each is
 * folded in as soon as it is read, and the changes are gathered into one set of notices. Bars
 * differ too, since their frame settles a pending request before its code is compared with the
 * open one.
 */
#include "CommodityFrameApplier.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MVERecordReader.h"
#include "SeriesMath.h"
#include "foundation/TextCut.h"

namespace Networking {

using Core::CommodityNotice;
using Core::CommodityNotices;

namespace {

constexpr double kLimitUpFactor = 1.1;
constexpr double kLimitDownFactor = 0.9;

// Updated when the series already had content the change builds on, Reset when it has to be taken
// afresh.
CommodityNotice UpdatedOrReset(bool heldBefore, ChartUpdateKind kind)
{
    return heldBefore ? CommodityNotice::Updated(kind) : CommodityNotice::Reset(kind);
}

} // namespace

// Holds references only, so the model must outlive the applier; a change of the open commodity is
// seen at the next frame.
CommodityFrameApplier::CommodityFrameApplier(Core::MarketDataModel& model)
    : model_(model), commodity_(model.currentCommodity)
{
}

bool CommodityFrameApplier::ReadCurrentCode(MVEBodyReader& reader) const
{
    const std::wstring code = reader.ReadString();
    return !reader.Failed() && IsCurrentCode(code);
}

bool CommodityFrameApplier::IsCurrentCode(const std::wstring& code) const
{
    // Without the test for empty, a frame with an empty code would match while no commodity is
    // open.
    return !commodity_.code.empty() && code == commodity_.code;
}

void CommodityFrameApplier::SetLimitPrices(Core::CommodityDetail& detail) const
{
    const Core::CommodityInfo* info = model_.FindCommodity(commodity_.code);
    // Both limits must be above the tolerance. If just one is, neither is used, so the pair never
    // mixes the two sources.
    if (info && info->limitUp > Core::kPriceTolerance && info->limitDown > Core::kPriceTolerance) {
        detail.limitUp = info->limitUp;
        detail.limitDown = info->limitDown;
    } else {
        // A previous close of 50 gives limits of 55 and 45.
        detail.limitUp = detail.prevClose * kLimitUpFactor;
        detail.limitDown = detail.prevClose * kLimitDownFactor;
    }
}

void CommodityFrameApplier::StampUpdate(const char* key)
{
    // GetLastUpdate returns 0 for a missing key, so a server time of 0 is stored as 1.
    commodity_.updateTimes[key] = std::max<int64_t>(model_.GetServerTime(), 1);
}

CommodityNotices CommodityFrameApplier::ApplyText(MVEBodyReader& reader)
{
    if (!ReadCurrentCode(reader))
        return {};
    std::wstring text = reader.ReadString();
    if (reader.Failed())
        return {};
    commodity_.text = pando::Utility::CutText(std::move(text), kTextPageLimit);
    return {CommodityNotice::Updated(ChartUpdateKind::TextPage)};
}

CommodityNotices CommodityFrameApplier::ApplyDetail(MVEBodyReader& reader)
{
    if (!ReadCurrentCode(reader))
        return {};
    std::wstring name;
    Core::CommodityDetail detail;
    uint32_t sequence = 0;
    if (!ReadCommodityDetail(reader, name, detail, sequence))
        return {};
    commodity_.name = std::move(name);
    commodity_.ReplaceDetail(detail, sequence);
    // Must follow ReplaceDetail, which overwrites the whole record and would wipe limits set
    // earlier.
    SetLimitPrices(commodity_.detail);
    StampUpdate(kDetailReceived);
    return {CommodityNotice::Updated(ChartUpdateKind::Detail), CommodityNotice::QuoteUpdated()};
}

CommodityNotices CommodityFrameApplier::ApplyTicks(MVEBodyReader& reader)
{
    // Noted before the loop, because AddTick may create the first minute point or bar and the
    // notices depend on what was there before.
    const bool hadMinutes = !commodity_.minutes.empty();
    const bool hadBars = !commodity_.bars.empty();
    if (!ReadCurrentCode(reader))
        return {};
    reader.ReadU32(); // not used

    Core::TickChanges changed;
    uint32_t sequence = 0;
    Core::TickRecord tick;
    while (!reader.AtEnd() && ReadTick(reader, sequence, tick)) {
        const Core::TickChanges changes = commodity_.AddTick(sequence, tick);
        // Gathered over the whole frame: if only the second of three ticks changes the bars, one
        // Bars notice still follows.
        changed.detail |= changes.detail;
        changed.minutes |= changes.minutes;
        changed.bars |= changes.bars;
        changed.priceTable |= changes.priceTable;
    }

    CommodityNotices notices = {CommodityNotice::Updated(ChartUpdateKind::Ticks)};
    if (changed.minutes)
        notices.push_back(UpdatedOrReset(hadMinutes, ChartUpdateKind::Minutes));
    if (changed.detail) {
        notices.push_back(CommodityNotice::Updated(ChartUpdateKind::Detail));
        notices.push_back(CommodityNotice::QuoteUpdated());
    }
    if (changed.bars)
        notices.push_back(UpdatedOrReset(hadBars, ChartUpdateKind::Bars));
    if (changed.priceTable)
        notices.push_back(CommodityNotice::Updated(ChartUpdateKind::PriceTable));
    return notices;
}

CommodityNotices CommodityFrameApplier::ApplyOrderBook(MVEBodyReader& reader)
{
    if (!ReadCurrentCode(reader))
        return {};
    Core::OrderBook book;
    if (!ReadOrderBook(reader, book))
        return {};
    commodity_.orderBook = book;
    StampUpdate(kOrderBookReceived);
    return {CommodityNotice::Updated(ChartUpdateKind::OrderBook), CommodityNotice::QuoteUpdated()};
}

CommodityNotices CommodityFrameApplier::ApplyMinutes(MVEBodyReader& reader)
{
    if (!ReadCurrentCode(reader))
        return {};
    const uint32_t sequence = reader.ReadU32();
    // Checked before replacing, or a frame cut inside the sequence would swap the held points for
    // an empty list.
    if (reader.Failed())
        return {};
    std::vector<Core::MinutePoint> points;
    Core::MinutePoint point;
    while (!reader.AtEnd() && ReadMinutePoint(reader, point))
        points.push_back(point);
    commodity_.ReplaceMinutes(std::move(points), sequence);
    return {CommodityNotice::Reset(ChartUpdateKind::Minutes)};
}

CommodityNotices CommodityFrameApplier::ApplyPriceTable(MVEBodyReader& reader)
{
    if (!ReadCurrentCode(reader))
        return {};
    const uint32_t sequence = reader.ReadU32();
    if (reader.Failed())
        return {};
    std::vector<std::pair<int32_t, uint32_t>> levels;
    int32_t price = 0;
    uint32_t volume = 0;
    while (!reader.AtEnd() && ReadPriceLevel(reader, price, volume))
        levels.emplace_back(price, volume);
    commodity_.ReplacePriceTable(levels, sequence);
    return {CommodityNotice::Reset(ChartUpdateKind::PriceTable)};
}

CommodityNotices CommodityFrameApplier::ApplyBars(MVEBodyReader& reader)
{
    // Not read through ReadCurrentCode, which doesn't hand the code back: TakeBarRequest needs it
    // even when it belongs to another commodity.
    const std::wstring code = reader.ReadString();
    if (reader.Failed())
        return {};
    // Whatever follows, and whichever code is open now, the frame is the
    // answer of its code's oldest request owed.
    const std::optional<CommodityDataKind> answered = commodity_.TakeBarRequest(code);
    if (!IsCurrentCode(code))
        return {};
    const uint32_t sequence = reader.ReadU32();
    reader.ReadU32(); // not used
    if (reader.Failed())
        return {};
    std::vector<Core::KLineBar> bars;
    Core::KLineBar bar;
    while (!reader.AtEnd() && ReadKLineBar(reader, bar))
        bars.push_back(bar);
    const std::optional<bool> incremental = commodity_.StoreBarsAnswer(answered, bars, sequence);
    // Tests whether there is a result, not its value: none means the answer was dropped, while a
    // stored false goes on and becomes a Reset.
    if (!incremental)
        return {};
    return {UpdatedOrReset(*incremental, ChartUpdateKind::Bars)};
}

} // namespace Networking
