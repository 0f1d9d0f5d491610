// The quote connection against the stand-in market-data server on
// 127.0.0.1 (tests/standin/marketdata.py, reset before each test): the lines a
// connection opens with, reconnection after the server closes or sends a
// broken frame, the heartbeat on the pinned clock, "quit" before the close,
// retries of a refused connection or of one closed at once, a host name,
// and polls that read what arrived.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/CMVEProtocol.h"
#include "foundation/BaseSocket.h"
#include "foundation/Clock.h"
#include "foundation/IPAddress.h"
#include "tests/core/ControllerFakes.h"
#include "tests/core/LogCapture.h"
#include "tests/core/MarketDataStandin.h"
#include "tests/core/ScratchFolder.h"

namespace {

using namespace ControllerTesting;
using Controllers::ID_TIMER_QUOTE_PUMP;
using Controllers::ID_TIMER_QUOTE_RECONNECT;
using MarketDataTesting::LogCapture;
using MarketDataTesting::MarketDataStandin;
using Strings = std::vector<std::string>;

constexpr int64_t kStartTick = 1'000'000;
constexpr int64_t kComputerTime = 1717581600;

Strings WithPrefix(const Strings& lines, const std::string& prefix)
{
    Strings found;
    for (const std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    }
    return found;
}

// A port of 127.0.0.1 on which nobody listens.
int UnusedPort()
{
    pando::Socket::BaseSocket socket;
    socket.Create();
    pando::Socket::IPAddress loopback;
    pando::Socket::IPAddress::ParseDotted("127.0.0.1", loopback);
    socket.Bind(loopback, 0);
    uint16_t port = 0;
    socket.LocalName(loopback, port);
    return port;
}

class QuoteConnectionLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!standin.Running())
            GTEST_SKIP() << "needs the stand-in market-data server (tests/standin/run_with.py --marketdata)";
        // One stand-in serves every test of the process: each starts with no
        // connection, no line and the default settings.
        Json::Value everything;
        everything["connections"] = true;
        standin.Control("reset", everything);
        Json::Value quiet;
        quiet["pushes"] = false;
        standin.Control("config", quiet);
        rig.window.configPath = scratch.File("config.ini");
        PointConfigAt(standin.Port());
    }

    void PointConfigAt(int port)
    {
        FILE* file = std::fopen(rig.window.configPath.c_str(), "wb");
        std::fprintf(file, "[Servers]\r\nqservers=127.0.0.1:%d,127.0.0.1:1\r\n", port);
        std::fclose(file);
    }

    // Polls until the condition holds; false after about 20 s.
    template <class Condition>
    bool PollUntil(Condition done)
    {
        for (int i = 0; i < 2000; ++i) {
            rig.model.Poll();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Connects and waits until the opening lines were received.
    void Connect()
    {
        rig.window.ReconnectFromConfig();
        ASSERT_TRUE(rig.window.connected);
        rig.model.Poll();
        ASSERT_TRUE(standin.WaitForLines("index3", 1, 1));
    }

    // Connections lost from now on count as having held.
    void LetTheConnectionSettle()
    {
        pando::Utility::PinMilliseconds(kStartTick + Controller::kSettledConnectionMs);
    }

    int Connections() const { return rig.window.timerStarts.count(ID_TIMER_QUOTE_PUMP) ? rig.window.timerStarts.at(ID_TIMER_QUOTE_PUMP) : 0; }

    // Quote lists applied: the first lays the grid out, the others refill rows.
    int QuoteNotices() const
    {
        int notices = 0;
        for (const std::string& entry : rig.journal)
            notices += entry == "board resetGrid" || entry.rfind("board quotesChanged", 0) == 0;
        return notices;
    }

    pando::Utility::ScopedClockPin clock{kStartTick, kComputerTime};
    ControllerRig rig;
    MarketDataStandin standin;
    ScratchFolder scratch;
};

TEST_F(QuoteConnectionLoopbackTest, OpensWithClockCategoriesAndIndexThenTheServerDataApply)
{
    Connect();

    EXPECT_EQ(standin.Lines(1), (Strings{"servertime 1717581600", "category", "index3"}));
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_PUMP), 1000u);
    EXPECT_TRUE(PollUntil([&] { return rig.model.categories.size() == 5 && !rig.model.commodities.empty(); }));
}

