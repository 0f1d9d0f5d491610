// The controller part with fake windows: the quick order commands (session,
// trading time, chart window against quotes board), showing a commodity, the
// connection handling that needs no server (what a connection asks for,
// losses early and late, the question after repeated failures, the close,
// the hidden main window) and the notifications it passes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CommodityDataKind.h"
#include "foundation/Clock.h"
#include "tests/core/ControllerFakes.h"
#include "tests/core/LogCapture.h"
#include "tests/core/ScratchFolder.h"

namespace {

using namespace ControllerTesting;
using Controllers::ID_TIMER_QUOTE_PUMP;
using Controllers::ID_TIMER_QUOTE_RECONNECT;
using Strings = std::vector<std::string>;

// Start of the pinned millisecond clock. Tests age a connection by pinning the clock to this value
// plus a duration, without waiting.
constexpr int64_t kStartTick = 5'000'000;
constexpr int64_t kSettledMs = Controller::kSettledConnectionMs;
// Midnight is taken in UTC, so ten o'clock is 1717545600 + 36000 = 1717581600, the number the
// "servertime" line shows below.
constexpr int64_t kJune5 = 1717545600; // 2024-06-05 00:00, a Wednesday
constexpr int64_t kTenOClock = kJune5 + 10 * 3600;
constexpr int64_t kQuarterToTwelve = kJune5 + 11 * 3600 + 45 * 60;

// Puts the controller between fake windows under a pinned clock. Calls made on the windows are
// compared through rig.journal, and lines meant for the server through rig.TakeLines(). No chart,
// board or trade window is attached at first, so each test opens just those it needs.
class RootViewControllerTest : public ::testing::Test {
protected:
    // Ten o'clock lies in the morning session, so quick orders pass the trading-time check unless
    // a test sets another time or closes the date. The code 100001 is the one found in the
    // expected order and request lines.
    RootViewControllerTest()
    {
        rig.model.SetServerTime(kTenOClock);
        rig.model.currentCommodity.code = L"100001";
    }

    void HoldSession(const std::wstring& oauth, const std::wstring& refresh)
    {
        rig.api.oauthToken = oauth;
        rig.api.refreshToken = refresh;
    }

    void OpenChart() { rig.window.chartWindow = &rig.chart; }
    void OpenBoard() { rig.window.quotesBoard = &rig.board; }

    // A file that does not exist: every attempt ends at once, logged.
    void PointConfigNowhere() { rig.window.configPath = scratch.File("config.ini"); }

    // With the configuration pointing nowhere, this log line is the only trace of an attempt, so
    // the LogCapture has to exist before the event that may start one.
    bool AttemptLogged(const MarketDataTesting::LogCapture& log) const
    {
        return log.ContainsInOrder(
            {"No usable quote server in " + rig.window.configPath + " ([Servers] qservers): not connecting"});
    }

    // Reports the failures straight to the controller, with no socket involved and the clock
    // standing still between them.
    void FailAttempts(int count)
    {
        for (int attempt = 0; attempt < count; ++attempt)
            rig.window.OnConnectionError(rig.model, 7, L"refused");
    }

    // Declared before the rig, so the clock is pinned before the controller is built and released
    // only after it is destroyed.
    pando::Utility::ScopedClockPin clock{kStartTick, kTenOClock};
    ScratchFolder scratch;
    ControllerRig rig;
};

// ---- quick orders

struct SessionCase {
    const char* name;
    const wchar_t* oauthToken;
    const wchar_t* refreshToken;
    bool loginSucceeds;
    Strings journal;
};

class QuickOrderSessionTest : public RootViewControllerTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(QuickOrderSessionTest, AsksForALoginUnlessBothTokensAreHeld)
{
    const SessionCase& c = GetParam();
    HoldSession(c.oauthToken, c.refreshToken);
    // Decides how the fake login ends; it matters only in the rows where a login is asked for.
    rig.window.loginSucceeds = c.loginSucceeds;
    OpenChart();

    rig.window.QuickBuy(12.5);

