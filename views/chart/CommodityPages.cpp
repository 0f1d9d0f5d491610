/*
 * Switches the chart window between its pages and keeps the views, the model's series and the
 * requests to the server in step. SwitchMode builds or reuses a page's views and asks for the data
 * they lack; answers arrive through OnMarketDataUpdated and OnMarketDataReset, which bring views
 * and indicators up to date before the container reads bars and legends back. The container owns
 * the views, and the pointers kept here only refer to them. Time-share, K-line and text views
 * exclude one another, so many methods choose their work by which pointer is set, others by mode.
 */
#include "views/chart/CommodityPages.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/TradingCalendar.h"
#include "foundation/Clock.h"
#include "views/chart/CAnalysisVirtualView.h"
#include "views/chart/CKChartQuantityVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CTextVirtualView.h"
#include "views/chart/CTimeChartVirtualView.h"
#include "views/chart/ChartTexts.h"
#include "views/kline/PeriodCommands.h"
#include "views/providers/IndicatorProviderFactory.h"

namespace Views {

namespace {

// The kind that asks for the K-line page's bars of a period.
std::optional<CommodityDataKind> KLineBarKind(int period)
{
    if (period == 60)
        return CommodityDataKind::MinuteBars;
    if (period >= 300 && period < 86400)
        return CommodityDataKind::IntradayBars;
    if (period >= 86400)
        return CommodityDataKind::LongBars;
    // Periods between the ranges, such as 120 seconds, and those below 60 have no kind, so no bars
    // are requested for them.
    return std::nullopt;
}

}  // namespace

// The model's present code and server date count as already shown, so only a later change of
// either starts the chart afresh.
CommodityPages::CommodityPages(Core::MarketDataModel& model, ChartContainerState& container, ChartWindowParts& parts)
    : lastTimeShareRepaint(pando::Utility::GetMilliseconds()),
      model_(model),
      container_(container),
      parts_(parts),
      serverDate_(Core::DateNumber(model.GetServerTime())),
      shownCode_(model.currentCommodity.code)
{
}

CommodityPages::~CommodityPages() = default;

// The tick and price table pages leave mode alone: they open the detail pane next to the chart
// that is already there. An unknown page leaves mode and the views as they are.
void CommodityPages::SwitchMode(int page)
{
    // Only the K-line page has the data panel: it goes before another page
    // is built and comes back once the K-line page is.
    if (page != kPageKLine)
        container_.EnableDataPanel(false);
    switch (page) {
    case kPageTimeShare:
        ShowTimeShare();
        break;
    case kPageKLine:
        ShowKLine();
        break;
    case kPageText:
        ShowText();
        break;
    case kPageTicks:
        parts_.SelectPageButton(kPageTicks);
        ShowDetailPane(true);
        parts_.ShowTickList();
        break;
    case kPagePriceTable:
        parts_.SelectPageButton(kPagePriceTable);
        ShowDetailPane(true);
        parts_.ShowPriceTable();
        Request(CommodityDataKind::PriceTable, 0, -1);
        break;
    default:
        break;
    }
    if (page == kPageKLine)
        container_.EnableDataPanel(true);
}

void CommodityPages::ShowTimeShare()
{
    // Set before the container is touched, because GetTotalBars, GetBarWidth and the label
    // questions are answered by mode.
    mode = kPageTimeShare;
    parts_.SelectPageButton(kPageTimeShare);
    container_.firstBar = 0;
    container_.ScrollBy(0);
    container_.visibleBars = kTimeShareSlots;
    if (!timeShareView) {
        // Kept views keep their indicators, and their buttons stay lit.
        parts_.ClearIndicatorHighlights();
        RemoveViews();
        auto* view = new VirtualViews::CTimeChartVirtualView(&model_);
        view->leftLabelColumn = true;
        timeShareView = view;
        container_.AddView(view);
        overlayIndicator = 0;
        // The bars held may be of the K-line page's period. RequestChartData below asks for the
        // minute bars if they are of another period or not yet answered.
        model_.currentCommodity.ClearBars();
    }
    // Has to follow the creation of the view, whose slot count and pixels per slot give the width;
    // without the view GetBarWidth falls back to 3.
    container_.barWidth = GetBarWidth();
    container_.LayoutViews();
    container_.Repaint();
    parts_.FocusChart();
    container_.cursorEnabled = true;
    ShowDetailPane(false);
    RequestChartData();
    timeShareView->name = NameToShow();
    timeShareView->code = model_.currentCommodity.code;
    timeShareView->Reset();
    container_.ResetViews();
    parts_.SetPeriodButtonText(L"分时走势");
}

void CommodityPages::ShowKLine()
{
    mode = kPageKLine;
    // The zoom returns to 11 pixels per bar whenever the page is shown, also when ShowPeriod only
    // changes the period.
    container_.barWidth = 11.0f;
    container_.LayoutViews();
    container_.Repaint();
    parts_.SelectPageButton(kPageKLine);
    ShowDetailPane(false);
    if (kLineView) {
        // ShowPeriod may have changed the member already, so SetPeriod compares it with the period
        // of the model's bars: equal asks for nothing, different requests the new bars.
        SetPeriod(period);
    } else {
        BuildKLineViews();
        // The bar period survives another commodity's opening, which emptied
        // the bars (ticks may have been folded into them since): at an
        // unchanged period they are asked for here.
        if (static_cast<int>(model_.currentCommodity.barPeriod) == period && KLineBarsNeedAsking())
            RequestChartData();
        else
            SetPeriod(period);
    }
    // The views' legends are read from the indicators, so these go first.
    CalculateAll();
    ResetKLineViews();
    parts_.SetPeriodButtonText(PeriodCommands::ButtonText(period));
}

void CommodityPages::BuildKLineViews()
{
    parts_.ClearIndicatorHighlights();
    overlayIndicator = 0;
    // Has to come before the two assignments below, since it sets both pointers to null.
    RemoveViews();
    kLineView = new VirtualViews::CKChartVirtualView(&model_);
    kLineView->SetTitle(NameToShow());
    volumeView = new VirtualViews::CKChartQuantityVirtualView(&model_);
    container_.AddView(kLineView);
    container_.AddView(volumeView);
    parts_.FocusChart();
    container_.cursorEnabled = true;
}

// The views are reset before the container because GetBar answers from kLineView's copy of the
// bars; in the other order the container would read the series as it was before the change.
void CommodityPages::ResetKLineViews()
{
    if (volumeView)
        volumeView->Reset();
    if (kLineView)
        kLineView->Reset();
    container_.ResetViews();
}

// Compares with the model's bar period, not with the member, so it still acts when the member was
// changed beforehand. RequestChartData then hands the new period to the model.
void CommodityPages::SetPeriod(int seconds)
{
    if (!kLineView || static_cast<int64_t>(seconds) == static_cast<int64_t>(model_.currentCommodity.barPeriod))
        return;
    period = seconds;
    RequestChartData();
}

void CommodityPages::ShowPeriod(int seconds)
{
    period = seconds;
    SwitchMode(kPageKLine);
}

void CommodityPages::ShowText()
{
    mode = kPageText;
    parts_.SelectPageButton(kPageText);
    // The indicators went with the chart views: no button stays lit.
    parts_.ClearIndicatorHighlights();
    RemoveViews();
    auto* view = new VirtualViews::CTextVirtualView();
    view->SetText(model_.currentCommodity.text);
    textView = view;
    container_.AddView(view);
    parts_.FocusChart();
    container_.cursorEnabled = false;
    // Cleared before the container is reset, so that the reset finds no crosshair to look up a bar
    // for; this page has no bars.
    container_.crosshairShown = false;
    // The bar axis of the chart shown before (dates, period) goes too.
    container_.ResetViews();
    ShowDetailPane(false);
}

void CommodityPages::RemoveViews()
{
    // The container lets the views go at the end of this method, so every pointer to them is
    // dropped first. A kind of 0 stands for no indicator from here on.
    timeShareView = nullptr;
    textView = nullptr;
    kLineView = nullptr;
    volumeView = nullptr;
    Clear();
    indicatorViews.clear();
    selectedIndicator = 0;
    overlayIndicator = 0;
    container_.RemoveAllViews();
}

// Each page is held once, the newest last: pushing 1 onto 1, 2, 3 leaves 2, 3, 1.
void CommodityPages::PushPage(int page)
{
    pageHistory.erase(std::remove(pageHistory.begin(), pageHistory.end(), page), pageHistory.end());
    pageHistory.push_back(page);
}

// The last entry is taken as the page shown, so it is dropped and the one before it opened without
// being pushed again: 2, 3, 1 opens 3 and leaves 2, 3. A single entry is dropped too, and the
// result is then false.
bool CommodityPages::GoBack()
{
    if (pageHistory.empty())
        return false;
    pageHistory.pop_back();
    if (pageHistory.empty())
        return false;
    SwitchMode(pageHistory.back());
    return true;
}

void CommodityPages::OnPageButton(int page)
{
    // The page opens at once with the text the model holds; a later answer reaches the view as
    // ChartUpdateKind::TextPage.
    if (page == kPageText)
        Request(CommodityDataKind::TextPage, 0, -1);
    PushPage(page);
    SwitchMode(page);
}

void CommodityPages::ShowDetailPane(bool shown)
{
    detailPaneShown = shown;
    parts_.LayoutParts();
}

// The code is read from the model at the moment of the call, so it has to be in place before
// anything is requested.
void CommodityPages::Request(CommodityDataKind kind, int start, int count)
{
    model_.RequestCommodityData(model_.currentCommodity.code, kind, start, count);
}

void CommodityPages::RequestChartData()
{
    Core::CommodityData& data = model_.currentCommodity;
    if (timeShareView) {
        // Minutes and bars folded from the newest page of ticks lack the
        // trades before it: only the page's own answers count.
        if (!data.minutesAnswered)
            Request(CommodityDataKind::Minutes, 0, -1);
        // A period of 60 is not enough: the K-line page at one minute fills the same list through
        // the MinuteBars kind, so the answer must have been to TimeShareBars.
        if (data.barPeriod != 60 || !data.BarsAnsweredBy(CommodityDataKind::TimeShareBars)) {
            data.SetBarPeriod(60);
            Request(CommodityDataKind::TimeShareBars, 0, -1);
        }
    }
    if (kLineView) {
        // Nothing is checked for the K-line page here, so each call requests the bars again;
        // SetPeriod and ShowKLine decide beforehand whether that is needed.
        data.SetBarPeriod(period);
        RequestKLineBars();
    }
}

void CommodityPages::RequestKLineBars()
{
    if (const std::optional<CommodityDataKind> kind = KLineBarKind(period)) {
        Request(*kind, 0, -1);
        Request(*kind, -160, 160);
    }
}

// False for a period without a kind as well, since there would be nothing to ask for.
bool CommodityPages::KLineBarsNeedAsking() const
{
    const std::optional<CommodityDataKind> kind = KLineBarKind(period);
    return kind && !model_.currentCommodity.BarsAnsweredBy(*kind);
}

// Ignores the answered marks that RequestChartData goes by, since answers from before the break no
// longer count. Bars that already have the right period stay in place while the new answer is
// awaited.
void CommodityPages::AskSeriesAgain()
{
    Core::CommodityData& data = model_.currentCommodity;
    if (timeShareView) {
        // The controller asks again for the minutes when some are held.
        if (data.minutes.empty())
            Request(CommodityDataKind::Minutes, 0, -1);
        if (data.barPeriod != 60)
            data.SetBarPeriod(60);
        Request(CommodityDataKind::TimeShareBars, 0, -1);
    }
    if (kLineView) {
        if (static_cast<int64_t>(data.barPeriod) != period)
            data.SetBarPeriod(period);
        RequestKLineBars();
    }
}

void CommodityPages::AskForTickGaps()
{
    const Core::CommodityData& data = model_.currentCommodity;
    if (data.code.empty())
        return;
    for (const auto& [start, count] : tickGaps_.Take(data.code, data.ticks))
        Request(CommodityDataKind::Ticks, start, count);
}

// Handles changes to a series already shown. Kinds without a lighter path of their own, such as
// ticks or the order book, go to OnMarketDataReset.
void CommodityPages::OnMarketDataUpdated(Core::CommodityData& data, ChartUpdateKind kind)
{
    switch (kind) {
    case ChartUpdateKind::Minutes:
        if (timeShareView)
            timeShareView->RefreshData();
        break;
    case ChartUpdateKind::Bars:
        // The indicators go first because the refresh reads the legends from their values.
        RecalculateAll();
        container_.RefreshViews();
        break;
    case ChartUpdateKind::PriceTable:
        parts_.DetailPriceTableChanged();
        break;
    default:
        OnMarketDataReset(data, kind);
        break;
    }
}

void CommodityPages::OnMarketDataReset(Core::CommodityData& data, ChartUpdateKind kind)
{
    switch (kind) {
    case ChartUpdateKind::Minutes:
        if (timeShareView) {
            timeShareView->Reset();
            timeShareView->name = data.name;
            timeShareView->code = data.code;
        }
        break;
    case ChartUpdateKind::Bars:
        // The views take the new bars before the container reads their
        // legends for the newest bar.
        if (kLineView) {
            kLineView->Reset();
            kLineView->SetTitle(data.name);
        }
        if (volumeView)
            volumeView->Reset();
        // The indicators have to hold values for the new bars before the container's reset asks
        // for legends.
        CalculateAll();
        container_.ResetViews();
        break;
    case ChartUpdateKind::TextPage:
        // The view repaints itself when the text it shows changed.
        if (textView)
            textView->SetText(data.text);
        break;
    case ChartUpdateKind::Ticks:
        parts_.InfoUpdateTrades();
        parts_.DetailTicksChanged();
        AskForTickGaps();
        break;
    case ChartUpdateKind::Detail:
        // Recording the code here makes a later OnCommodityChanged for the same commodity return
        // early and keep the chart.
        shownCode_ = data.code;
        parts_.InfoSetCode(data.code, data.name, data.detail.prevClose);
        parts_.InfoUpdateAll();
        parts_.ForwardQuoteToQuickDialogs();
        break;
    case ChartUpdateKind::OrderBook:
        parts_.InfoUpdateBook();
        parts_.ForwardQuoteToQuickDialogs();
        break;
    case ChartUpdateKind::PriceTable:
        parts_.DetailPriceTableReplaced();
        break;
    }
}

void CommodityPages::OnCommodityChanged()
{
    // The code shown already: the model kept its series, the chart keeps
    // its bars, zoom and scroll.
    if (ShowsCurrentCode())
        return;
    // Also records the new code, so a repeated notice for it stops at the check above.
    ShowCommodityAfresh();
    RequestChartData();
    AskPriceTableAgain();
}

// The name in the commodity's own data wins over the listed one; with neither the title stays
// empty.
std::wstring CommodityPages::NameToShow() const
{
    const Core::CommodityData& data = model_.currentCommodity;
    if (!data.name.empty())
        return data.name;
    const Core::CommodityInfo* listed = model_.FindCommodity(data.code);
    return listed ? listed->name : std::wstring();
}

bool CommodityPages::ShowsCurrentCode() const
{
    return model_.currentCommodity.code == shownCode_;
}

void CommodityPages::OnQuoteConnectionRestored()
{
    tickGaps_.Forget();
    // What the previous connection answered lacks the outage's trades. The
    // series nobody asks again now (the page shown draws none of them, the
    // controller asks only for minutes held) count as unanswered, so that
    // the page showing them later asks.
    Core::CommodityData& data = model_.currentCommodity;
    if (!timeShareView && data.minutes.empty())
        data.minutesAnswered = false;
    if (!timeShareView && !kLineView)
        data.barsAnswered.reset();
    // The text page's line may have gone with the old connection's queue,
    // or its answer with the old socket.
    if (data.text.empty())
        Request(CommodityDataKind::TextPage, 0, -1);
    AskSeriesAgain();
    AskPriceTableAgain();
}

void CommodityPages::ShowCommodityAfresh()
{
    const Core::CommodityData& data = model_.currentCommodity;
    shownCode_ = data.code;
    const Core::CommodityInfo* listed = model_.FindCommodity(data.code);
    const std::wstring& name = listed ? listed->name : data.name;
    // The previous close is passed as 0 until a Detail update supplies the real one.
    parts_.InfoSetCode(data.code, name, 0);
    parts_.InfoUpdateAll();
    parts_.DetailStartAfresh();
    ResetViewsOverEmptiedSeries(name);
}

// Only the views that exist are reset. The indicators are then recalculated over the emptied
// series, so the container's reset does not pick up values of the previous one.
void CommodityPages::ResetViewsOverEmptiedSeries(const std::wstring& name)
{
    const Core::CommodityData& data = model_.currentCommodity;
    if (timeShareView) {
        timeShareView->Reset();
        timeShareView->name = name;
        timeShareView->code = data.code;
    }
    if (kLineView) {
        kLineView->Reset();
        kLineView->SetTitle(name);
    }
    if (volumeView)
        volumeView->Reset();
    if (textView)
        textView->SetText(data.text);
    CalculateAll();
    container_.ResetViews();
}

void CommodityPages::AskPriceTableAgain()
{
    // The table is emptied even while hidden, but requested only while shown; otherwise SwitchMode
    // requests it when its page is opened.
    parts_.DetailAwaitPriceTable();
    if (PriceTableShown())
        Request(CommodityDataKind::PriceTable, 0, -1);
}

void CommodityPages::OnChartTimer(unsigned timerId)
{
    if (timerId != ID_TIMER_CHART_MINUTE)
        return;
    // The day check goes first so that the padding below works on the new day's series.
    StartNewDayIfDateChanged();
    model_.currentCommodity.FillMissingBars();
    // The padded bars reach the indicators before any view shows them, or
    // the lines would fall to the baseline at the new bars.
    RecalculateAll();
    // With the crosshair off the legends move on to the newest bar.
    if (kLineView || volumeView || (timeShareView && Size() > 0))
        container_.RefreshViews();
    const int64_t now = pando::Utility::GetMilliseconds();
    // This full repaint has its own clock, started at construction, and comes at most once per
    // kMinuteTimerMs however often the timer fires.
    if (timeShareView && now - lastTimeShareRepaint >= kMinuteTimerMs) {
        parts_.InvalidateWindow();
        lastTimeShareRepaint = now;
    }
}

void CommodityPages::StartNewDayIfDateChanged()
{
    const int64_t date = Core::DateNumber(model_.GetServerTime());
    if (date == serverDate_)
        return;
    // Stored at once, so the work below runs a single time for each change of date.
    serverDate_ = date;
    tickGaps_.Forget();
    Core::CommodityData& data = model_.currentCommodity;
    // Code and name are carried over the reset, because the requests below take the code from the
    // model.
    const std::wstring code = data.code;
    const std::wstring name = data.name;
    data.Reset();
    data.code = code;
    data.name = name;
    if (timeShareView)
        timeShareView->RebuildToday();
    // These feed the parts around the chart; the chart's series and the price table are requested
    // separately below.
    for (CommodityDataKind kind : {CommodityDataKind::Detail, CommodityDataKind::OrderBook, CommodityDataKind::Ticks,
                                   CommodityDataKind::TextPage})
        Request(kind, 0, -1);
    RequestChartData();
    ShowCommodityAfresh();
    AskPriceTableAgain();
}

// Returns 1 when the request was carried out, which includes switching Boll off, and 0 for a kind
// out of range, a page without a chart or a kind the factory does not make. Boll is laid over the
// first view; the other kinds share one view of their own.
int CommodityPages::CreateIndicator(int kind)
{
    if (kind < static_cast<int>(IndicatorKind::Macd) || kind > static_cast<int>(IndicatorKind::Cr))
        return 0;
    // The text page has no chart to draw one under or over.
    if (!timeShareView && !kLineView)
        return 0;
    ProviderPtr provider = VirtualViews::DataProviders::CreateIndicatorProvider(static_cast<IndicatorKind>(kind), model_);
    if (!provider)
        return 0;
    if (kind == static_cast<int>(IndicatorKind::Boll))
        ToggleOverlay(0, kind, std::move(provider));
    else
        ShowIndicator(kind, std::move(provider));
    return 1;
}

void CommodityPages::ShowIndicator(int kind, ProviderPtr provider)
{
    if (indicatorViews.empty())
        AddIndicatorView(kind, std::move(provider));
    else
        ReplaceIndicator(kind, std::move(provider));
}

VirtualViews::CAnalysisVirtualView* CommodityPages::NewIndicatorView()
{
    auto* view = new VirtualViews::CAnalysisVirtualView(this);
    view->leftLabelColumn = mode == kPageTimeShare;
    if (mode == kPageTimeShare && timeShareView) {
        // Each slot of the time-share view spans 30 columns here: 8 slots would give 8 * 30 = 240.
        view->fixedSlots = timeShareView->slots * 30;
        // The slots are worked out again at each call, so bars that arrive later are included. The
        // function keeps this object's address, so the object must still exist whenever the view
        // calls it.
        view->minuteSlots = [this] { return MinuteSlots(); };
    }
    return view;
}

TimeShare::MinuteBarSlots CommodityPages::MinuteSlots() const
{
    if (!timeShareView)
        return {};
    return TimeShare::MinuteBarSlots(model_.currentCommodity.bars, timeShareView->Axis());
}

void CommodityPages::Attach(VirtualViews::CAnalysisVirtualView* view, ProviderPtr provider)
{
    // The plain pointer is taken before the move, which leaves provider empty. Calculate must then
    // run before Rescale, because the scale is taken from the computed values.
    VirtualViews::DataProviders::CAnalysisDataProvider* computed = provider.get();
    SetProvider(view, std::move(provider));
    computed->Calculate();
    view->Rescale();
    // Under a shown crosshair the legends are of the bar under it, as the
    // other views' are; otherwise of the newest bar.
    if (container_.crosshairShown)
        container_.ShowBarUnderCrosshair();
    else
        view->UpdateLegend(view->maxCount - 1);
}

void CommodityPages::AddIndicatorView(int kind, ProviderPtr provider)
{
    VirtualViews::CAnalysisVirtualView* view = NewIndicatorView();
    // The view is listed and in the container before Attach, so a shown crosshair can reach its
    // legend.
    indicatorViews.push_back(view);
    container_.AddView(view);
    Attach(view, std::move(provider));
    container_.Repaint();
    MoveHighlight(kind);
}

// Only the provider is exchanged; the view and its place in the container stay.
void CommodityPages::ReplaceIndicator(int kind, ProviderPtr provider)
{
    if (indicatorViews.empty())
        return;
    Attach(indicatorViews.back(), std::move(provider));
    container_.Repaint();
    MoveHighlight(kind);
}

void CommodityPages::MoveHighlight(int kind)
{
    // The old button goes dark before the new one is lit. Choosing the same kind again therefore
    // leaves its button lit.
    parts_.SetIndicatorHighlight(kIndicatorButtonBase + selectedIndicator, false);
    parts_.InvalidateWindow();
    parts_.SetIndicatorHighlight(kIndicatorButtonBase + kind, true);
    parts_.InvalidateWindow();
    selectedIndicator = kind;
}

// Asking for the kind already drawn takes it off, and the unused provider is freed on return;
// another kind replaces it.
void CommodityPages::ToggleOverlay(size_t viewIndex, int kind, ProviderPtr provider)
{
    const auto& views = container_.Views();
    if (viewIndex >= views.size())
        return;
    VirtualViews::CChartVirtualView* host = views[viewIndex].get();
    if (host->overlay) {
        // RemoveView still needs the view, so it runs before the reset that deletes it. The cast
        // relies on overlays being created below as CAnalysisVirtualView.
        RemoveView(static_cast<VirtualViews::CAnalysisVirtualView*>(host->overlay.get()));
        host->overlay.reset();
    }
    parts_.SetIndicatorHighlight(kIndicatorButtonBase + overlayIndicator, false);
    parts_.InvalidateWindow();
    if (kind == overlayIndicator) {
        overlayIndicator = 0;
    } else {
        VirtualViews::CAnalysisVirtualView* view = NewIndicatorView();
        view->surface = host->surface;
        host->overlay.reset(view);
        Attach(view, std::move(provider));
        parts_.SetIndicatorHighlight(kIndicatorButtonBase + kind, true);
        parts_.InvalidateWindow();
        overlayIndicator = kind;
        host->Layout();
    }
    container_.Repaint();
}

float CommodityPages::GetBarWidth()
{
    switch (mode) {
    case kPageTimeShare:
        if (!timeShareView)
            return 3.0f;
        // The total width is cut to whole pixels before it is shared out: 8 slots of 90 pixels
        // give (8 + 1) * 90 = 810, and 810 / 240 = 3.375 pixels per bar.
        return static_cast<float>(static_cast<int>((timeShareView->slots + 1) * timeShareView->pixelsPerSlot)) /
               static_cast<float>(kTimeShareSlots);
    case kPageKLine:
        return 11.0f;
    default:
        return 1.0f;
    }
}

int CommodityPages::GetTotalBars()
{
    switch (mode) {
    case kPageTimeShare:
        // Fixed however many bars have arrived, so the width of a bar does not change as the day
        // fills.
        return kTimeShareSlots;
    case kPageKLine:
        return static_cast<int>(model_.currentCommodity.bars.size());
    default:
        return 0;
    }
}

bool CommodityPages::GetBar(int index, Core::KLineBar& bar)
{
    // The K-line view's copy reaches a bar without walking the map.
    if (kLineView) {
        // An index outside the series gives false and leaves bar untouched, here as in the map
        // path below.
        const Core::KLineBar* copy = kLineView->bars.At(index);
        if (!copy)
            return false;
        bar = *copy;
        return true;
    }
    const auto& bars = model_.currentCommodity.bars;
    if (index < 0 || static_cast<size_t>(index) >= bars.size())
        return false;
    // Steps through the map node by node, so the cost grows with the index.
    bar = std::next(bars.begin(), index)->second;
    return true;
}

int CommodityPages::FillBarLabels(std::vector<std::wstring>& labels)
{
    if (mode != kPageKLine)
        return 0;
    return barLabels_.Rebuild(model_.currentCommodity, model_.GetServerTime(), labels);
}

int CommodityPages::RefreshBarLabels(std::vector<std::wstring>& labels)
{
    if (mode != kPageKLine) {
        // Emptied, so that labels written for the K-line page do not stay on a page without a bar
        // axis.
        labels.clear();
        return 0;
    }
    return barLabels_.Refresh(model_.currentCommodity, model_.GetServerTime(), labels);
}

bool CommodityPages::GetPeriodText(std::wstring& text, uint64_t& periodSeconds)
{
    switch (mode) {
    case kPageTimeShare:
        // An empty text with true clears the period shown, while periodSeconds keeps the caller's
        // value; false means the page has no period at all.
        text.clear();
        return true;
    case kPageKLine:
        periodSeconds = model_.currentCommodity.barPeriod;
        text = ChartTexts::PeriodText(model_.currentCommodity.barPeriod);
        return true;
    default:
        return false;
    }
}

int CommodityPages::LegendBarAt(int x, int containerBar)
{
    if (mode != kPageTimeShare || !timeShareView)
        return containerBar;
    // The pointer's x is turned into a minute, and the minute into the bar drawn there. A point
    // off the axis or a minute without a bar ends up negative and shows the newest bar. The 0
    // passed is not used, since this mode counts the model's bars.
    const int minute = timeShareView->Axis().MinuteSlotAt(x);
    const int bar = minute < 0 ? -1 : MinuteSlots().BarAt(minute);
    return bar < 0 ? NewestLegendBar(0) : bar;
}

int CommodityPages::NewestLegendBar(int totalBars)
{
    if (mode != kPageTimeShare)
        return totalBars - 1;
    // The container's total is the fixed slot count on this page and can lie beyond the newest
    // bar, so the model's bars are counted; with none the result is -1.
    return static_cast<int>(model_.currentCommodity.bars.size()) - 1;
}

// The change is not pushed onto pageHistory, so GoBack does not pass through it.
void CommodityPages::SwitchToOtherChart()
{
    SwitchMode(mode == kPageTimeShare ? kPageKLine : kPageTimeShare);
}

}  // namespace Views