TEST_F(QuoteConnectionLoopbackTest, ReconnectsAfterTheServerClosesAndAsksForWhatWasShown)
{
    Connect();
    ASSERT_TRUE(PollUntil([&] { return rig.model.categories.size() == 5; }));
    rig.model.SelectCategory(1);
    rig.model.RequestCommodityData(L"100001", CommodityDataKind::Minutes, 0, -1);
    ASSERT_TRUE(PollUntil([&] { return !rig.model.currentCommodity.minutes.empty(); }));
    LetTheConnectionSettle();

    standin.Control("drop");
    ASSERT_TRUE(PollUntil([&] { return Connections() == 2; }));
    rig.model.Poll();

    // Without a category bar to choose from the new list, the category
    // shown is asked for once that list is in.
    ASSERT_TRUE(PollUntil([&] { return !WithPrefix(standin.Lines(2), "collection ").empty(); }));
    EXPECT_EQ(standin.Lines(2), (Strings{"servertime 1717581600", "category", "index3", "commodity 100001 0 0 -1",
                                         "commodity 100001 4 0 -1", "commodity 100001 5 0 -1",
                                         "commodity 100001 3 0 -1", "collection 1"}));
    EXPECT_TRUE(rig.window.connected);
    EXPECT_EQ(rig.window.failureCount, 0);
}

// A bars request queued when the connection went never reaches the server:
// the new connection's first bars answer is that of its own request.
TEST_F(QuoteConnectionLoopbackTest, ABarsRequestLostWithTheConnectionIsNotWaitedFor)
{
    Connect();
    ASSERT_TRUE(PollUntil([&] { return !rig.model.commodities.empty(); }));
    LetTheConnectionSettle();
    rig.model.RequestCommodityData(L"100001", CommodityDataKind::LongBars, 0, -1);
    standin.Control("drop");
    ASSERT_TRUE(PollUntil([&] { return Connections() == 2; }));

    rig.model.currentCommodity.SetBarPeriod(60);
    rig.model.RequestCommodityData(L"100001", CommodityDataKind::MinuteBars, 0, -1);

    EXPECT_TRUE(PollUntil([&] { return rig.model.currentCommodity.BarsAnsweredBy(CommodityDataKind::MinuteBars); }));
    EXPECT_FALSE(rig.model.currentCommodity.bars.empty());
}

TEST_F(QuoteConnectionLoopbackTest, OversizedFrameIsALossFollowedByAReconnection)
{
    Connect();
    Json::Value huge;
    huge["kind"] = "huge_length";
    LogCapture log;
    LetTheConnectionSettle();

    standin.Control("malformed", huge);

    ASSERT_TRUE(PollUntil([&] { return Connections() == 2; }));
    rig.model.Poll();
    EXPECT_TRUE(standin.WaitForLines("index3", 1, 2));
    EXPECT_TRUE(log.ContainsInOrder({"Quote connection lost: Connection has been closed by the other side (code 14)"}));
}

TEST_F(QuoteConnectionLoopbackTest, HeartbeatLeavesAfter360000MillisecondsNotBefore)
{
    const int64_t computerClockMs = rig.model.serverClock.SyncServerMilliseconds();
    Connect();
    ASSERT_TRUE(PollUntil([&] { return rig.model.serverClock.SyncServerMilliseconds() != computerClockMs; }));

    pando::Utility::PinMilliseconds(kStartTick + 359000);
    rig.model.Poll();
    Networking::CMVEProtocol::SendLine(rig.model.QuoteSocket(), "marker");
    rig.model.Poll();
    ASSERT_TRUE(standin.WaitForLines("marker", 1, 1));
    const Strings before = WithPrefix(standin.Lines(1), "servertime ");

    pando::Utility::PinMilliseconds(kStartTick + 360000);
    rig.model.Poll();
    const int64_t serverMilliseconds = rig.model.GetServerTimeMilliseconds();
    rig.model.Poll();
    ASSERT_TRUE(standin.WaitForLines("servertime ", 2, 1));

    EXPECT_EQ(before, Strings{"servertime 1717581600"});
    EXPECT_EQ(WithPrefix(standin.Lines(1), "servertime ").back(), "servertime " + std::to_string(serverMilliseconds));
    EXPECT_GT(serverMilliseconds, int64_t(1'000'000'000'000));
}