    EXPECT_EQ(rig.journal, c.journal);
}

// BothTokens has a login that would be refused, so its order can only come through if none was
// asked for. One missing token is enough to ask. After a login that succeeds, the order goes on
// within the same call, with no second click.
INSTANTIATE_TEST_SUITE_P(
    Sessions, QuickOrderSessionTest,
    ::testing::Values(
        SessionCase{"BothTokens", L"t", L"r", false, {"chart quickBuy 100001 12.50"}},
        SessionCase{"NoTokensLoginRefused", L"", L"", false, {"main ensureLogin"}},
        SessionCase{"NoRefreshTokenLoginRefused", L"t", L"", false, {"main ensureLogin"}},
        SessionCase{"NoOauthTokenLoginRefused", L"", L"r", false, {"main ensureLogin"}},
        SessionCase{"NoTokensLoginDone", L"", L"", true, {"main ensureLogin", "chart quickBuy 100001 12.50"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A locked trade window holds the only way back to a session: whatever the
// tokens, the quick commands bring up its lock and ask for no login.
TEST_F(RootViewControllerTest, QuickOrdersWhileTheTradeWindowIsLockedOnlyShowTheLock)
{
    OpenChart();
    OpenBoard();
    rig.window.tradeWindow = &rig.trade;
    rig.trade.locked = true;
    rig.window.loginSucceeds = true;
    // The login would succeed here, so one asked for by mistake would show as "main ensureLogin"
    // in the journal, with empty tokens as well as with held ones.
    for (const wchar_t* oauth : {L"", L"t"}) {
        HoldSession(oauth, oauth);
        rig.journal.clear();
        rig.window.QuickBuy(12.5);
        rig.window.QuickSell(12.5);
        EXPECT_EQ(rig.journal, (Strings{"main showTradeWindow 1", "main showTradeWindow 1"}));
    }
    // The tokens from the last pass of the loop are still held, so the unlocked trade window,
    // though still present, no longer diverts the order from the chart.
    rig.trade.locked = false;
    rig.journal.clear();
    rig.window.QuickBuy(12.5);
    EXPECT_EQ(rig.journal, (Strings{"chart quickBuy 100001 12.50"}));
}

struct TradingTimeCase {
    const char* name;
    int64_t serverTime;
    bool closedDay;
    Strings journal;
};

class QuickOrderTradingTimeTest : public RootViewControllerTest,
                                  public ::testing::WithParamInterface<TradingTimeCase> {};

TEST_P(QuickOrderTradingTimeTest, RefusesOutsideTradingTime)
{
    const TradingTimeCase& c = GetParam();
    HoldSession(L"t", L"r");
    rig.model.SetServerTime(c.serverTime);
    if (c.closedDay)
        rig.model.closedDates.insert(20240605);
    OpenChart();
    OpenBoard();

    // Both windows are open, so a refused order has somewhere to go by mistake; the expected
    // journal then holds the notice alone.
    rig.window.QuickSell(3);

    EXPECT_EQ(rig.journal, c.journal);
}

// The first and last rows share the same ten o'clock and differ only in the closed date, so the
// date alone causes the refusal. 11:45 is refused on an open day because it falls between two
// sessions.
INSTANTIATE_TEST_SUITE_P(
    Times, QuickOrderTradingTimeTest,
    ::testing::Values(
        TradingTimeCase{"InMorningSession", kTenOClock, false, {"chart quickSell 100001 3.00"}},
        TradingTimeCase{"BetweenSessions", kQuarterToTwelve, false, {"main notice 非交易时间不能操作|"}},
        TradingTimeCase{"ClosedDate", kTenOClock, true, {"main notice 非交易时间不能操作|"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    bool chartOpen;
    bool boardExists;
    bool buy;
    Strings journal;
};

class QuickOrderPathTest : public RootViewControllerTest, public ::testing::WithParamInterface<PathCase> {};

// The chart wins when both windows exist, as in BuyInChart. Only the chart receives the price
// 8.25; the board is just told to open with a buy or a sell. With neither window the command ends
// without a notice.
TEST_P(QuickOrderPathTest, OpenChartWindowTakesThePriceOtherwiseTheBoardOpensTheSelectedRow)
{
    const PathCase& c = GetParam();
    HoldSession(L"t", L"r");
    if (c.chartOpen)
        OpenChart();
    if (c.boardExists)
        OpenBoard();

    if (c.buy)
        rig.window.QuickBuy(8.25);
    else
        rig.window.QuickSell(8.25);

    EXPECT_EQ(rig.journal, c.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QuickOrderPathTest,
    ::testing::Values(PathCase{"BuyInChart", true, true, true, {"chart quickBuy 100001 8.25"}},
                      PathCase{"SellInChart", true, false, false, {"chart quickSell 100001 8.25"}},
                      PathCase{"BuyOnBoard", false, true, true, {"board openWithQuickBuy"}},
                      PathCase{"SellOnBoard", false, true, false, {"board openWithQuickSell"}},
                      PathCase{"NoWindow", false, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- showing a commodity

TEST_F(RootViewControllerTest, ShowCommodityWithChartOpenRequestsDetailBookTicksTextThenTheChartsSeries)
{
    OpenChart();
    OpenBoard();

    // Stands in for a chart that asks for its own series when told of a new commodity. Its request
    // shows at which point of the sequence the chart is told.
    rig.chart.onCommodityChanged = [this] {
        rig.model.RequestCommodityData(rig.model.currentCommodity.code, CommodityDataKind::Minutes, 0, -1);
    };

    rig.window.ShowCommodity(L"200003");

    // Each line carries the code, the kind and the two numbers given to RequestCommodityData. The
    // chart's Minutes request has kind 0 and comes last, so the four shared requests must be
    // written before the chart is told.
    EXPECT_EQ(rig.TakeLines(), (Strings{"commodity 200003 4 0 -1", "commodity 200003 5 0 -1",
                                        "commodity 200003 3 0 -1", "commodity 200003 2 0 -1",
                                        "commodity 200003 0 0 -1"}));
    EXPECT_EQ(rig.model.currentCommodity.code, L"200003");
    // The board is open as well but gets no call: an open chart takes the commodity alone.
    EXPECT_EQ(rig.journal, (Strings{"chart commodityChanged", "main enableBack"}));
}

TEST_F(RootViewControllerTest, ShowCommodityWithoutChartHasTheBoardOpenIt)
{
    Core::CommodityInfo info;
    info.code = L"200003";
    info.name = L"青花瓷瓶";
    // The name handed to the board is looked up in this table by code.
    rig.model.commodities[info.code] = info;
    OpenBoard();

    rig.window.ShowCommodity(L"200003");
    // This code is not in the table, so the board is still opened, with an empty name; that is why
    // the expected line ends in a blank.
    rig.window.ShowCommodity(L"999999");

    // On this path the controller itself requests nothing from the server.
    EXPECT_TRUE(rig.TakeLines().empty());
    EXPECT_EQ(rig.journal, (Strings{"board open 200003 青花瓷瓶", "main enableBack", "board open 999999 ",
                                    "main enableBack"}));
}

TEST_F(RootViewControllerTest, ShowCommodityWithoutWindowsOnlyEnablesTheBackButton)
{
    rig.window.ShowCommodity(L"200003");

    EXPECT_TRUE(rig.TakeLines().empty());
    EXPECT_EQ(rig.journal, Strings{"main enableBack"});
}

// ---- what a new connection asks for

// The rows shown are asked for again only once the category list is in,
// and only when the list's rebuild chose nothing else (the fake board's
// rebuild chooses nothing).
struct RenewalCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*choose)(Model&);
    Strings renewal;
};

class ConnectedRequestsTest : public RootViewControllerTest, public ::testing::WithParamInterface<RenewalCase> {};

TEST_P(ConnectedRequestsTest, AsksForTheClockAndListsThenWhatIsShownOnceTheCategoryListIsIn)
{
    rig.model.categories = {{L"全部", 0}, {L"书画", 1}, {L"瓷器", 2}};
    // With a current commodity left in place, its own requests would follow the three opening
    // lines and break the exact comparison.
    rig.model.currentCommodity.code.clear();
    GetParam().choose(rig.model);
    // Drops whatever the choice itself wrote, so that the lines compared next come from the
    // connection alone.
    rig.TakeLines();

    rig.window.OnConnected(rig.model);

    // Exactly these three lines: the subscription chosen earlier is held back at this point, not
    // sent along.
    EXPECT_EQ(rig.TakeLines(), (Strings{"servertime 1717581600", "category", "index3"}));
    EXPECT_TRUE(rig.window.connected);
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_PUMP), 1000u);
    // Plays the arrival of the category list, with the same categories as before. Only after it
    // may the held subscription go out, and the second call sends it.
    rig.model.ReplaceCategories(rig.model.categories);
    rig.model.SendHeldSubscription();
    EXPECT_EQ(rig.TakeLines(), GetParam().renewal);
}

// A custom group is renewed as collection 0, the number of 全部, since the group is a filter over
// the rows rather than a category of the server. The five-level choice keeps its own command,
// collection_ex.
INSTANTIATE_TEST_SUITE_P(
    Subscriptions, ConnectedRequestsTest,
    ::testing::Values(
        RenewalCase{"NothingChosen", [](Model&) {}, {}},
        RenewalCase{"Category", [](Model& m) { m.SelectCategory(2); }, {"collection 2"}},
        RenewalCase{"CategoryFiveLevels", [](Model& m) { m.SelectCategoryDepth(1); }, {"collection_ex 1"}},
        RenewalCase{"CustomGroup", [](Model& m) { m.SelectCustomGroup(1); }, {"collection 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootViewControllerTest, ConnectionKeepsTheCustomGroupShown)
{
    rig.model.categories = {{L"全部", 0}, {L"书画", 1}};
    // The group's codes are set before it is selected, because the filter checked below is
    // expected to hold them.
    rig.model.customLists[1] = {L"100002"};
    rig.model.SelectCustomGroup(1);

    rig.window.OnConnected(rig.model);

    EXPECT_EQ(rig.model.CustomGroup(), 1);
    // Stops the test here if there is no filter, since the next line reads through the pointer.
    ASSERT_NE(rig.model.QuoteFilter(), nullptr);
    EXPECT_EQ(rig.model.QuoteFilter()->count(L"100002"), 1u);
}

TEST_F(RootViewControllerTest, ConnectionAsksForTheCurrentCommodityMinutesOnlyWhenHeld)
{
    rig.window.OnConnected(rig.model);
    const Strings withoutMinutes = rig.TakeLines();
    // Three default entries are enough: what counts is that the series is not empty, not what it
    // holds.
    rig.model.currentCommodity.minutes.resize(3);
    rig.window.OnConnected(rig.model);
    const Strings withMinutes = rig.TakeLines();

    // The first three lines are the clock, category and index requests, the same on every
    // connection, so the comparison starts after them.
    EXPECT_EQ(Strings(withoutMinutes.begin() + 3, withoutMinutes.end()),
              (Strings{"commodity 100001 4 0 -1", "commodity 100001 5 0 -1", "commodity 100001 3 0 -1"}));
    // The minutes, kind 0, go out ahead of the other three, whose order stays the same.
    EXPECT_EQ(Strings(withMinutes.begin() + 3, withMinutes.end()),
              (Strings{"commodity 100001 0 0 -1", "commodity 100001 4 0 -1", "commodity 100001 5 0 -1",
                       "commodity 100001 3 0 -1"}));
}

// After the newest trades are asked for, the chart window asks for what it
// shows of them (the price-volume table).
TEST_F(RootViewControllerTest, ConnectionAsksForTheNewestTicksThenLetsTheChartWindowAskForItsPart)
{
    OpenChart();
    // The fake chart asks for the price table, kind 6. Its line lands behind the ticks, kind 3,
    // only if the chart is told after the ticks were requested.
    rig.chart.onConnectionRestored = [this] {
        rig.model.RequestCommodityData(rig.model.currentCommodity.code, CommodityDataKind::PriceTable, 0, -1);
    };
    rig.model.currentCommodity.minutes.resize(3);

    rig.window.OnConnected(rig.model);

    const Strings lines = rig.TakeLines();
    EXPECT_EQ(Strings(lines.begin() + 3, lines.end()),
              (Strings{"commodity 100001 0 0 -1", "commodity 100001 4 0 -1", "commodity 100001 5 0 -1",
                       "commodity 100001 3 0 -1", "commodity 100001 6 0 -1"}));
    EXPECT_EQ(rig.journal, Strings{"chart connectionRestored"});
}

// ---- the "version windows" line

bool IsVersionLine(const std::string& line)
{
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix check. What follows the prefix is left open.
    return line.rfind("version windows ", 0) == 0;
}

int VersionLines(const Strings& lines)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), IsVersionLine));
}

// What Core::QuoteConnection::Open does to the socket before a new connection.
void OpenAfresh(ControllerRig& rig)
{
    // Bytes left from an earlier connection are lost here. A version line seen after this call
    // must therefore have been written anew by the controller.
    rig.model.QuoteSocket().OutputBuffer().clear();
}

TEST_F(RootViewControllerTest, VersionLineWithoutAConnectionIsOwedToTheNextOneAfterItsOpeningLines)
{
    // Leaves only the three opening lines, so the version line must be the fourth and last.
    rig.model.currentCommodity.code.clear();
    rig.window.QueueVersionLine();
    OpenAfresh(rig);

    rig.window.OnConnected(rig.model);

    const Strings lines = rig.TakeLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 3), (Strings{"servertime 1717581600", "category", "index3"}));
    EXPECT_TRUE(IsVersionLine(lines[3])) << lines[3];

    // The debt has to be cleared when the line is written, or each further connection would send
    // it again.
    rig.window.OnConnected(rig.model);
    EXPECT_EQ(VersionLines(rig.TakeLines()), 0) << "owed once, sent once";
}

TEST_F(RootViewControllerTest, VersionLineGoesAtOnceOnAConnectionAndIsOwedAgainWhenLostBeforeItLeft)
{
    // The loss below comes after a settled connection and is answered with an immediate attempt,
    // which this makes end without opening a socket.
    PointConfigNowhere();
    rig.window.OnConnected(rig.model);
    rig.TakeLines();

    rig.window.QueueVersionLine();
    EXPECT_EQ(VersionLines(rig.TakeLines()), 1) << "queued on the connection at once";

    // This time the lines are not taken, so the text is still in the output buffer when the
    // connection is lost.
    rig.window.QueueVersionLine();
    pando::Utility::PinMilliseconds(kStartTick + kSettledMs);
    rig.window.OnConnectionError(rig.model, 14, L"lost"); // the line still waits in the output
    OpenAfresh(rig);
    rig.window.OnConnected(rig.model);
    EXPECT_EQ(VersionLines(rig.TakeLines()), 1) << "the next connection sends what the lost one did not";

    // The line was taken from the output just before, which counts as sent, so this loss must not
    // make it owed again. The clock has not moved since the last connection, so this one is lost
    // after 0 ms.
    rig.window.OnConnectionError(rig.model, 14, L"lost"); // after the line went out
    OpenAfresh(rig);
    rig.window.OnConnected(rig.model);
    EXPECT_EQ(VersionLines(rig.TakeLines()), 0);
}

// Once the check prompted (its timer stopped), an optional upgrade answered
// No is never asked again.
TEST_F(RootViewControllerTest, OwedVersionLineIsDroppedOnceTheCheckPrompted)
{
    rig.window.QueueVersionLine();
    // Without this call the line queued above would go out on the next connection.
    rig.window.DropOwedVersionLine();
    OpenAfresh(rig);

    rig.window.OnConnected(rig.model);

    EXPECT_EQ(VersionLines(rig.TakeLines()), 0);
}

// ---- failures

TEST_F(RootViewControllerTest, UnusableServerEntryMeansNoAttemptAndIsLogged)
{
    ScratchFolder folder;
    rig.window.configPath = folder.File("config.ini");
    // In turn: an empty file, an empty value, a host without a port and a port without a host.
    for (const char* text : {"", "[Servers]\r\nqservers=\r\n", "[Servers]\r\nqservers=127.0.0.1\r\n",
                             "[Servers]\r\nqservers=:9000\r\n"}) {
        FILE* file = std::fopen(rig.window.configPath.c_str(), "wb");
        std::fputs(text, file);
        std::fclose(file);
        // A new capture for each text, so an entry logged for the previous one cannot satisfy the
        // check.
        MarketDataTesting::LogCapture log;

        rig.window.ReconnectFromConfig();

        EXPECT_TRUE(log.ContainsInOrder(
            {"No usable quote server in " + rig.window.configPath + " ([Servers] qservers): not connecting"}))
            << text;
        EXPECT_FALSE(rig.model.QuoteSocket().IsOpen()) << text;
        // An unusable entry is not treated like a refused attempt: no retry timer is started, so
        // nothing goes on by itself until another call.
        EXPECT_FALSE(rig.window.ReconnectScheduled()) << text;
    }
}

TEST_F(RootViewControllerTest, FailedAttemptsAreRetriedAfterGrowingDelays)
{
    std::vector<unsigned> delays;
    // Seven failures would otherwise bring up the reconnect question on the way; bot mode leaves
    // only the delays to observe.
    rig.window.botMode = true;
    for (int attempt = 0; attempt < 7; ++attempt) {
        rig.window.OnConnectionError(rig.model, 7, L"The connection was refused");
        delays.push_back(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT));
        // Stops the timer so that the next value read was set by the next failure and is not left
        // over from this one.
        rig.window.KillTimer(ID_TIMER_QUOTE_RECONNECT);
    }
    rig.window.OnConnected(rig.model);
    // Lets the connection last exactly the settling time. Its loss is then answered at once
    // without a timer, and the refused attempt after it starts the first delay.
    pando::Utility::PinMilliseconds(kStartTick + kSettledMs);
    rig.window.OnConnectionError(rig.model, 14, L"lost");
    rig.window.OnConnectionError(rig.model, 7, L"refused");

    EXPECT_EQ(delays, (std::vector<unsigned>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT), 1000u) << "a connection that held starts the delays afresh";
}

struct LossCase {
    const char* name;
    int64_t connectedForMs;
    bool reconnectsAtOnce;
    // Read before the extra failure that the settled rows add further down.
    int failureCount;     // right after the loss
    unsigned nextDelayMs; // before the next attempt
};

class ConnectionLossTest : public RootViewControllerTest, public ::testing::WithParamInterface<LossCase> {};

// Three refused attempts, a connection, then its loss.
TEST_P(ConnectionLossTest, OnlyAConnectionThatHeldIsReconnectedAtOnceAndStartsTheDelaysAfresh)
{
    const LossCase& c = GetParam();
    PointConfigNowhere();
    FailAttempts(3);
    rig.window.OnConnected(rig.model);
    // The count reads zero as soon as the connection stands, yet a loss before settling brings the
    // three earlier failures back: 3 + 1 = 4 in the first two rows.
    EXPECT_EQ(rig.window.failureCount, 0);
    pando::Utility::PinMilliseconds(kStartTick + c.connectedForMs);
    MarketDataTesting::LogCapture log;

    rig.window.OnConnectionError(rig.model, 14, L"lost");

    EXPECT_EQ(AttemptLogged(log), c.reconnectsAtOnce);
    // A loss leads either to an attempt at once or to a timer, not to both.
    EXPECT_EQ(rig.window.ReconnectScheduled(), !c.reconnectsAtOnce);
    EXPECT_EQ(rig.window.failureCount, c.failureCount);
    // An attempt made at once has no delay to look at; its failure shows where the delays now
    // stand.
    if (c.reconnectsAtOnce)
        rig.window.OnConnectionError(rig.model, 7, L"refused"); // that attempt's failure
    // The three refusals used up 1000, 2000 and 4000, so an early loss continues with 8000. After
    // a settled connection the series begins at 1000 again.
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT), c.nextDelayMs);
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_PUMP), 0u);
}

// The limit itself counts as settled: one millisecond less keeps the old count and delay, exactly
// kSettledMs starts both afresh.
INSTANTIATE_TEST_SUITE_P(
    Durations, ConnectionLossTest,
    ::testing::Values(LossCase{"ClosedAtOnce", 0, false, 4, 8000},
                      LossCase{"LostJustBeforeSettling", kSettledMs - 1, false, 4, 8000},
                      LossCase{"LostOnceSettled", kSettledMs, true, 1, 1000},
                      LossCase{"LostMuchLater", 3600 * 1000, true, 1, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootViewControllerTest, ConnectionsClosedAtOnceLeadToTheQuestionLikeRefusedAttempts)
{
    rig.window.answerYes = true;
    // The clock does not move, so all six connections last 0 ms and none of them clears the count
    // of failures for good.
    for (int attempt = 0; attempt < 6; ++attempt) {
        rig.window.OnConnected(rig.model);
        rig.window.OnConnectionError(rig.model, 14, L"lost");
    }

    EXPECT_EQ(rig.journal, Strings{"main ask 与服务器连接断开，是否重连？|错误"});
    // Answering Yes does not restart the delays: the sixth failure gets the sixth delay, 30000.
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT), 30000u);
}

TEST_F(RootViewControllerTest, AfterFiveFailuresTheUserIsAskedAndYesGoesOn)
{
    rig.window.answerYes = true;
    for (int attempt = 0; attempt < 6; ++attempt)
        rig.window.OnConnectionError(rig.model, 7, L"refused");

    EXPECT_EQ(rig.journal, Strings{"main ask 与服务器连接断开，是否重连？|错误"});
    // Six failures with one question leave a count of 1, so a Yes makes the counting begin again
    // and the next question is as far off as the first.
    EXPECT_EQ(rig.window.failureCount, 1);
    EXPECT_TRUE(rig.window.ReconnectScheduled());
}

TEST_F(RootViewControllerTest, AnsweringNoClosesTheConnectionAndTheWindow)
{
    rig.window.answerYes = false;
    for (int attempt = 0; attempt < 6; ++attempt)
        rig.window.OnConnectionError(rig.model, 7, L"refused");

    EXPECT_EQ(rig.journal, (Strings{"main ask 与服务器连接断开，是否重连？|错误", "main close 1"}));
    // A No must leave no timer behind, or an attempt would still be made while the window closes.
    EXPECT_FALSE(rig.window.ReconnectScheduled());
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT), 0u);
}

