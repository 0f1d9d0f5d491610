#pragma once
// Everything the client knows about the one commodity open in the chart
// window: text page, minute points, bars of the chosen period, ticks, order
// book, detail record and price-volume table.
//
// Each snapshot from the server carries the sequence of the last tick it
// includes; a tick is folded into a series only when it is newer than that
// series' sequence, and a snapshot folds in again the held ticks newer than
// itself. So snapshots and ticks may arrive in any order: no trade is counted
// twice and none newer than a snapshot is lost.
//
// Bars are keyed by the close time of their period, never later than today's
// close (BarKey). The calendar (sessions, closed dates, server clock) is the
// model's once it attached it; copies of the data share it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BarRequestQueue.h"
#include "CommodityDataKind.h"
#include "CommodityDetail.h"
#include "KLineBar.h"
#include "MinutePoint.h"
#include "MinuteSeries.h"
#include "OrderBook.h"
#include "PriceLevels.h"
#include "SeriesCalendar.h"
#include "TickRecord.h"

namespace Core {

// Which series a tick changed.
struct TickChanges {
    bool detail = false;
    bool minutes = false;
    bool bars = false;
    bool priceTable = false;
};

class CommodityData {
public:
    CommodityData();

    // The calendar the bars are keyed and padded by; it must outlive this
    // object and its copies.
    void UseCalendar(const SeriesCalendar& calendar) { calendar_ = &calendar; }
    const SeriesCalendar& Calendar() const { return *calendar_; }

    // Empties every series and zeroes the book, the detail and the four
    // sequences, for another commodity. The bar period is kept.
    void Reset();
    // Empties the bars; they count as answered again only after the next
    // answer.
    void ClearBars();
    // A period above 0 becomes the bar period; the bars are emptied always.
    void SetBarPeriod(int seconds);
    // The server time (seconds) stored under the key ("exchangeInfo",
    // "orderSummary"), 0 when none.
    int64_t GetLastUpdate(const std::string& key) const;

    // The close time of the bar of the current period that holds the time.
    int64_t BarCloseTime(int64_t time) const;
    // The key of that bar: its close time, but not later than today's close.
    int64_t BarKey(int64_t time) const;
    // Stores a bar under BarKey(bar.time), replacing one held there.
    void PutBar(const KLineBar& bar);
    // Adds a bar received from the server: merged into the bar held under
    // the same key, otherwise stored under its key.
    void MergeBar(const KLineBar& bar);

    // Fold one tick into one series when the sequence is newer than the
    // series'; true when the series changed.
    bool AddTickToDetail(uint32_t sequence, const TickRecord& tick);
    bool AddTickToMinutes(uint32_t sequence, const TickRecord& tick);
    bool AddTickToBars(uint32_t sequence, const TickRecord& tick);
    bool AddTickToPriceTable(uint32_t sequence, const TickRecord& tick);
    // Keeps the tick (the first one of a sequence stays) and folds it into
    // every series that is behind it.
    TickChanges AddTick(uint32_t sequence, const TickRecord& tick);

    // Snapshots: each replaces its series, takes its sequence and folds in
    // the held ticks newer than it.
    void ReplaceDetail(const CommodityDetail& snapshot, uint32_t sequence);
    void ReplaceMinutes(std::vector<MinutePoint> points, uint32_t sequence);
    void ReplacePriceTable(const std::vector<std::pair<int32_t, uint32_t>>& levels, uint32_t sequence);
    // Returns whether the bars only extend the held ones (none of them older
    // than the oldest bar held before); pads the series afterwards.
    bool ReplaceBars(const std::vector<KLineBar>& received, uint32_t sequence);

