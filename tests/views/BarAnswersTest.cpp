// The chart's bars as the server's answers replace them, each answer applied
// as the quote connection's handler applies a command-11 frame and notified
// to the pages, in the order the pages asked:
// - the indicator panes and the BOLL bands attached before a change of the
//   bars stay under the bars their values belong to after every answer,
//   their legends on the newest value;
// - an answer of a kind the page no longer asks (another period, the other
//   chart page) is not shown under the new kind, also when it comes after
//   the code was opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ChartFakes.h"
#include "HighlightParts.h"
#include "core/CommodityDataKind.h"
#include "core/CommodityFrameApplier.h"
#include "core/MVEBodyReader.h"
#include "core/MarketDataModel.h"
#include "core/TradingCalendar.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "views/IndicatorKind.h"
#include "views/analysis/AnalysisScale.h"
#include "views/chart/CAnalysisVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CommodityPages.h"
#include "views/providers/IndicatorProviderFactory.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
#include "tests/core/QueuedLines.h"

namespace {

using Views::IndicatorKind;
using Views::VirtualViews::CAnalysisVirtualView;

// 2026-12-14 00:00 UTC, a Monday; the server's clock is at 15:00.
constexpr int64_t kMonday = 1'797'206'400;
constexpr int64_t kAfternoon = 54000;

int PeriodOfKind(int kind)
{
    return kind == 13 ? 86400 : kind == 12 ? 300 : 60;
}

// The prices of a kind's series lie within 5 of ten times the kind.
double BandOf(int kind)
{
    return kind * 10.0;
}

// The bar of a series at a time: the same in every answer.
Core::KLineBar SeriesBar(int64_t time, int64_t period, double band)
{
    const int64_t n = time / period;
    Core::KLineBar bar;
    bar.time = time;
    bar.close = band + 3.0 * std::sin(static_cast<double>(n) * 0.37) + static_cast<double>(n % 5) * 0.2;
    bar.open = bar.close - 0.2 + static_cast<double>(n % 3) * 0.15;
    bar.high = std::max(bar.open, bar.close) + 0.4;
    bar.low = std::min(bar.open, bar.close) - 0.3 - static_cast<double>(n % 4) * 0.1;
    bar.volume = 100 + static_cast<uint32_t>(n % 57);
    bar.amount = bar.volume * bar.close;
    return bar;
}

bool Near(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-7 * std::max(1.0, std::fabs(b));
}

// A chart window's pages over a model, whose server is the test: it answers
// the bar requests owed, oldest first.
class AnsweredChart {
public:
    AnsweredChart()
    {
        model.serverClock.Synchronise(kMonday + kAfternoon);
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
        model.currentCommodity.text = L"青花瓷瓶的资料";
        container.owner = &pages;
        container.SetClientSize(1000, 620);
    }