struct WindowStateCase {
    const char* name;
    bool shown;
    bool underModalDialog;
};

class QuestionWaitsForTheWindowTest : public RootViewControllerTest,
                                      public ::testing::WithParamInterface<WindowStateCase> {};

// Answering No closes the main window: never while it is hidden behind the
// start-up login dialog or disabled by a modal dialog of its own.
TEST_P(QuestionWaitsForTheWindowTest, NoQuestionUntilTheWindowIsShownAndFree)
{
    // With No as the answer, a question asked too early would also close the window, and both
    // would show in the journal.
    rig.window.answerYes = false;
    rig.window.shown = GetParam().shown;
    rig.window.underModalDialog = GetParam().underModalDialog;
    // More failures than the question needs. It is held back, but the attempts go on by timer.
    FailAttempts(8);
    EXPECT_TRUE(rig.journal.empty());
    EXPECT_TRUE(rig.window.ReconnectScheduled());

    rig.window.shown = true;
    rig.window.underModalDialog = false;
    // The count was kept while the question waited, so a single further failure brings it up.
    FailAttempts(1);

    EXPECT_EQ(rig.journal, (Strings{"main ask 与服务器连接断开，是否重连？|错误", "main close 1"}));
    EXPECT_FALSE(rig.window.ReconnectScheduled());
}