TEST_F(QuoteConnectionLoopbackTest, DisconnectSendsQuitBeforeClosing)
{
    Connect();

    rig.model.DisconnectQuoteServer();

    ASSERT_TRUE(standin.WaitForLines("quit", 1, 1));
    EXPECT_EQ(standin.Lines(1).back(), "quit");
    EXPECT_FALSE(rig.model.QuoteSocket().IsOpen());
    EXPECT_FALSE(rig.window.connected);
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_PUMP), 0u);
    rig.model.Poll();
    EXPECT_EQ(Connections(), 1) << "a polite close is not reconnected";
}

TEST_F(QuoteConnectionLoopbackTest, RefusedConnectionIsRetriedWithGrowingDelaysUntilTheServerIsThere)
{
    rig.window.botMode = true;
    const int closedPort = UnusedPort();
    PointConfigAt(closedPort);
    LogCapture log;

    rig.window.ReconnectFromConfig();
    std::vector<unsigned> delays{rig.window.Timer(ID_TIMER_QUOTE_RECONNECT)};
    for (int retry = 0; retry < 3; ++retry) {
        rig.window.OnReconnectTimer();
        delays.push_back(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT));
    }
    EXPECT_EQ(delays, (std::vector<unsigned>{1000, 2000, 4000, 8000}));
    EXPECT_FALSE(rig.window.connected);
    EXPECT_TRUE(log.ContainsInOrder({"Quote server 127.0.0.1:" + std::to_string(closedPort) +
                                         ": connection failed: The connection was refused (code 7)",
                                     "Quote server not reachable; next attempt in 1000 ms",
                                     "Quote server not reachable; next attempt in 8000 ms"}));

    PointConfigAt(standin.Port());
    rig.window.OnReconnectTimer();

    EXPECT_TRUE(rig.window.connected);
    EXPECT_FALSE(rig.window.ReconnectScheduled());
    EXPECT_EQ(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT), 0u);
    rig.model.Poll();
    EXPECT_TRUE(standin.WaitForLines("index3", 1, 1));
}

TEST_F(QuoteConnectionLoopbackTest, ServerThatClosesAtOnceIsRetriedWithGrowingDelays)
{
    Json::Value closing;
    closing["acceptThenClose"] = true;
    standin.Control("config", closing);

    std::vector<unsigned> delays;
    rig.window.ReconnectFromConfig();
    for (int connection = 1; connection <= 3; ++connection) {
        ASSERT_TRUE(rig.window.connected) << connection;
        ASSERT_TRUE(PollUntil([&] { return !rig.window.connected; })) << connection;
        delays.push_back(rig.window.Timer(ID_TIMER_QUOTE_RECONNECT));
        EXPECT_EQ(Connections(), connection) << "no reconnection before the timer";
        if (connection < 3)
            rig.window.OnReconnectTimer();
    }
    EXPECT_EQ(delays, (std::vector<unsigned>{1000, 2000, 4000}));
    EXPECT_EQ(rig.window.failureCount, 3);

    closing["acceptThenClose"] = false;
    standin.Control("config", closing);
    rig.window.OnReconnectTimer();
    rig.model.Poll();

    EXPECT_TRUE(standin.WaitForLines("index3", 1, 4));
    EXPECT_EQ(standin.ConnectionCount(), 4);
    EXPECT_TRUE(rig.window.connected);
}