    // The page at a bar kind: the time-share page for 14, otherwise the
    // K-line page at the period chosen from the menu.
    void Show(int page, int period)
    {
        if (page == Views::kPageTimeShare) {
            pages.PushPage(page);
            pages.SwitchMode(page);
        } else {
            pages.ShowPeriod(period);
        }
    }
    // The bar requests sent since the last look join those owed.
    void ReadRequests()
    {
        for (const std::string& line : Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer())) {
            std::istringstream words(line);
            std::string verb, code;
            int kind = 0;
            words >> verb >> code >> kind;
            if (verb == "commodity" && kind >= 11 && kind <= 14)
                owed.push_back({code, kind});
        }
    }
    // The answer of the oldest bar request owed: the newest `count` bars of
    // its kind's series, for the code it was asked for.
    void Answer(int count)
    {
        ReadRequests();
        ASSERT_FALSE(owed.empty());
        const Request request = owed.front();
        owed.pop_front();
        Deliver(request.code, request.kind, count);
    }
    // The oldest bar request owed is never answered.
    void Skip()
    {
        ReadRequests();
        ASSERT_FALSE(owed.empty());
        owed.pop_front();
    }
    void AnswerEveryRequest(int count)
    {
        ReadRequests();
        while (!owed.empty())
            Answer(count);
    }
    // A command-11 frame of the kind's series, applied and notified as the
    // quote connection's handler does.
    void Deliver(const std::string& code, int kind, int count)
    {
        MarketDataTesting::MVEBodyBuilder body;
        body.String(code).U32(0).U32(PeriodOfKind(kind));
        for (const Core::KLineBar& bar : Series(kind, count))
            MarketDataTesting::WriteKLineBar(body, bar);
        Networking::MVEBodyReader reader(body.Bytes());
        for (const Core::CommodityNotice& notice : Networking::CommodityFrameApplier(model).ApplyBars(reader)) {
            if (notice.type == Core::CommodityNotice::Type::Reset)
                pages.OnMarketDataReset(model.currentCommodity, notice.kind);
            else
                pages.OnMarketDataUpdated(model.currentCommodity, notice.kind);
        }
    }
    // The newest `count` bars the server holds of the kind, ending before
    // now: one-minute bars in the sessions, five-minute and daily bars.
    std::vector<Core::KLineBar> Series(int kind, int count) const
    {
        const int64_t now = model.GetServerTime();
        const int64_t period = PeriodOfKind(kind);
        std::vector<int64_t> times;
        for (int64_t time = now / period * period - period; static_cast<int>(times.size()) < count; time -= period) {
            const int64_t second = Core::SecondOfDay(time);
            if (period != 60 || (model.IsInTradingSession(second) && model.IsInTradingSession(second + 60)))
                times.push_back(period == 86400 ? time + 36000 : time);
        }
        std::reverse(times.begin(), times.end());
        std::vector<Core::KLineBar> bars;
        for (int64_t time : times)
            bars.push_back(SeriesBar(time, period, BandOf(kind)));
        return bars;
    }
    // The quote connection went with its lines and their answers and came
    // back.
    void Reconnect()
    {
        Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer());
        owed.clear();
        model.currentCommodity.ForgetBarRequests();
        pages.OnQuoteConnectionRestored();
    }
    // What the controller does when an order panel shows another code.
    void ShowAnotherCode() { ShowCode(L"200004"); }
    void ShowCode(const std::wstring& code)
    {
        model.RequestCommodityData(code, CommodityDataKind::Detail, 0, -1);
        pages.OnCommodityChanged();
    }
    // The minute timer when the server clock has passed midnight.
    void NextServerDay()
    {
        nextDay.emplace(pando::Utility::GetMilliseconds() + 86'400'000LL, pando::Utility::CurrentTime() + 86'400);
        pages.OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    }
    // A trade now, folded into the bars and notified.
    void Trade(double price)
    {
        Core::CommodityData& data = model.currentCommodity;
        const bool held = !data.bars.empty();
        data.AddTick(++tickSequence, Core::TickRecord{model.GetServerTime() - 5, price, 1});
        if (held)
            pages.OnMarketDataUpdated(data, ChartUpdateKind::Bars);
        else
            pages.OnMarketDataReset(data, ChartUpdateKind::Bars);
    }

    pando::Utility::ScopedClockPin pin{1'000'000, kMonday};
    std::optional<pando::Utility::ScopedClockPin> nextDay;
    Core::MarketDataModel model;
    ChartTesting::RecordingSurface surface;
    Views::ChartContainerState container{surface};
    ChartTesting::HighlightParts parts;
    Views::CommodityPages pages{model, container, parts};
    struct Request {
        std::string code;
        int kind;
    };
    std::deque<Request> owed;
    uint32_t tickSequence = 0;
};

// ---- indicators after every answer

struct Panes {
    const char* name;
    int page;
    std::vector<IndicatorKind> panes;  // below the chart, top to bottom
    bool boll;                         // over the first view
};

struct RenewalCause {
    const char* name;
    void (*cause)(AnsweredChart&);
    bool onKLinePageOnly;
};

void PrintTo(const RenewalCause& cause, std::ostream* out)
{
    *out << cause.name;
}

// The bars of the first and the second answer after the change: on the
// K-line page the answers of the page's two requests, (kind, 0, -1) and
// (kind, -160, 160); on the time-share page, whose one request is asked
// again, the answer held before and the one after.
struct Answers {
    const char* name;
    int first;
    int second;
};