    // A request of this kind was sent for the commodity: a bar kind is the
    // kind the page asks now, and waits for its answer behind the bar
    // requests sent before it on the connection, whatever their code. A
    // request that was not sent is not noted.
    void NoteAsked(CommodityDataKind kind);
    // A bars answer for the code (the current one or another) arrived: the
    // kind of the request it answers, taken off with the requests owed
    // before it; none when none of the code is owed (a frame nobody asked
    // for, or asked on a connection gone since).
    std::optional<CommodityDataKind> TakeBarRequest(const std::wstring& answeredCode)
    {
        return barRequests_.Take(answeredCode);
    }
    // The connection opened again: what the old one owed never comes.
    void ForgetBarRequests() { barRequests_.Forget(); }
    size_t BarRequestsOwed() const { return barRequests_.Owed(); }
    // A bars answer to a request of the kind `answered` (none: unasked) is
    // stored only when that is the kind asked last: otherwise the page asks
    // for another kind now (another period, the other chart page), and the
    // answer would show under it until its own answers come. A late answer
    // of the kind asked now is right data (kind 12 serves 5 to 120 minutes,
    // kind 13 the day to the quarter). Returns none when it was dropped,
    // otherwise what ReplaceBars returns.
    std::optional<bool> StoreBarsAnswer(std::optional<CommodityDataKind> answered,
                                        const std::vector<KLineBar>& received, uint32_t sequence);
    // Whether the bars held came from an answer to this kind since they
    // were last emptied (another commodity, another period). Bars folded
    // from ticks alone, or answered for another kind (kind 14's one-minute
    // bars for a one-minute K-line), do not count.
    bool BarsAnsweredBy(CommodityDataKind kind) const { return barsAnswered == kind; }

    // Pads the bars up to the present (see BarPadding.h).
    void FillMissingBars();
    void NoteBarsRewritten() { ++barsRewrites; }
    // Rebuild a series from every held tick; nobody needs them in normal use.
    void RebuildBars(int seconds);
    void RebuildMinutes();
    // Adds a flat point for every session minute without one, between points
    // and after the last up to the present (the close on a closed date).
    void PadMinutes();

    std::wstring code;
    std::wstring name;
    std::wstring text;
    MinuteSeries minutes;                       // in time order, seconds of the day
    std::map<int64_t, KLineBar> bars;           // by close time
    std::map<uint32_t, TickRecord> ticks;       // by tick sequence
    OrderBook orderBook;
    CommodityDetail detail;
    PriceLevels priceTable;                     // price in hundredths -> volume
    uint32_t minutesSequence = 0;
    uint32_t detailSequence = 0;
    uint32_t barsSequence = 0;
    uint32_t priceTableSequence = 0;
    uint32_t barPeriod = 0;                     // seconds, 0 = none chosen
    // Counts the changes that reached further back than the newest bar: a
    // bar before it changed, added or removed, or the bars emptied. While
    // the count stays, the bars before the newest one stay as they were
    // (the newest may change and bars may follow it), so a reader of the
    // bars looks again only from the newest bar it holds. Code that writes
    // `bars` further back than the newest bar itself must count it
    // (NoteBarsRewritten).
    uint64_t barsRewrites = 0;
    std::map<std::string, int64_t> updateTimes; // "exchangeInfo", "orderSummary"
    // The minutes were replaced by the server's answer (kind 0) since the
    // commodity was reset; minutes folded from ticks alone lack the trades
    // before the oldest tick held.
    bool minutesAnswered = false;
    // The bar kind whose answer replaced the bars since they were emptied.
    std::optional<CommodityDataKind> barsAnswered;
    // The bar kind asked last.
    std::optional<CommodityDataKind> barsAsked;

private:
    // The bar requests of the connection not answered yet; they outlive
    // the commodity (another code's late answers still take theirs).
    BarRequestQueue barRequests_;

    // Before the bar under `key` is stored or changed: counts the change
    // when it reaches the bars before the newest one.
    void NoteBarChange(int64_t key);
    void FoldIntoDetail(const TickRecord& tick);
    // `totalVolume` is the volume of the day up to this tick, the tick's own
    // included: the weight of the average.
    void FoldIntoMinutes(const TickRecord& tick, uint32_t totalVolume);
    // The volume of all minute points.
    uint32_t MinutesVolume() const;
    // The day's volume up to and including the tick, for the minute average.
    uint32_t VolumeUpTo(uint32_t sequence, const TickRecord& tick) const;
    bool FoldIntoBars(const TickRecord& tick);
    bool FoldIntoPriceTable(const TickRecord& tick);
    // The close of the slot the bar stored under `key` belongs to.
    int64_t SlotCloseOf(int64_t key) const;
    // Stores the newest bar under a later key that no bar holds.
    void MoveNewestBar(int64_t key);
    void SettleNewestBar(int64_t nextKey);
    void MergeInto(std::map<int64_t, KLineBar>::iterator held, const KLineBar& received);
    // The close the change ratio of a bar is taken against: the bar before
    // it, or the one its old close and ratio imply.
    double ReferenceClose(std::map<int64_t, KLineBar>::const_iterator bar, double oldClose, double oldRatio) const;

    const SeriesCalendar* calendar_;
};

} // namespace Core
