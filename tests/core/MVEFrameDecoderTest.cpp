// The frame cut of the market-data protocol: frames come out whole, in
// arrival order, whatever the chunking of the received bytes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CMVEProtocol.h"
#include "foundation/BaseSocket.h"
#include "tests/core/MVEBodyBuilder.h"

namespace {

using MarketDataTesting::BuildFrame;
using MarketDataTesting::BuildHeader;
using MarketDataTesting::MVEFrameOptions;
using Networking::CMVEProtocol;
using Networking::MVEPacket;

class RecordingHandler : public Networking::MVEConnectionHandler {
public:
    explicit RecordingHandler(std::function<void(const MVEPacket&)> onPacket) : onPacket_(std::move(onPacket)) {}
    void OnPacket(const MVEPacket& packet) override { onPacket_(packet); }

private:
    std::function<void(const MVEPacket&)> onPacket_;
};

class FrameDecoderTest : public ::testing::Test {
protected:
    FrameDecoderTest()
    {
        socket.PushHandler(new RecordingHandler([this](const MVEPacket& packet) {
            packets.push_back(packet);
            events.push_back("packet " + std::to_string(packet.command));
            if (onPacket)
                onPacket(packet);
        }));
    }

    ~FrameDecoderTest() override { CMVEProtocol::s_pendingReplies.clear(); }

    void Feed(const std::string& bytes) { CMVEProtocol::OnReceive(socket, bytes.data(), bytes.size()); }

    std::vector<uint32_t> Commands() const
    {
        std::vector<uint32_t> commands;
        for (const MVEPacket& packet : packets)
            commands.push_back(packet.command);
        return commands;
    }

    std::vector<MVEPacket> packets;
    std::vector<std::string> events;
    std::function<void(const MVEPacket&)> onPacket;
    pando::Socket::TCPSocket socket;
};

TEST_F(FrameDecoderTest, WaitsForHeaderThenBodyThenTrailer)
{
    const std::string frame = BuildFrame(5, "abc", {.sequence = 0x01020304});
    ASSERT_EQ(frame.size(), 23u);

    Feed(frame.substr(0, 15));
    EXPECT_TRUE(packets.empty());
    Feed(frame.substr(15, 1)); // header complete, body missing
    EXPECT_TRUE(packets.empty());
    Feed(frame.substr(16, 6)); // body and three trailer bytes
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(socket.InputBuffer(), frame.substr(0, 22)) << "nothing is removed before the frame is complete";

    Feed(frame.substr(22));
    ASSERT_EQ(packets.size(), 1u);
    const MVEPacket& packet = packets[0];
    EXPECT_EQ(std::string(packet.magic, 2), "MV");
    EXPECT_EQ(packet.version, 2);
    EXPECT_EQ(packet.sequence, 0x01020304u);
    EXPECT_EQ(packet.command, 5u);
    EXPECT_EQ(packet.bodyLength, 3u);
    EXPECT_EQ(packet.body, "abc");
    EXPECT_EQ(packet.trailer, 0u);
    EXPECT_TRUE(socket.InputBuffer().empty());
}

TEST_F(FrameDecoderTest, TwoAndAHalfFramesDeliverTwoAndKeepTheRest)
{
    const std::string first = BuildFrame(1, "one");
    const std::string second = BuildFrame(2, "");
    const std::string third = BuildFrame(3, "three");
    const size_t half = third.size() / 2;

    Feed(first + second + third.substr(0, half));
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(socket.InputBuffer(), third.substr(0, half));

    Feed(third.substr(half));
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(packets[2].body, "three");
    EXPECT_TRUE(socket.InputBuffer().empty());
}

class FrameChunkingTest : public FrameDecoderTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(FrameChunkingTest, AnyChunkingGivesTheSameFrames)
{
    std::string stream;
    for (uint32_t command = 1; command <= 6; ++command)
        stream += BuildFrame(command, std::string(command * 300, char('a' + command)), {.sequence = command});

    const size_t chunk = GetParam() == 0 ? stream.size() : GetParam();
    for (size_t at = 0; at < stream.size(); at += chunk)
        Feed(stream.substr(at, chunk));

