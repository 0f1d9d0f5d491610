// A client socket against a listener of the test's own on 127.0.0.1.
#include "foundation/TCPSocket.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/Clock.h"
#include "foundation/SocketError.h"

using namespace pando::Socket;

namespace {

// Bounded waits for what the loopback delivers asynchronously.
constexpr int kAttempts = 500;
// With 500 attempts this allows about five seconds before a wait gives up.
constexpr auto kPause = std::chrono::milliseconds(10);

IPAddress Loopback()
{
    IPAddress address;
    IPAddress::ParseDotted("127.0.0.1", address);
    return address;
}

// The decoder is a plain function without a context of its own, so the bytes are collected in a
// global. SetUp clears it, or one test would see the bytes of another.
std::string g_decoded;

void RecordingDecoder(TCPSocket&, const char* bytes, size_t count)
{
    g_decoded.append(bytes, count);
}

// The code of the first receive error other than "would block", or -1.
int ReceiveUntilError(TCPSocket& socket)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            socket.Receive();
        } catch (const BaseSocket::Exception& error) {
            if (error.code != kSocketErrorWouldBlock)
                return error.code;
            // The pause follows a "would block" alone; after a receive that returned, the next
            // attempt starts at once.
            std::this_thread::sleep_for(kPause);
        }
    }
    return -1;
}

// Receives until `expected` bytes arrived through the decoder, or gives up.
void ReceiveAtLeast(TCPSocket& socket, size_t expected)
{
    for (int attempt = 0; attempt < kAttempts && g_decoded.size() < expected; ++attempt) {
        try {
            socket.Receive();
        } catch (const BaseSocket::Exception& error) {
            // Another error ends the wait early. The caller then compares what has arrived and
            // fails there.
            if (error.code != kSocketErrorWouldBlock)
                return;
            std::this_thread::sleep_for(kPause);
        }
    }
}

// Returns what arrived before the attempts ran out or an error occurred, so the result can be
// shorter than expected. The data may come in pieces, hence the loop.
std::string PeerReceive(BaseSocket& peer, size_t expected)
{
    std::string received;
    char buffer[256];
    for (int attempt = 0; attempt < kAttempts && received.size() < expected; ++attempt) {
        try {
            // The receive is an argument of append and so fills the buffer before append reads
            // from it.
            received.append(buffer, peer.Receive(buffer, sizeof buffer));
        } catch (const BaseSocket::Exception& error) {
            if (error.code != kSocketErrorWouldBlock)
                break;
            std::this_thread::sleep_for(kPause);
        }
    }
    return received;
}

class LoopbackConnection : public ::testing::Test {
protected:
    // One thread plays both ends. This works because the system completes the connection for a
    // listening socket before Accept is called, so the blocking Connect returns.
    void SetUp() override
    {
        g_decoded.clear();
        listener.Create();
        // Port 0 lets the system choose a free port; LocalName reads the chosen one back for the
        // client.
        listener.Bind(Loopback(), 0);
        listener.Listen(1);
        IPAddress bound;
        listener.LocalName(bound, port);

        client.Create();
        client.ResetBuffers();
        client.SetDecoder(RecordingDecoder);
        client.Connect(Loopback(), port);
        // Switched after Connect, so that the connection is complete at this point and not still
        // in progress.
        client.SetBlocking(false);
        peer.Attach(listener.Accept());
        peer.SetBlocking(false);
    }

    BaseSocket listener;
    BaseSocket peer;
    TCPSocket client;
    uint16_t port = 0;
};

} // namespace

TEST_F(LoopbackConnection, ReceiveWithNothingToReadWouldBlock)
{
    try {
        client.Receive();
        FAIL() << "a receive without data returned";
    } catch (const BaseSocket::Exception& error) {
        // Written as a number on purpose: it fixes the value of the code and not just the name
        // used elsewhere.
        EXPECT_EQ(error.code, 15);
        EXPECT_STREQ(error.what(), "Nonblocking socket operation would have blocked");
    }
}

TEST_F(LoopbackConnection, ReceivedBytesGoToTheDecoder)
{
    const std::string frame = "MV\x00\x02 hello";
    ASSERT_EQ(peer.Send(frame.data(), frame.size()), frame.size());
    ReceiveAtLeast(client, frame.size());
    EXPECT_EQ(g_decoded, frame);
    // Bytes given to the decoder must not also remain in the buffer, or they would be seen twice.
    EXPECT_TRUE(client.InputBuffer().empty());
}

TEST_F(LoopbackConnection, WithoutDecoderBytesStayInTheInputBuffer)
{
    // SetUp has installed a decoder, which has to be removed first.
    client.SetDecoder(nullptr);
    ASSERT_EQ(peer.Send("abc", 3), 3u);
    for (int attempt = 0; attempt < kAttempts && client.InputBuffer().size() < 3; ++attempt) {
        try {
            client.Receive();
        } catch (const BaseSocket::Exception&) {
            std::this_thread::sleep_for(kPause);
        }
    }
    EXPECT_EQ(client.InputBuffer(), "abc");
}