// The indicators attached to a chart, each with its kind.
class IndicatorChart : public AnsweredChart {
public:
    void Attach(const Panes& panes)
    {
        for (IndicatorKind kind : panes.panes) {
            pages.AddIndicatorView(static_cast<int>(kind),
                                   Views::VirtualViews::DataProviders::CreateIndicatorProvider(kind, model));
            attached.push_back({pages.IndicatorViews().back(), kind});
        }
        if (panes.boll) {
            pages.CreateIndicator(static_cast<int>(IndicatorKind::Boll));
            const auto& views = container.Views();
            ASSERT_FALSE(views.empty());
            ASSERT_NE(views.front()->overlay, nullptr);
            attached.push_back({static_cast<CAnalysisVirtualView*>(views.front()->overlay.get()), IndicatorKind::Boll});
        }
    }
    // Every value a view draws for a bar is the value of that bar in a
    // whole calculation over the model's bars, and the legends show the
    // newest bar's.
    void ExpectValuesUnderTheirBars(const std::string& when)
    {
        const int bars = static_cast<int>(model.currentCommodity.bars.size());
        for (const auto& [view, kind] : attached) {
            SCOPED_TRACE(when + ", indicator " + std::to_string(static_cast<int>(kind)));
            auto* provider = pages.ProviderOf(view);
            ASSERT_NE(provider, nullptr);
            const auto whole = Views::VirtualViews::DataProviders::CreateIndicatorProvider(kind, model);
            whole->Calculate();
            EXPECT_EQ(view->maxCount, bars);
            ASSERT_EQ(view->lineCounts.size(), whole->lineKinds.size());
            for (int line = 0; line < static_cast<int>(whole->lineKinds.size()); ++line) {
                int wrong = 0, firstWrong = -1;
                for (int bar = 0; bar < bars; ++bar) {
                    const int drawn = Views::Analysis::ValueIndex(view->lineCounts[line], view->maxCount, bar);
                    const int own = Views::Analysis::ValueIndex(whole->GetCount(line), bars, bar);
                    const bool same = drawn >= 0 && own >= 0
                                          ? Near(provider->GetValue(line, drawn), whole->GetValue(line, own))
                                          : (drawn < 0) == (own < 0);
                    if (!same && wrong++ == 0)
                        firstWrong = bar;
                }
                EXPECT_EQ(wrong, 0) << "line " << line << " of " << bars << " bars, first at bar " << firstWrong;
                if (bars > 0)
                    ExpectNewestLegend(*whole, *view, line, bars);
            }
        }
    }
    void ExpectNewestLegend(Views::VirtualViews::DataProviders::CAnalysisDataProvider& whole,
                            const CAnalysisVirtualView& view, int line, int bars)
    {
        const double value = whole.GetValue(line, Views::Analysis::ValueIndex(whole.GetCount(line), bars, bars - 1));
        if (Views::Analysis::IsMissing(whole.lineKinds[static_cast<size_t>(line)], value, whole.baseline))
            return;
        std::wstring format;
        COLORREF colour = 0;
        whole.GetLegend(line, format, colour);
        wchar_t text[128] = {};
        std::swprintf(text, 128, format.c_str(), value);
        EXPECT_EQ(pando::Utility::WideToUtf8(view.legendTexts[static_cast<size_t>(line)]),
                  pando::Utility::WideToUtf8(text))
            << "legend of line " << line;
    }

    struct Attached {
        CAnalysisVirtualView* view;
        IndicatorKind kind;
    };
    std::vector<Attached> attached;
};

const Panes kPanes[] = {
    {"MACD", Views::kPageKLine, {IndicatorKind::Macd}, false},
    {"CCI", Views::kPageKLine, {IndicatorKind::Cci}, false},
    {"KDJ RSI DMI", Views::kPageKLine, {IndicatorKind::Kdj, IndicatorKind::Rsi, IndicatorKind::Dmi}, false},
    {"ARBR BIAS CR", Views::kPageKLine, {IndicatorKind::ArBr, IndicatorKind::Bias, IndicatorKind::Cr}, false},
    {"BOLL", Views::kPageKLine, {}, true},
    {"BOLL on the time-share page", Views::kPageTimeShare, {}, true},
};

const Answers kAnswers[] = {{"second shorter", 200, 160}, {"as many", 200, 200}, {"second longer", 200, 230}};

class IndicatorRenewalTest : public ::testing::TestWithParam<RenewalCause> {};