// Either state alone is enough to hold the question back.
INSTANTIATE_TEST_SUITE_P(States, QuestionWaitsForTheWindowTest,
                         ::testing::Values(WindowStateCase{"Hidden", false, false},
                                           WindowStateCase{"UnderModalDialog", true, true},
                                           WindowStateCase{"HiddenUnderModalDialog", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Behind the start-up login dialog the main window is hidden: a loss is
// still reconnected at once and failed attempts are retried on the timer;
// only the question waits for the window.
TEST_F(RootViewControllerTest, WhileTheWindowIsHiddenALossIsReconnectedAtOnceAndRetried)
{
    PointConfigNowhere();
    rig.window.shown = false;
    rig.window.OnConnected(rig.model);
    pando::Utility::PinMilliseconds(kStartTick + kSettledMs);
    MarketDataTesting::LogCapture loss;

    rig.window.OnConnectionError(rig.model, 14, L"lost");

    EXPECT_TRUE(AttemptLogged(loss)) << "reconnected at once behind the login dialog";
    // This text belongs to an attempt that failed; a connection that was up and then lost must not
    // be logged with it.
    for (const std::string& entry : loss.Entries())
        EXPECT_EQ(entry.find("not reachable"), std::string::npos) << "a loss is logged as a loss: " << entry;
    // The immediate attempt ended at the missing configuration file, and that schedules no retry.
    EXPECT_FALSE(rig.window.ReconnectScheduled());

    rig.window.OnConnectionError(rig.model, 7, L"refused"); // that attempt failed
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT), 1000u);
    MarketDataTesting::LogCapture retry;
    // Called directly, as no message loop delivers the timer here.
    rig.window.OnReconnectTimer();

    EXPECT_TRUE(AttemptLogged(retry)) << "the retry does not wait for the window";
    // The handler has to stop the timer that called it; each delay serves one attempt only.
    EXPECT_FALSE(rig.window.ReconnectScheduled());
    EXPECT_TRUE(rig.journal.empty());
}

TEST_F(RootViewControllerTest, BotModeNeverCountsNorAsks)
{
    rig.window.botMode = true;
    // Twice the six failures that bring up a question in the ordinary mode.
    for (int attempt = 0; attempt < 12; ++attempt)
        rig.window.OnConnectionError(rig.model, 7, L"refused");

    EXPECT_TRUE(rig.journal.empty());
    EXPECT_EQ(rig.window.failureCount, 0);
}

TEST_F(RootViewControllerTest, LossStopsThePumpAndDisconnectStopsEverything)
{
    rig.window.OnConnected(rig.model);
    rig.window.OnConnectionError(rig.model, 14, L"lost");
    EXPECT_FALSE(rig.window.connected);
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_PUMP), 0u);
    // The connection was lost at the tick it was made, so it counts as a failure like a refused
    // attempt.
    EXPECT_EQ(rig.window.failureCount, 1);

    rig.window.OnConnectionError(rig.model, 7, L"refused");
    // Makes sure a timer is really pending, so that its absence after the disconnect means
    // something.
    ASSERT_TRUE(rig.window.ReconnectScheduled());
    rig.model.DisconnectQuoteServer();

    EXPECT_FALSE(rig.window.ReconnectScheduled());
    EXPECT_TRUE(rig.window.timers.empty());
}