// The stale "would block" of the receive before must not hide the close.
TEST_F(LoopbackConnection, OrderlyCloseByThePeerIsConnectionLoss)
{
    // Nothing has been sent yet, so this receive leaves a "would block" behind as the most recent
    // error.
    EXPECT_THROW(client.Receive(), BaseSocket::Exception);
    peer.Shutdown();
    peer.Close();
    // The close takes a moment to arrive, and the helper skips the "would block" errors until
    // then.
    EXPECT_EQ(ReceiveUntilError(client), kSocketErrorConnectionClosed);
}

TEST_F(LoopbackConnection, PeerResetIsConnectionLossOnReceive)
{
    // Abort drops the connection hard, unlike the Shutdown and Close above. The client must report
    // the same code for both.
    peer.Abort();
    EXPECT_EQ(ReceiveUntilError(client), kSocketErrorConnectionClosed);
}

TEST_F(LoopbackConnection, PeerResetIsConnectionLossOnSend)
{
    peer.Abort();
    // No library code is negative, so -1 serves both as the loop condition and as the sign that no
    // error came.
    int code = -1;
    for (int attempt = 0; attempt < kAttempts && code < 0; ++attempt) {
        try {
            // A send can still succeed while the reset is on its way, since it just hands the
            // bytes to the system. Sending is therefore repeated until one fails.
            client.Send("servertime 0\n", 13);
            std::this_thread::sleep_for(kPause);
        } catch (const BaseSocket::Exception& error) {
            code = error.code;
        }
    }
    EXPECT_EQ(code, kSocketErrorConnectionClosed);
    EXPECT_STREQ(BaseSocket::Exception(code).what(), "Connection has been closed by the other side");
}

TEST_F(LoopbackConnection, FlushSendsTheOutputAndStampsTheSendTime)
{
    // The tick is 7200500 ms and the current time is 0, so a stamp of 7200 shows that the send
    // time is taken from the tick, in whole seconds.
    pando::Utility::ScopedClockPin pin(7200500, 0);
    client.OutputBuffer() = "category\nindex3\n";
    client.Flush();
    EXPECT_TRUE(client.OutputBuffer().empty());
    EXPECT_EQ(client.LastSendTime(), 7200);
    EXPECT_FALSE(client.SendFlag());
    // 9 bytes for "category" and 7 for "index3", line feeds included, make the 16 waited for.
    EXPECT_EQ(PeerReceive(peer, 16), "category\nindex3\n");
}

TEST_F(LoopbackConnection, FlushOfAnEmptyBufferSendsNothing)
{
    pando::Utility::ScopedClockPin pin(7200500, 0);
    client.Flush();
    // Still the value from the ResetBuffers in SetUp. With the pinned tick a stamp would have made
    // it 7200.
    EXPECT_EQ(client.LastSendTime(), 0);
}

TEST_F(LoopbackConnection, NamesOfBothEnds)
{
    IPAddress address;
    uint16_t peerPort = 0;
    client.PeerName(address, peerPort);
    EXPECT_EQ(address.ToString(), "127.0.0.1");
    // The accepted connection keeps the listener's port, so the client sees the port it connected
    // to.
    EXPECT_EQ(peerPort, port);
}

TEST(LoopbackConnect, ClosedPortRefuses)
{
    uint16_t port = 0;
    {
        // Bound but never listening, and closed at the end of the scope. This yields a port number
        // that was free a moment ago.
        BaseSocket probe;
        probe.Create();
        probe.Bind(Loopback(), 0);
        IPAddress bound;
        probe.LocalName(bound, port);
    }
    TCPSocket client;
    client.Create();
    try {
        client.Connect(Loopback(), port);
        FAIL() << "connected to a port nobody listens on";
    } catch (const BaseSocket::Exception& error) {
        EXPECT_EQ(error.code, kSocketErrorRefused);
        EXPECT_STREQ(error.what(), "The connection was refused");
    }
}

TEST(LoopbackConnect, ConnectWithTimeLimitReachesAListener)
{
    BaseSocket listener;
    listener.Create();
    listener.Bind(Loopback(), 0);
    listener.Listen(1);
    IPAddress bound;
    uint16_t port = 0;
    listener.LocalName(bound, port);

    BaseSocket client;
    client.Create();
    // The overload with a time limit must leave a connection that is ready for use, which the
    // single byte sent below confirms.
    client.Connect(Loopback(), port, 10000);
    BaseSocket peer;
    peer.Attach(listener.Accept());
    ASSERT_EQ(client.Send("x", 1), 1u);
    char byte = 0;
    // The sockets are not switched to nonblocking here, so one receive waits for the byte and no
    // retry loop is needed.
    EXPECT_EQ(peer.Receive(&byte, 1), 1u);
    EXPECT_EQ(byte, 'x');
}

TEST(LoopbackConnect, OperationsOnAClosedSocketThrowInvalidSocket)
{
    TCPSocket socket;
    char buffer[4];
    try {
        // The qualified name selects the base class's receive into a buffer, not the socket's own
        // Receive without arguments.
        socket.BaseSocket::Receive(buffer, sizeof buffer);
        FAIL();
    } catch (const BaseSocket::Exception& error) {
        // The error must not look like a lost connection, nor like "would block", on which the
        // loops above would keep retrying.
        EXPECT_NE(error.code, kSocketErrorConnectionClosed);
        EXPECT_NE(error.code, kSocketErrorWouldBlock);
    }
    // Closing a socket that was never created must pass without an exception.
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
}
