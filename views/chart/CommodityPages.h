// Views::CommodityPages: the chart window's pages without the window: which
// page is shown and which views the container holds, the history of pages,
// the data requests of each page, the notifications of the market-data model
// and the minute timer. It is also the chart container's data source.
//
// Pages (CommodityPage): 0 time-share, 1 K-line, 2 text page, 3 tick list and
// 4 price-volume table in the detail pane under the chart kept above.
// `mode` is what the container shows: 0 time-share, 1 K-line, 2 text page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ChartUpdateKind.h"
#include "core/CommodityData.h"
#include "core/MarketDataModel.h"
#include "views/IndicatorKind.h"
#include "views/chart/BarLabelList.h"
#include "views/chart/CAnalysisViewDataRouter.h"
#include "views/chart/ChartContainerState.h"
#include "views/chart/ChartDataSource.h"
#include "views/chart/ChartWindowParts.h"
#include "views/chart/MinuteBarSlots.h"
#include "views/detail/TickGapRequests.h"

namespace Views {

namespace VirtualViews {
class CTimeChartVirtualView;
class CTextVirtualView;
class CKChartVirtualView;
class CKChartQuantityVirtualView;
class CAnalysisVirtualView;
}  // namespace VirtualViews

enum CommodityPage : int {
    kPageTimeShare = 0,
    kPageKLine = 1,
    kPageText = 2,
    kPageTicks = 3,
    kPagePriceTable = 4,
    kStartWithQuickBuy = 100,
    kStartWithQuickSell = 101,
};

class CommodityPages : public ChartDataSource,
                       public VirtualViews::CAnalysisViewDataRouter<VirtualViews::CAnalysisVirtualView> {
public:
    static constexpr unsigned ID_TIMER_CHART_MINUTE = 1000;
    static constexpr unsigned kMinuteTimerMs = 60000;
    static constexpr int kTimeShareSlots = 240;

    CommodityPages(Core::MarketDataModel& model, ChartContainerState& container, ChartWindowParts& parts);
    ~CommodityPages() override;
    CommodityPages(const CommodityPages&) = delete;
    CommodityPages& operator=(const CommodityPages&) = delete;

    // Shows a page; the history is not touched.
    void SwitchMode(int page);
    // Moves the page to the end of the history.
    void PushPage(int page);
    // The page before the last one; false when there is none (the chart
    // window is then closed).
    bool GoBack();
    // A page button: history, then the page ("基本资料" first asks for the
    // text page).
    void OnPageButton(int page);
    void ShowDetailPane(bool shown);
    // What the page shown lacks of the model's data.
    void RequestChartData();
    // With a K-line view: another bar period is taken and its bars asked for.
    void SetPeriod(int seconds);
    // The period menu: the K-line page at that period.
    void ShowPeriod(int seconds);

    void OnMarketDataUpdated(Core::CommodityData& data, ChartUpdateKind kind);
    void OnMarketDataReset(Core::CommodityData& data, ChartUpdateKind kind);
    void OnChartTimer(unsigned timerId);
    // The model's current commodity was asked for (another code empties the
    // model's series): what shows another code starts afresh, then the page
    // asks for its series. The code shown already changes nothing here.
    void OnCommodityChanged();
    // The quote connection is back and the current commodity's quote, book
    // and ticks are asked for again: so is its text page when none came,
    // the series the page shows (without emptying them first), and the
    // price-volume table shown. The series no page asks now are asked by
    // the page that shows them next.
    void OnQuoteConnectionRestored();

    // ---- indicators (the indicator bar's buttons)
    static constexpr int kIndicatorButtonBase = 8192;
    using ProviderPtr = std::unique_ptr<VirtualViews::DataProviders::CAnalysisDataProvider>;
    // WM_SELECT_INDICATOR: 1 when the kind is an indicator, else 0.
    int CreateIndicator(int kind);
    // A new indicator view under the others.
    void AddIndicatorView(int kind, ProviderPtr provider);
    // The provider of the last indicator view is replaced.
    void ReplaceIndicator(int kind, ProviderPtr provider);
    void ShowIndicator(int kind, ProviderPtr provider);
    // The overlay of the container's view at the index: attached, or
    // removed when the same kind is shown already.
    void ToggleOverlay(size_t viewIndex, int kind, ProviderPtr provider);
    const std::vector<VirtualViews::CAnalysisVirtualView*>& IndicatorViews() const { return indicatorViews; }

    // ---- ChartDataSource
    float GetBarWidth() override;
    int GetTotalBars() override;
    bool GetBar(int index, Core::KLineBar& bar) override;
    int FillBarLabels(std::vector<std::wstring>& labels) override;
    // Only the labels of the bars that changed since are written.
    int RefreshBarLabels(std::vector<std::wstring>& labels) override;
    bool GetPeriodText(std::wstring& text, uint64_t& periodSeconds) override;
    void SwitchToOtherChart() override;
    // On the time-share page the indicators are drawn one minute a slot
    // across the time-share plot, each bar at its minute: the legends show
    // the bar of the minute under x, or the newest before it.
    int LegendBarAt(int x, int containerBar) override;
    int NewestLegendBar(int totalBars) override;

    const std::vector<int>& PageHistory() const { return pageHistory; }
    VirtualViews::CTimeChartVirtualView* TimeShareView() const { return timeShareView; }
    VirtualViews::CTextVirtualView* TextView() const { return textView; }
    VirtualViews::CKChartVirtualView* KLineView() const { return kLineView; }
    VirtualViews::CKChartQuantityVirtualView* VolumeView() const { return volumeView; }
    const BarLabelList& BarLabels() const { return barLabels_; }

    bool detailPaneShown = false;
    int period = 86400;
    int mode = 0;
    int64_t lastTimeShareRepaint = 0;
    int selectedIndicator = 0;
    int overlayIndicator = 0;

protected:
    Core::MarketDataModel& model_;
    ChartContainerState& container_;
    ChartWindowParts& parts_;

private:
    void ShowTimeShare();
    void ShowKLine();
    void BuildKLineViews();
    void ResetKLineViews();
    void ShowText();
    // Drops the view pointers and empties the container.
    void RemoveViews();
    void Request(CommodityDataKind kind, int start, int count);
    // The two requests of the K-line page's bars at its period (none for a
    // period the server has no kind for).
    void RequestKLineBars();
    // Whether the K-line page's bars at its period still need asking: no
    // answer of the period's own kind replaced them.
    bool KLineBarsNeedAsking() const;
    // After a reconnection: the series of the chart shown, asked as
    // RequestChartData asks them, over what is held.
    void AskSeriesAgain();
    // The trades missing between the ticks held (an outage's), each
    // stretch once per code and connection.
    void AskForTickGaps();
    // A new trading day on the server: yesterday's series and ticks go.
    void StartNewDayIfDateChanged();
    // The information panel, the detail pane and the views show the model's
    // current commodity as it is now: its code and listed name, empty values.
    void ShowCommodityAfresh();
    // What the views' reset notifications do, over the emptied series and
    // without asking for anything.
    void ResetViewsOverEmptiedSeries(const std::wstring& name);
    bool ShowsCurrentCode() const;
    // The name the server gave the current commodity, or until its answer
    // (another code asked for, an outage) the master list's.
    std::wstring NameToShow() const;
    // The price-volume table waits for a new answer, asked for while shown.
    void AskPriceTableAgain();
    bool PriceTableShown() const { return detailPaneShown && parts_.DetailShowsPriceTable(); }
    VirtualViews::CAnalysisVirtualView* NewIndicatorView();
    // Calculates and scales the view's new provider.
    void Attach(VirtualViews::CAnalysisVirtualView* view, ProviderPtr provider);
    void MoveHighlight(int kind);
    // The time-share page's slots of the model's one-minute bars.
    TimeShare::MinuteBarSlots MinuteSlots() const;

    std::vector<int> pageHistory;
    VirtualViews::CTimeChartVirtualView* timeShareView = nullptr;
    VirtualViews::CTextVirtualView* textView = nullptr;
    VirtualViews::CKChartVirtualView* kLineView = nullptr;
    VirtualViews::CKChartQuantityVirtualView* volumeView = nullptr;
    std::vector<VirtualViews::CAnalysisVirtualView*> indicatorViews;
    int64_t serverDate_ = 0;
    TickGapRequests tickGaps_;
    // The code the information panel and the detail pane show.
    std::wstring shownCode_;
    BarLabelList barLabels_;
};

}  // namespace Views