    ASSERT_EQ(Commands(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    for (const MVEPacket& packet : packets) {
        EXPECT_EQ(packet.sequence, packet.command);
        EXPECT_EQ(packet.body, std::string(packet.command * 300, char('a' + packet.command)));
    }
    EXPECT_TRUE(socket.InputBuffer().empty());
}

// 0 stands for the whole stream at once.
INSTANTIATE_TEST_SUITE_P(Chunks, FrameChunkingTest, ::testing::Values(1, 7, 15, 16, 17, 1024, 0));

TEST_F(FrameDecoderTest, MagicVersionAndTrailerAreNotChecked)
{
    Feed(BuildFrame(9, "x", {.sequence = 7, .version = 99, .magic = "ZZ", .trailer = 0xDEADBEEF}));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(std::string(packets[0].magic, 2), "ZZ");
    EXPECT_EQ(packets[0].version, 99);
    EXPECT_EQ(packets[0].trailer, 0xDEADBEEFu);
}

TEST_F(FrameDecoderTest, EveryFrameIsRemovedEvenWithoutHandler)
{
    socket.ClearHandlers();
    Feed(BuildFrame(17, "ignored") + BuildFrame(99, ""));
    EXPECT_TRUE(packets.empty());
    EXPECT_TRUE(socket.InputBuffer().empty());
}

struct OversizedCase {
    uint32_t bodyLength;
    bool broken;
};

class FrameLimitTest : public FrameDecoderTest, public ::testing::WithParamInterface<OversizedCase> {};

// A 32-bit N + 4 would wrap for the largest lengths and cut a "frame" out of
// the next bytes; the limit turns every such header into a broken stream.
TEST_P(FrameLimitTest, BodyAboveTheLimitBreaksTheConnection)
{
    const OversizedCase& c = GetParam();
    const std::string bytes = BuildHeader(2, c.bodyLength) + std::string(64, 'x');
    if (!c.broken) {
        Feed(bytes);
        EXPECT_TRUE(packets.empty());
        EXPECT_EQ(socket.InputBuffer().size(), bytes.size()) << "a frame at the limit waits for its body";
        return;
    }
    try {
        Feed(bytes);
        FAIL() << "no exception";
    } catch (const pando::Socket::BaseSocket::Exception& error) {
        EXPECT_EQ(error.code, 14);
    }
    EXPECT_TRUE(packets.empty());
    EXPECT_TRUE(socket.InputBuffer().empty()) << "the broken stream is not kept";
}

INSTANTIATE_TEST_SUITE_P(Lengths, FrameLimitTest,
                         ::testing::Values(OversizedCase{CMVEProtocol::kMaxBodyLength, false},
                                           OversizedCase{CMVEProtocol::kMaxBodyLength + 1, true},
                                           OversizedCase{0xFFFFFFFCu, true}, OversizedCase{0xFFFFFFFFu, true}));

TEST_F(FrameDecoderTest, PendingReplyRunsOnceAfterItsFrame)
{
    int calls = 0;
    CMVEProtocol::s_pendingReplies[42] = [&] {
        ++calls;
        events.push_back("reply 42");
    };

    Feed(BuildFrame(1, "", {.sequence = 41}) + BuildFrame(2, "", {.sequence = 42}) +
         BuildFrame(3, "", {.sequence = 42}));

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"packet 1", "packet 2", "reply 42", "packet 3"}));
    EXPECT_TRUE(CMVEProtocol::s_pendingReplies.empty());
}

// A handler may run a modal loop that polls the same socket again: the nested
// receive must not deliver a frame twice or out of order.
TEST_F(FrameDecoderTest, NestedReceiveInsideAHandlerKeepsArrivalOrder)
{
    const std::string later = BuildFrame(3, "c");
    onPacket = [&](const MVEPacket& packet) {
        if (packet.command == 1)
            Feed(later);
    };

    Feed(BuildFrame(1, "a") + BuildFrame(2, "b"));

    EXPECT_EQ(Commands(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(socket.InputBuffer().empty());
}

} // namespace