// ---- notifications passed on

TEST_F(RootViewControllerTest, NotificationsReachTheWindowsThatExist)
{
    // The default record has an empty code and becomes row 0; 100002 becomes row 1. The row
    // numbers in the notifications below refer to these two.
    rig.model.MergeQuote(Core::QuoteRecord{});
    Core::QuoteRecord second;
    second.code = L"100002";
    rig.model.MergeQuote(second);
    // No board, chart or trade window exists yet. These two notifications must pass without a call
    // through a null pointer and leave nothing in the journal, which is why the expected lines
    // begin with those sent after the windows open.
    rig.model.NotifyQuotesChanged({1});
    rig.model.NotifyCategoriesChanged();
    OpenBoard();
    OpenChart();
    rig.window.tradeWindow = &rig.trade;

    rig.model.NotifyCategoriesChanged();
    rig.model.NotifyQuotesChanged({1});
    rig.model.NotifyQuotesChanged({1, 0});
    rig.model.NotifyCommodityDataUpdated(ChartUpdateKind::Detail);
    rig.model.NotifyCommodityQuoteUpdated();
    rig.model.NotifyCommodityDataReset(ChartUpdateKind::Minutes);
    rig.model.marketSummary.volume = 12;
    // The window receives the amount in units of ten thousand: 34500 becomes 3.45.
    rig.model.marketSummary.turnoverAmount = 34500;
    rig.model.NotifyMarketSummary();
    rig.model.NotifyVersionInfo(L"u", L"1.0", L"2.0");

    // All the fakes write to the same journal, so this also fixes the order between windows. Rows
    // keep the order given, 1 before 0. Data changes go to the chart, with Detail written as 4 and
    // Minutes as 0, while a changed quote of the current commodity reaches only the trade window.
    EXPECT_EQ(rig.journal, (Strings{"board rebuildCategories", "board quotesChanged 1", "board quotesChanged 1 0",
                                    "chart updated 4 100001", "trade quoteUpdated", "chart reset 0 100001",
                                    "main turnover 12 3.45", "main version u|1.0|2.0"}));
}

} // namespace