// At start-up the "version windows" line is queued right after the first
// attempt; when that attempt failed, the retry's connection carries it after
// its opening lines, and a later reconnection does not send it again.
TEST_F(QuoteConnectionLoopbackTest, VersionLineOfAFailedStartLeavesOnTheRetryOnce)
{
    PointConfigAt(UnusedPort());
    rig.window.ReconnectFromConfig();
    ASSERT_FALSE(rig.window.connected);
    rig.window.QueueVersionLine();

    PointConfigAt(standin.Port());
    rig.window.OnReconnectTimer();
    ASSERT_TRUE(rig.window.connected);
    rig.model.Poll();

    ASSERT_TRUE(standin.WaitForLines("version windows ", 1, 1));
    const Strings first = standin.Lines(1);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(Strings(first.begin(), first.begin() + 3), (Strings{"servertime 1717581600", "category", "index3"}));
    EXPECT_EQ(first[3].rfind("version windows ", 0), 0u) << first[3];

    LetTheConnectionSettle();
    standin.Control("drop");
    ASSERT_TRUE(PollUntil([&] { return Connections() == 2; }));
    Networking::CMVEProtocol::SendLine(rig.model.QuoteSocket(), "marker");
    rig.model.Poll();
    ASSERT_TRUE(standin.WaitForLines("marker", 1, 2));
    EXPECT_TRUE(WithPrefix(standin.Lines(2), "version windows ").empty());
}

// A reconnection to a server that does not send the category list again:
// the category shown stays held while the on-connect frames, the server time
// and the summary come, and leaves on the first poll after the wait.
TEST_F(QuoteConnectionLoopbackTest, AReconnectionWithoutACategoryListSubscribesAfterTheWait)
{
    Connect();
    ASSERT_TRUE(PollUntil([&] { return rig.model.categories.size() == 5; }));
    rig.model.SelectCategory(1);
    rig.model.Poll();
    ASSERT_TRUE(standin.WaitForLines("collection 1", 1, 1));
    LetTheConnectionSettle();
    Json::Value silent;
    silent["unanswered"].append("category");
    standin.Control("config", silent);

    standin.Control("drop");
    ASSERT_TRUE(PollUntil([&] { return Connections() == 2; }));
    rig.model.commodities.clear();
    rig.journal.clear();
    // The master list comes on connection, the summary also answers index3,
    // which the server time's answer comes before.
    ASSERT_TRUE(PollUntil([&] {
        return !rig.model.commodities.empty() &&
               std::count_if(rig.journal.begin(), rig.journal.end(),
                             [](const std::string& entry) { return entry.rfind("main turnover", 0) == 0; }) >= 2;
    }));
    EXPECT_EQ(standin.Lines(2), (Strings{"servertime 1717581600", "category", "index3"}));

    pando::Utility::PinMilliseconds(kStartTick + Controller::kSettledConnectionMs +
                                    Core::MarketDataModel::kCategoryListWaitMs);
    rig.model.Poll();
    EXPECT_TRUE(standin.WaitForLines("collection 1", 1, 2));
}

// The server drops the connection while the login dialog hides the main
// window: the client is back at once, not when the login ends.
TEST_F(QuoteConnectionLoopbackTest, LossWhileTheWindowIsHiddenIsReconnectedAtOnce)
{
    rig.window.shown = false;
    Connect();
    LetTheConnectionSettle();

    standin.Control("drop");

    ASSERT_TRUE(PollUntil([&] { return Connections() == 2; }));
    rig.model.Poll();
    EXPECT_TRUE(standin.WaitForLines("index3", 1, 2));
    EXPECT_FALSE(rig.window.ReconnectScheduled());
}

TEST_F(QuoteConnectionLoopbackTest, HostNameIsLookedUpAndConnected)
{
    FILE* file = std::fopen(rig.window.configPath.c_str(), "wb");
    std::fprintf(file, "[Servers]\r\nqservers=localhost:%d\r\n", standin.Port());
    std::fclose(file);

    Connect();

    EXPECT_EQ(standin.Lines(1), (Strings{"servertime 1717581600", "category", "index3"}));
}