TEST_P(IndicatorRenewalTest, EveryValueIsDrawnUnderItsBarAfterEachAnswer)
{
    const RenewalCause& cause = GetParam();
    for (const Panes& panes : kPanes) {
        // The period menu leaves the time-share page, and its overlay with it.
        if (panes.page == Views::kPageTimeShare && cause.onKLinePageOnly)
            continue;
        for (const Answers& answers : kAnswers) {
            SCOPED_TRACE(std::string(panes.name) + ", " + answers.name);
            IndicatorChart chart;
            chart.Show(panes.page, 86400);
            chart.AnswerEveryRequest(answers.first);
            chart.Attach(panes);
            chart.ExpectValuesUnderTheirBars("attached");

            cause.cause(chart);

            chart.ReadRequests();
            if (panes.page == Views::kPageKLine) {
                ASSERT_EQ(chart.owed.size(), 2u);
                chart.Answer(answers.first);
                chart.ExpectValuesUnderTheirBars("first answer");
            } else {
                ASSERT_EQ(chart.owed.size(), 1u);
            }
            chart.Answer(answers.second);
            chart.ExpectValuesUnderTheirBars("second answer");
            EXPECT_TRUE(chart.owed.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, IndicatorRenewalTest,
    ::testing::Values(RenewalCause{"FiveMinutes", [](AnsweredChart& t) { t.pages.ShowPeriod(300); }, true},
                      RenewalCause{"AnotherCode", [](AnsweredChart& t) { t.ShowAnotherCode(); }, false},
                      RenewalCause{"NewServerDay", [](AnsweredChart& t) { t.NextServerDay(); }, false},
                      RenewalCause{"Reconnection", [](AnsweredChart& t) { t.Reconnect(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- answers of the kind asked before

// A chart page at a bar kind: the time-share page (14) or the K-line page
// at a period.
struct KindPage {
    int kind;
    int page;
    int period;
};

enum class Between {
    Nothing,             // every request of the earlier kind is answered late
    FirstAnswered,       // its second request is unanswered at the switch
    Reconnection,        // the connection came back before the switch
};

struct KindSwitch {
    std::string name;
    KindPage from;
    KindPage to;
};

// The bars held, each within the kind's band.
void ExpectBarsOfKind(const AnsweredChart& chart, int kind, const std::string& when)
{
    const auto outside = [kind](double close) { return std::fabs(close - BandOf(kind)) > 5.0; };
    size_t held = 0, shown = 0;
    for (const auto& [key, bar] : chart.model.currentCommodity.bars)
        held += outside(bar.close) ? 1 : 0;
    EXPECT_EQ(held, 0u) << "bars held outside the band of kind " << kind << ", " << when;
    if (const auto* kLine = chart.pages.KLineView()) {
        EXPECT_EQ(kLine->bars.Size(), chart.model.currentCommodity.bars.size()) << when;
        for (const Core::KLineBar& bar : kLine->bars.Bars())
            shown += outside(bar.close) ? 1 : 0;
        EXPECT_EQ(shown, 0u) << "bars shown outside the band of kind " << kind << ", " << when;
    }
}

// Ordered pairs of kinds: the period menu's and the switch between the
// K-line and the time-share page; then other periods of the same kind.
std::vector<KindSwitch> KindSwitches(Between between)
{
    const KindPage pages[] = {{11, Views::kPageKLine, 60},
                              {12, Views::kPageKLine, 300},
                              {13, Views::kPageKLine, 86400},
                              {14, Views::kPageTimeShare, 60}};
    std::vector<KindSwitch> rows;
    for (const KindPage& from : pages) {
        for (const KindPage& to : pages) {
            // The time-share page asks once: nothing is left to answer late.
            if (from.kind == to.kind || (between == Between::FirstAnswered && from.kind == 14))
                continue;
            rows.push_back({"kind " + std::to_string(from.kind) + " to " + std::to_string(to.kind), from, to});
        }
    }
    rows.push_back({"five minutes to an hour", {12, Views::kPageKLine, 300}, {12, Views::kPageKLine, 3600}});
    rows.push_back({"daily to weekly", {13, Views::kPageKLine, 86400}, {13, Views::kPageKLine, 604800}});
    return rows;
}

class BarKindSwitchTest : public ::testing::TestWithParam<Between> {};

TEST_P(BarKindSwitchTest, TheNewKindsBarsStayUntilItsAnswers)
{
    const Between between = GetParam();
    for (const KindSwitch& row : KindSwitches(between)) {
        SCOPED_TRACE(row.name);
        AnsweredChart chart;
        const bool sameKind = row.from.kind == row.to.kind;
        chart.Show(row.from.page, row.from.period);
        chart.ReadRequests();
        if (between == Between::Reconnection) {
            chart.Reconnect();
            chart.ReadRequests();
        }
        if (between == Between::FirstAnswered) {
            chart.Answer(200);
            ExpectBarsOfKind(chart, row.from.kind, "the first answer before the switch");
        }
        const size_t late = chart.owed.size();
        ASSERT_GT(late, 0u);

        chart.Show(row.to.page, row.to.period);
        // A trade folds into a bar of the new period.
        chart.Trade(BandOf(row.to.kind) + 0.5);
        const size_t held = chart.model.currentCommodity.bars.size();
        for (size_t i = 0; i < late; ++i)
            chart.Answer(200);

        const Core::CommodityData& data = chart.model.currentCommodity;
        if (sameKind) {
            EXPECT_GT(data.bars.size(), held) << "a late answer of the kind asked now is stored";
            EXPECT_TRUE(data.BarsAnsweredBy(static_cast<CommodityDataKind>(row.to.kind)));
        } else {
            EXPECT_EQ(data.bars.size(), held);
            EXPECT_FALSE(data.barsAnswered.has_value());
            ExpectBarsOfKind(chart, row.to.kind, "after the late answers");
        }

        // The new kind's own answers.
        chart.Answer(200);
        if (!chart.owed.empty())
            chart.Answer(160);
        EXPECT_TRUE(chart.owed.empty());
        EXPECT_TRUE(data.BarsAnsweredBy(static_cast<CommodityDataKind>(row.to.kind)));
        EXPECT_GT(data.bars.size(), held);
        ExpectBarsOfKind(chart, row.to.kind, "after the new answers");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BarKindSwitchTest,
                         ::testing::Values(Between::Nothing, Between::FirstAnswered, Between::Reconnection),
                         [](const auto& info) {
                             switch (info.param) {
                             case Between::FirstAnswered:
                                 return std::string("FirstAnsweredBeforeTheSwitch");
                             case Between::Reconnection:
                                 return std::string("ReconnectionBeforeTheSwitch");
                             default:
                                 return std::string("EveryAnswerLate");
                             }
                         });

// ---- a code opened again before the answers of its first opening

// The first code (A) is shown on the K-line page at "日线", another code (B)
// is opened and the page switched to the kind of the row, and A is opened
// again at that kind. The server answers in the order asked, whichever code
// is shown when its answers come.
struct RoundTrip {
    const char* name;
    bool reconnect;          // the connection came back while A was shown first
    size_t answeredWhileB;   // A's first requests answered while B is shown
    bool lastOfAUnanswered;  // A's last request of its first opening is never answered
    bool bAnswered;          // B's requests answered after the return, or never
};

const RoundTrip kRoundTrips[] = {
    {"B never answered", false, 0, false, false},
    {"B answered after the return", false, 0, false, true},
    {"an answer of A while B is shown", false, 1, false, true},
    {"a request of A never answered", false, 0, true, true},
    {"the connection back while A was shown", true, 0, false, true},
};

class CodeRoundTripTest : public ::testing::TestWithParam<KindPage> {};

TEST_P(CodeRoundTripTest, TheFirstOpeningsLateAnswersAreNotShownUnderTheNewKind)
{
    const KindPage to = GetParam();
    for (const RoundTrip& trip : kRoundTrips) {
        SCOPED_TRACE(trip.name);
        AnsweredChart chart;
        const std::wstring first = chart.model.currentCommodity.code;
        chart.Show(Views::kPageKLine, 86400);
        chart.ReadRequests();
        if (trip.reconnect) {
            chart.Reconnect();
            chart.ReadRequests();
        }
        const size_t ofA = chart.owed.size();
        chart.ShowCode(L"200004");
        chart.Show(to.page, to.period);
        chart.ReadRequests();
        const size_t ofB = chart.owed.size() - ofA;
        for (size_t i = 0; i < trip.answeredWhileB; ++i)
            chart.Answer(200);

        chart.ShowCode(first);
        chart.ReadRequests();
        for (size_t i = trip.answeredWhileB; i < ofA; ++i) {
            if (trip.lastOfAUnanswered && i + 1 == ofA)
                chart.Skip();
            else
                chart.Answer(200);
        }
        for (size_t i = 0; i < ofB; ++i) {
            if (trip.bAnswered)
                chart.Answer(200);
            else
                chart.Skip();
        }
        const Core::CommodityData& data = chart.model.currentCommodity;
        // Counted as answered, the page would not ask for its kind again.
        EXPECT_FALSE(data.barsAnswered.has_value());
        ExpectBarsOfKind(chart, to.kind, "after the late answers");

        // A's own answers at the new kind.
        chart.Answer(200);
        if (!chart.owed.empty())
            chart.Answer(160);
        EXPECT_TRUE(chart.owed.empty());
        EXPECT_TRUE(data.BarsAnsweredBy(static_cast<CommodityDataKind>(to.kind)));
        EXPECT_FALSE(data.bars.empty());
        ExpectBarsOfKind(chart, to.kind, "after the new answers");
        EXPECT_EQ(data.BarRequestsOwed(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CodeRoundTripTest,
                         ::testing::Values(KindPage{14, Views::kPageTimeShare, 60},
                                           KindPage{11, Views::kPageKLine, 60},
                                           KindPage{12, Views::kPageKLine, 300}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

}  // namespace
