/*
 * Holds one commodity's market data and folds its trades into four views: detail, minutes, bars
 * and price table. AddTick stores a trade under its sequence number and offers it to each view,
 * which takes it only when that number is above the view's own. The Replace methods install a
 * snapshot, set the view's sequence to the snapshot's and replay the held ticks after it, so a
 * trade the snapshot already covers is not counted twice. RebuildBars and RebuildMinutes work from
 * the held ticks alone.
 */
#include "CommodityData.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "BarPadding.h"
#include "BarPeriod.h"
#include "SeriesMath.h"
#include "TradingCalendar.h"

namespace Core {

namespace {

constexpr int64_t kMinutesPerDay = 1440;

} // namespace

CommodityData::CommodityData() : calendar_(&SeriesCalendar::Standalone())
{
    Reset();
}

// The bar period, the calendar and barRequests_ are left as they are. With the sequences back at
// 0, each view takes any tick numbered 1 or higher.
void CommodityData::Reset()
{
    code.clear();
    name.clear();
    text.clear();
    minutes.clear();
    ClearBars();
    ticks.clear();
    priceTable.clear();
    updateTimes.clear();
    orderBook = OrderBook{};
    detail = CommodityDetail{};
    minutesSequence = 0;
    detailSequence = 0;
    barsSequence = 0;
    priceTableSequence = 0;
    minutesAnswered = false;
    barsAsked.reset();
}

void CommodityData::ClearBars()
{
    bars.clear();
    barsAnswered.reset();
    NoteBarsRewritten();
}

void CommodityData::NoteAsked(CommodityDataKind kind)
{
    switch (kind) {
    case CommodityDataKind::MinuteBars:
    case CommodityDataKind::IntradayBars:
    case CommodityDataKind::LongBars:
    case CommodityDataKind::TimeShareBars:
        // Only the latest bar request counts: StoreBarsAnswer turns away an answer of another
        // kind.
        barsAsked = kind;
        barRequests_.Note(code, kind);
        break;
    default:
        break;
    }
}

std::optional<bool> CommodityData::StoreBarsAnswer(std::optional<CommodityDataKind> answered,
                                                   const std::vector<KLineBar>& received, uint32_t sequence)
{
    // An empty result means the answer was refused and the bars are unchanged. An answer of
    // unknown kind is accepted and taken as the one to barsAsked.
    if (answered && answered != barsAsked)
        return std::nullopt;
    const bool incremental = ReplaceBars(received, sequence);
    if (answered)
        barsAnswered = answered;
    return incremental;
}

void CommodityData::SetBarPeriod(int seconds)
{
    // A period of 0 or less keeps the current one, but the bars are cleared either way.
    if (seconds > 0)
        barPeriod = static_cast<uint32_t>(seconds);
    ClearBars();
}

void CommodityData::NoteBarChange(int64_t key)
{
    // Must run before the change, since it compares with the series as it stands. With keys 100,
    // 200 and 300, a change at 200 is noted, one at 300 or 400 is not.
    if (bars.size() >= 2 && key <= std::prev(bars.end(), 2)->first)
        NoteBarsRewritten();
}

int64_t CommodityData::GetLastUpdate(const std::string& key) const
{
    auto found = updateTimes.find(key);
    return found == updateTimes.end() ? 0 : found->second;
}

int64_t CommodityData::BarCloseTime(int64_t time) const
{
    return Core::BarCloseTime(barPeriod, time, calendar_->CloseOfDay());
}

int64_t CommodityData::BarKey(int64_t time) const
{
    // The cap keeps a running period's bar from being keyed in the future: on Wednesday, a period
    // ending on Friday is keyed at Wednesday's close.
    return std::min(BarCloseTime(time), calendar_->TodayClose());
}

void CommodityData::PutBar(const KLineBar& bar)
{
    if (barPeriod == 0)
        return;
    KLineBar stored = bar;
    stored.time = BarKey(bar.time);
    NoteBarChange(stored.time);
    bars[stored.time] = stored;
}

// Unlike PutBar, which overwrites, this combines bars that share a key. The open stays that of the
// first bar and the close becomes that of the last, so bars must come in time order.
void CommodityData::MergeBar(const KLineBar& bar)
{
    if (barPeriod == 0)
        return;
    const int64_t key = BarKey(bar.time);
    NoteBarChange(key);
    auto held = bars.find(key);
    if (held != bars.end()) {
        MergeInto(held, bar);
        return;
    }
    KLineBar stored = bar;
    stored.time = key;
    bars.emplace(key, stored);
}

void CommodityData::MergeInto(std::map<int64_t, KLineBar>::iterator held, const KLineBar& received)
{
    KLineBar& bar = held->second;
    // Saved before the close is overwritten, because ReferenceClose needs the old pair when this
    // is the first bar.
    const double oldClose = bar.close;
    const double oldRatio = bar.changeRatio;
    bar.high = std::max(bar.high, received.high);
    bar.low = std::min(bar.low, received.low);
    bar.close = received.close;
    bar.volume += received.volume;
    bar.amount += received.amount;
    bar.aggregate += received.aggregate;
    const double reference = ReferenceClose(held, oldClose, oldRatio);
    bar.changeRatio = SafeRatio(bar.close - reference, reference);
}

double CommodityData::ReferenceClose(std::map<int64_t, KLineBar>::const_iterator bar, double oldClose,
                                     double oldRatio) const
{
    if (bar != bars.begin())
        return std::prev(bar)->second.close;
    // The first bar has no predecessor, so its base is worked back from its own figures: close 110
    // with ratio 0.1 gives 100.
    return SafeRatio(oldClose, 1 + oldRatio);
}

bool CommodityData::AddTickToDetail(uint32_t sequence, const TickRecord& tick)
{
    if (sequence <= detailSequence)
        return false;
    FoldIntoDetail(tick);
    detailSequence = sequence;
    return true;
}

bool CommodityData::AddTickToMinutes(uint32_t sequence, const TickRecord& tick)
{
    if (sequence <= minutesSequence)
        return false;
    FoldIntoMinutes(tick, VolumeUpTo(sequence, tick));
    minutesSequence = sequence;
    return true;
}

// The detail's total is the day's volume up to this tick only when the detail
// stands at exactly this tick. A detail snapshot ahead of the minutes already
// counts later trades, so the minutes' own volume plus the tick is taken then.
uint32_t CommodityData::VolumeUpTo(uint32_t sequence, const TickRecord& tick) const
{
    if (detailSequence == sequence)
        return detail.totalVolume;
    return MinutesVolume() + tick.volume;
}

bool CommodityData::AddTickToBars(uint32_t sequence, const TickRecord& tick)
{
    if (sequence <= barsSequence)
        return false;
    // The sequence advances even when the fold changes nothing, so a tick too old for the newest
    // bar is not tried again.
    barsSequence = sequence;
    return FoldIntoBars(tick);
}

bool CommodityData::AddTickToPriceTable(uint32_t sequence, const TickRecord& tick)
{
    if (sequence <= priceTableSequence)
        return false;
    priceTableSequence = sequence;
    return FoldIntoPriceTable(tick);
}

TickChanges CommodityData::AddTick(uint32_t sequence, const TickRecord& tick)
{
    // A repeated sequence number keeps the tick already held, and that one is folded, so later
    // replays see the same values.
    const TickRecord& held = ticks.emplace(sequence, tick).first->second;
    TickChanges changes;
    // The detail must go first: VolumeUpTo uses its total for the minutes only when it already
    // stands at this tick.
    changes.detail = AddTickToDetail(sequence, held);
    changes.minutes = AddTickToMinutes(sequence, held);
    changes.bars = AddTickToBars(sequence, held);
    changes.priceTable = AddTickToPriceTable(sequence, held);
    return changes;
}

void CommodityData::FoldIntoDetail(const TickRecord& tick)
{
    const double price = tick.price;
    if (price > detail.high)
        detail.high = price;
    // A low of about 0 means no price yet, so the first one is taken. The high needs no such test,
    // as a positive price exceeds 0.
    if (std::fabs(detail.low) < kPriceTolerance || price < detail.low)
        detail.low = price;
    detail.last = price;
    detail.totalVolume += tick.volume;
    detail.curVolume = tick.volume;
    detail.amount += tick.volume * price;
    detail.change = price - detail.prevClose;
    detail.changeRatio = SafeRatio(detail.change, detail.prevClose);
    detail.totalValue = detail.totalQuantity * price;
}

void CommodityData::FoldIntoMinutes(const TickRecord& tick, uint32_t totalVolume)
{
    // A trade at 09:31:45 is second 34305, so it falls in minute 571 and its point is stored at
    // 34260.
    const int64_t minute = SecondOfDay(tick.time) / 60;
    if (minutes.empty()) {
        // The first trade opens the day unless the detail already knows the open.
        if (std::fabs(detail.open) < kPriceTolerance)
            detail.open = tick.price;
        minutes.push_back({minute * 60, tick.price, tick.price, tick.volume});
        return;
    }
    MinutePoint last = minutes.back();
    // `totalVolume` must already include this tick; each caller adds it beforehand.
    const double average = RunningAverage(last.averagePrice, totalVolume, tick.volume, tick.price);
    if (last.time / 60 == minute) {
        last.time = minute * 60;
        last.volume += tick.volume;
        last.averagePrice = average;
        last.price = tick.price;
        // `last` is a copy, so the changes reach the series only here.
        minutes.ReplaceBack(last);
        return;
    }
    minutes.push_back({minute * 60, tick.price, average, tick.volume});
}

// The tick's key decides: the newest bar's key updates it, a later key starts
// a bar, an earlier key (a tick older than the newest bar) changes nothing.
// A bar of a day or more is keyed at today's close while its period runs, so
// on a later day of the period the newest bar first moves to the new key.
bool CommodityData::FoldIntoBars(const TickRecord& tick)
{
    if (barPeriod == 0)
        return false;
    const int64_t key = BarKey(tick.time);
    const double price = tick.price;
    // With a period ending on Friday, a Wednesday tick finds the bar keyed at Tuesday's close.
    // Both lie in the same period, so the bar moves to Wednesday's key and is updated below rather
    // than followed by a second bar.
    if (!bars.empty() && key > bars.rbegin()->first && SlotCloseOf(bars.rbegin()->first) == BarCloseTime(tick.time))
        MoveNewestBar(key);
    if (bars.empty() || key > bars.rbegin()->first) {
        // Has to come before the new bar is added, because it works on whatever bar is newest.
        SettleNewestBar(key);
        KLineBar bar;
        bar.time = key;
        bar.open = bar.high = bar.low = bar.close = price;
        bar.volume = tick.volume;
        bar.amount = tick.volume * price;
        if (!bars.empty())
            bar.changeRatio = SafeRatio(price - bars.rbegin()->second.close, bars.rbegin()->second.close);
        bars.emplace_hint(bars.end(), key, bar);
        return true;
    }
    if (key < bars.rbegin()->first)
        return false;

    const auto newest = std::prev(bars.end());
    KLineBar& bar = newest->second;
    const double oldClose = bar.close;
    const double oldRatio = bar.changeRatio;
    if (price > bar.high)
        bar.high = price;
    if (price < bar.low)
        bar.low = price;
    bar.close = price;
    bar.amount += tick.volume * price;
    bar.volume += tick.volume;
    const double reference = ReferenceClose(newest, oldClose, oldRatio);
    bar.changeRatio = SafeRatio(price - reference, reference);
    // The range in percent of the previous close: high 12, low 10 and previous close 20 give 10.
    // The first bar has no previous close and gets 0.
    bar.amplitude =
        newest == bars.begin() ? 0 : SafeRatio((bar.high - bar.low) * 100, std::prev(newest)->second.close);
    return true;
}

int64_t CommodityData::SlotCloseOf(int64_t key) const
{
    return SlotCloseOfKey(barPeriod, key, calendar_->CloseOfDay());
}

void CommodityData::MoveNewestBar(int64_t key)
{
    // A map key cannot be changed in place, so the node is taken out, renamed and put back. The
    // series must not be empty and `key` must be later than every key in it; both callers see to
    // that.
    auto node = bars.extract(std::prev(bars.end()));
    node.key() = key;
    node.mapped().time = key;
    bars.insert(bars.end(), std::move(node));
}

// A bar keyed at the close of an earlier day of its period takes the key of
// its period (capped at today's close) before a later period's bar follows.
void CommodityData::SettleNewestBar(int64_t nextKey)
{
    if (bars.empty())
        return;
    const int64_t held = bars.rbegin()->first;
    const int64_t settled = std::min(SlotCloseOf(held), calendar_->TodayClose());
    // Equality with `nextKey` is excluded, since the moved bar would then occupy the key of the
    // bar about to be added.
    if (settled > held && settled < nextKey)
        MoveNewestBar(settled);
}

bool CommodityData::FoldIntoPriceTable(const TickRecord& tick)
{
    // A price without a key leaves the table unchanged, though the caller has already counted the
    // tick as seen.
    const std::optional<int32_t> key = PriceKey(tick.price);
    if (!key)
        return false;
    priceTable.Add(*key, tick.volume);
    return true;
}

void CommodityData::ReplaceDetail(const CommodityDetail& snapshot, uint32_t sequence)
{
    detail = snapshot;
    // This may step back when the snapshot is older than the view; the replay then catches up. A
    // snapshot at 100 with ticks held up to 103 replays 101, 102 and 103.
    detailSequence = sequence;
    for (auto tick = ticks.upper_bound(sequence); tick != ticks.end(); ++tick)
        AddTickToDetail(tick->first, tick->second);
}

void CommodityData::ReplaceMinutes(std::vector<MinutePoint> points, uint32_t sequence)
{
    // Points carry seconds of the day; a full time is brought down to that.
    for (MinutePoint& point : points)
        point.time = SecondOfDay(point.time);
    minutes = MinuteSeries(std::move(points));
    minutesSequence = sequence;
    minutesAnswered = true;
    // Each held tick is weighed against the volume traded up to it: the
    // snapshot's plus the ticks folded in before it. The detail's total may
    // already count later ticks, or only the held ones.
    uint32_t totalVolume = MinutesVolume();
    // The ticks are folded directly, not through AddTickToMinutes, so that the running total here
    // is used. A snapshot volume of 500 followed by ticks of 20 and 30 weighs them against 520 and
    // 550.
    for (auto tick = ticks.upper_bound(sequence); tick != ticks.end(); ++tick) {
        totalVolume += tick->second.volume;
        FoldIntoMinutes(tick->second, totalVolume);
        minutesSequence = tick->first;
    }
}

uint32_t CommodityData::MinutesVolume() const
{
    return minutes.Volume();
}

void CommodityData::ReplacePriceTable(const std::vector<std::pair<int32_t, uint32_t>>& levels, uint32_t sequence)
{
    priceTable.Assign(levels);
    priceTableSequence = sequence;
    for (auto tick = ticks.upper_bound(sequence); tick != ticks.end(); ++tick)
        AddTickToPriceTable(tick->first, tick->second);
}

bool CommodityData::ReplaceBars(const std::vector<KLineBar>& received, uint32_t sequence)
{
    // The result is true only if bars were held before and no received bar precedes the first of
    // them: with an old first key of 1000, a bar keyed 900 makes it false. The key is read now
    // because ClearBars empties the series.
    bool incremental = !bars.empty();
    const int64_t reference = incremental ? bars.begin()->first : 0;
    ClearBars();
    for (const KLineBar& bar : received) {
        MergeBar(bar);
        if (BarKey(bar.time) < reference)
            incremental = false;
    }
    barsSequence = sequence;
    // Set after ClearBars, which resets it.
    barsAnswered = barsAsked;
    for (auto tick = ticks.upper_bound(sequence); tick != ticks.end(); ++tick)
        AddTickToBars(tick->first, tick->second);
    // Runs after the replay, so gaps between the snapshot's bars and those started by ticks are
    // filled too.
    FillMissingBars();
    return incremental;
}

void CommodityData::FillMissingBars()
{
    // Taken before padding, because added bars would change which one is second newest.
    const int64_t secondNewest = bars.size() >= 2 ? std::prev(bars.end(), 2)->first : std::numeric_limits<int64_t>::min();
    if (PadBarSeries(bars, barPeriod, *calendar_) <= secondNewest)
        NoteBarsRewritten();
}

void CommodityData::RebuildBars(int seconds)
{
    SetBarPeriod(seconds);
    // Folded without the sequence test, since barsSequence may already be past these ticks
    // although the bars were just cleared.
    for (const auto& [sequence, tick] : ticks)
        FoldIntoBars(tick);
    // Taking the larger value keeps the sequence from stepping back, which would let a tick be
    // added a second time.
    if (!ticks.empty())
        barsSequence = std::max(barsSequence, ticks.rbegin()->first);
}

void CommodityData::RebuildMinutes()
{
    minutes.clear();
    // The points now come from the held ticks, not from a server answer.
    minutesAnswered = false;
    uint32_t total = 0;
    for (const auto& [sequence, tick] : ticks) {
        total += tick.volume;
        FoldIntoMinutes(tick, total);
    }
    if (!ticks.empty())
        minutesSequence = std::max(minutesSequence, ticks.rbegin()->first);
}

void CommodityData::PadMinutes()
{
    if (minutes.empty())
        return;
    const int64_t now = calendar_->Now();
    // On a closed day the line is filled up to the close, otherwise up to the present second.
    const int64_t end = calendar_->IsClosedDay(now) ? calendar_->CloseOfDay() : SecondOfDay(now);
    std::vector<MinutePoint> padded;
    int64_t added = 0;
    // Repeats the last point's prices with volume 0 for each session minute before `until`:
    // between points at 09:30 and 09:34 it adds 09:31, 09:32 and 09:33. `padded` must hold a point
    // already.
    auto padUntil = [&](int64_t until) {
        // A copy, because push_back may move the vector's storage.
        const MinutePoint from = padded.back();
        const int64_t start = ClampSeriesTime(from.time);
        // Both limits hold the work to one day's minutes, per gap and in total, however far apart
        // the times are.
        for (int64_t step = 1; step <= kMinutesPerDay && added < kMinutesPerDay; ++step) {
            const int64_t time = start + step * 60;
            if (time >= until)
                return;
            if (calendar_->IsInSession(time)) {
                padded.push_back({time, from.price, from.averagePrice, 0});
                ++added;
            }
        }
    };
    for (const MinutePoint& point : minutes) {
        if (!padded.empty())
            padUntil(point.time);
        padded.push_back(point);
    }
    // padUntil stops short of its limit, so the extra second lets a minute that starts exactly at
    // `end` be added.
    padUntil(end + 1);
    minutes = MinuteSeries(std::move(padded));
}

} // namespace Core
