// The command lines and frames the client queues for the market-data server,
// and their log entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/AppProfile.h"
#include "core/CMVEProtocol.h"
#include "tests/ProcessTempPath.h"
#include "tests/core/LogCapture.h"
#include "tests/core/MVEBodyBuilder.h"

namespace {

using MarketDataTesting::LogCapture;
using Networking::CMVEProtocol;
using Socket = pando::Socket::TCPSocket;

struct LineCase {
    const char* name;
    // Queues one command on the socket it is given; a std::function lets each case supply its own
    // arguments.
    std::function<void(Socket&)> send;
    // The expected line without its line end, because the buffer holds it with one and the log
    // entry is matched without it.
    std::string line;
};

// Lets GoogleTest print the case by name, since it has no readable form for the std::function
// inside.
std::ostream& operator<<(std::ostream& out, const LineCase& c)
{
    return out << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, QueuesTheLineAndLogsIt)
{
    const LineCase& c = GetParam();
    Socket socket;
    // Has to exist before the command is sent, so that the entry written during the call is
    // captured.
    LogCapture log;

    c.send(socket);

    EXPECT_EQ(socket.OutputBuffer(), c.line + "\n");
    EXPECT_TRUE(log.ContainsInOrder({CMVEProtocol::SocketIdentity(socket) + "> sending cmd = " + c.line}));
}

// For orders, side 1 selects the buy command and side 2 the sell command. The last two arguments
// end the line after two fixed zeros, so (20, 10) for B2 gives "0 0 20 10". Negative numbers keep
// their sign, the time needs more than 32 bits, and a UTF-8 code passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"quit", [](Socket& s) { CMVEProtocol::SendQuit(s); }, "quit"},
        LineCase{"category", [](Socket& s) { CMVEProtocol::RequestCategories(s); }, "category"},
        LineCase{"index3", [](Socket& s) { CMVEProtocol::RequestIndex(s); }, "index3"},
        LineCase{"index2", [](Socket& s) { CMVEProtocol::RequestIndex2(s); }, "index2"},
        LineCase{"servertime", [](Socket& s) { CMVEProtocol::SendServerTime(s, 1700000000123LL); },
                 "servertime 1700000000123"},
        LineCase{"servertime_negative", [](Socket& s) { CMVEProtocol::SendServerTime(s, -5); }, "servertime -5"},
        LineCase{"collection", [](Socket& s) { CMVEProtocol::SubscribeCategory(s, 5); }, "collection 5"},
        LineCase{"collection_ex", [](Socket& s) { CMVEProtocol::SubscribeCategoryDepth(s, 0); }, "collection_ex 0"},
        LineCase{"commodity", [](Socket& s) { CMVEProtocol::RequestCommodity(s, "A1", 11, -160, 160); },
                 "commodity A1 11 -160 160"},
        LineCase{"commodity_utf8", [](Socket& s) { CMVEProtocol::RequestCommodity(s, "藏品01", 4, 0, -1); },
                 "commodity 藏品01 4 0 -1"},
        LineCase{"buy_orders", [](Socket& s) { CMVEProtocol::RequestAvailableOrders(s, "A1", 1, 0, 20); },
                 "commodity_available_buy_orders A1 0 0 0 20"},
        LineCase{"sell_orders", [](Socket& s) { CMVEProtocol::RequestAvailableOrders(s, "B2", 2, 20, 10); },
                 "commodity_available_sell_orders B2 0 0 20 10"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Each call appends to the output buffer and ends its own line, so commands queued between two
// polls stay separate and in call order.
TEST(CommandLines, AccumulateUntilThePollSendsThem)
{
    Socket socket;
    CMVEProtocol::RequestCategories(socket);
    CMVEProtocol::RequestIndex(socket);
    CMVEProtocol::SubscribeCategory(socket, 3);
    EXPECT_EQ(socket.OutputBuffer(), "category\nindex3\ncollection 3\n");
}

// A code is a single argument: a blank or a line end in it would change the
// request or smuggle in another one.
TEST(CommandLines, CodeThatWouldBreakTheLineIsNotSent)
{
    Socket socket;
    // Both kinds of request must refuse the code. The buffer is checked once after the loop,
    // because a single line from any of the calls would leave it non-empty.
    for (const char* code : {"A1 2", "A1\ncategory", "", "A\t1"}) {
        CMVEProtocol::RequestCommodity(socket, code, 4, 0, -1);
        CMVEProtocol::RequestAvailableOrders(socket, code, 1, 0, 1);
    }
    EXPECT_EQ(socket.OutputBuffer(), "");
}

TEST(VersionLine, CarriesTheSystemVersionAndTheProductVersion)
{
    EXPECT_EQ(CMVEProtocol::VersionLine({6, 1, 7601}, "2.0.5.12"), "version windows 6.1.7601 2.0.5.12");
    EXPECT_EQ(CMVEProtocol::VersionLine({10, 0, 19045}, ""), "version windows 10.0.19045 1.0.5");
}

TEST(VersionLine, SendVersionTakesTheProfilesProductVersion)
{
    const std::filesystem::path folder = ProcessTempPath("ostrane-version-line");
    std::filesystem::create_directories(folder);
    Utils::CAppProfile profile((folder / "").string());
    // SendVersion receives only the socket, so it has to find the profile by itself; the version
    // must be set before the call.
    profile.productVersionAnsi = "3.1.4";
    Socket socket;

    CMVEProtocol::SendVersion(socket);

    // The system version differs between machines, so the expected line is built from the same
    // query. The fixed prefix is then checked separately, without relying on VersionLine.
    const Core::OsVersion os = Core::QueryOsVersion();
    EXPECT_EQ(socket.OutputBuffer(), CMVEProtocol::VersionLine(os, "3.1.4") + "\n");
    EXPECT_EQ(socket.OutputBuffer().rfind("version windows ", 0), 0u);
    std::filesystem::remove_all(folder);
}

TEST(SendPacket, WritesOneBigEndianFrameWithTheNextSequence)
{
    Socket socket;
    LogCapture log;
    // The counter is static and shared by all sockets. It is raised before the frame is written,
    // so 41 gives a frame numbered 42 and leaves 42 behind; setting it here makes the test
    // independent of earlier sends.
    CMVEProtocol::s_sequence = 41;

    CMVEProtocol::SendPacket(socket, 7, "xyz");

    EXPECT_EQ(socket.OutputBuffer(), MarketDataTesting::BuildFrame(7, "xyz", {.sequence = 42}));
    EXPECT_EQ(CMVEProtocol::s_sequence, 42u);
    EXPECT_TRUE(log.ContainsInOrder(
        {CMVEProtocol::SocketIdentity(socket) + "> sending cmd = 7,bodyLen = 3(00000017 bytes)"}));
}

// The log tests build their expected text with this same function, so they would not notice a
// change in its form. The length and the set of digits are fixed here.
TEST(SocketIdentity, IsEightUpperCaseHexDigits)
{
    Socket socket;
    const std::string identity = CMVEProtocol::SocketIdentity(socket);
    ASSERT_EQ(identity.size(), 8u);
    EXPECT_EQ(identity.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

} // namespace