TEST_F(QuoteConnectionLoopbackTest, OnePollAppliesEverythingThatArrived)
{
    rig.window.quotesBoard = &rig.board;
    Connect();
    ASSERT_TRUE(PollUntil([&] { return !rig.model.commodities.empty(); }));
    Json::Value burst;
    burst["bytes"] = 48 * 1024;

    const Json::Value sent = standin.Control("burst", burst);
    rig.model.Poll();

    EXPECT_EQ(QuoteNotices(), sent["frames"].asInt());
}

// Data that arrived together are taken in receives of up to 64 KiB, not of
// 1 KiB each: a burst costs a few calls into the system, not one per KiB.
int g_receives = 0;
void CountingDecoder(pando::Socket::TCPSocket& socket, const char* bytes, size_t count)
{
    ++g_receives;
    Networking::CMVEProtocol::OnReceive(socket, bytes, count);
}

TEST_F(QuoteConnectionLoopbackTest, WhatArrivedTogetherIsTakenInLargeReceives)
{
    rig.window.quotesBoard = &rig.board;
    Connect();
    ASSERT_TRUE(PollUntil([&] { return !rig.model.commodities.empty(); }));
    rig.model.QuoteSocket().SetDecoder(&CountingDecoder);
    Json::Value burst;
    burst["bytes"] = 48 * 1024;

    const Json::Value sent = standin.Control("burst", burst);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of it arrived
    g_receives = 0;
    rig.model.Poll();

    EXPECT_EQ(QuoteNotices(), sent["frames"].asInt());
    EXPECT_LE(g_receives, 4) << sent["bytes"].asUInt() << " bytes";
    rig.model.QuoteSocket().SetDecoder(&Networking::CMVEProtocol::OnReceive);
}

// A window that runs a modal loop inside a notification polls from within
// the poll; that nested poll runs no handler inside the unfinished one, and
// the outer poll still applies every frame once.
TEST_F(QuoteConnectionLoopbackTest, PollFromInsideANotificationRunsNoHandler)
{
    rig.window.quotesBoard = &rig.board;
    Connect();
    ASSERT_TRUE(PollUntil([&] { return !rig.model.commodities.empty(); }));
    int handledInside = 0;
    rig.board.onQuotesNotice = [&] {
        const int before = QuoteNotices();
        rig.model.Poll();
        handledInside += QuoteNotices() - before;
    };
    Json::Value burst;
    burst["bytes"] = 48 * 1024;

    const Json::Value sent = standin.Control("burst", burst);
    rig.model.Poll();

    EXPECT_EQ(handledInside, 0);
    EXPECT_EQ(QuoteNotices(), sent["frames"].asInt());
}

TEST_F(QuoteConnectionLoopbackTest, BurstIsAppliedCompletelyInPollsOfBoundedSize)
{
    rig.window.quotesBoard = &rig.board;
    Connect();
    ASSERT_TRUE(PollUntil([&] { return !rig.model.commodities.empty(); }));
    Json::Value burst;
    burst["bytes"] = 2 * 1024 * 1024;
    burst["wait"] = false;

    const Json::Value sent = standin.Control("burst", burst);
    const int frames = sent["frames"].asInt();
    const size_t frameSize = sent["bytes"].asUInt() / static_cast<unsigned>(frames);
    const int mostFramesPerPoll =
        static_cast<int>((Core::QuoteConnection::kMaxBytesPerPoll + pando::Socket::TCPSocket::kReceiveSize) / frameSize) + 1;
    int largestPoll = 0;
    int appliedBefore = 0;
    ASSERT_TRUE(PollUntil([&] {
        const int applied = QuoteNotices();
        largestPoll = std::max(largestPoll, applied - appliedBefore);
        appliedBefore = applied;
        return applied >= frames;
    }));

    EXPECT_EQ(QuoteNotices(), frames);
    EXPECT_LE(largestPoll, mostFramesPerPoll);
}

} // namespace
