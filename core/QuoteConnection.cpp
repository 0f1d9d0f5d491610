/*
 * Takes one socket through connecting, repeated polls and closing, and turns socket exceptions
 * into Failure values and log lines. After a successful Open, connected_ gates ReceiveAvailable,
 * SendPending and KeepAlive, which do nothing while it is false. Lost and Close clear it.
 */
#include "QuoteConnection.h"

#include "CMVEProtocol.h"
#include "QuoteSocketWakeup.h"
#include "core/Logger.h"
#include "foundation/BaseSocket.h"
#include "foundation/Clock.h"
#include "foundation/IPAddress.h"
#include "foundation/SocketError.h"
#include "foundation/TextConversion.h"

namespace Core {

using pando::Socket::BaseSocket;
using pando::Socket::IPAddress;

namespace {

QuoteConnection::Failure MakeFailure(int code, const char* text)
{
    return {code, pando::Utility::AnsiToWide(text)};
}

std::string Describe(int code, const char* text)
{
    return std::string(text) + " (code " + std::to_string(code) + ")";
}

} // namespace

QuoteConnection::QuoteConnection(Socket& socket, const ServerClock& serverClock)
    : socket_(socket), serverClock_(serverClock)
{
}

void QuoteConnection::SetWakeTarget(uintptr_t window, unsigned message)
{
    wakeWindow_ = window;
    wakeMessage_ = message;
}

std::optional<QuoteConnection::Failure> QuoteConnection::Open(
    const std::string& host, int port, std::unique_ptr<pando::Network::ConnectionHandlerBase> handler)
{
    connected_ = false;
    const std::string server = host + ":" + std::to_string(port);
    int code = 0;
    const char* text = "invalid port";
    try {
        if (port <= 0 || port > 65535)
            throw BaseSocket::Exception(pando::Socket::kSocketErrorUndefined);
        // The lookup comes before the old socket is closed, and a failed one throws into the
        // IPAddress handler below.
        const IPAddress address = hostLookup_.AddressOf(host);
        socket_.Close();
        socket_.Create();
        socket_.ResetBuffers();
        // Ownership leaves the unique_ptr only here; after an earlier throw it still deletes the
        // handler.
        socket_.PushHandler(handler.release());
        socket_.Connect(address, static_cast<uint16_t>(port), kConnectTimeoutMs);
        // Connecting blocks up to its timeout; from here on a receive with no data must report
        // would-block, which ends the loop in ReceiveAvailable.
        socket_.SetBlocking(false);
        connected_ = true;
    } catch (const BaseSocket::Exception& error) {
        code = error.code;
        // For a port out of range, such as 70000, the text stays "invalid port" and only the code
        // comes from the exception.
        if (port > 0 && port <= 65535)
            text = error.what();
    } catch (const IPAddress::Exception& error) {
        code = error.code;
        text = error.what();
    }
    if (!connected_) {
        // Nothing of a failed attempt stays open; the next attempt starts afresh.
        socket_.Close();
        g_logger.Write("Quote server " + server + ": connection failed: " + Describe(code, text));
        return MakeFailure(code, text);
    }
    heartbeatTick_ = pando::Utility::GetMilliseconds();
    heartbeatAdjustment_ = 0;
    // Asked anew for each connection, since the request belongs to the socket handle that Create
    // made.
    RequestWakeups();
    g_logger.Write("Quote server " + server + ": connected");
    return std::nullopt;
}

void QuoteConnection::RequestWakeups()
{
    if (wakeWindow_ == 0)
        return;
    if (!RequestQuoteSocketWakeups(socket_.GetHandle(), wakeWindow_, wakeMessage_))
        g_logger.Write("Quote connection: no wake-up on arriving data, polled by the timer only");
}

std::optional<QuoteConnection::Failure> QuoteConnection::ReceiveAvailable()
{
    size_t received = 0;
    // A handler may close or reopen the connection while it runs.
    while (connected_ && socket_.IsOpen() && received < receiveLimit_) {
        try {
            // Passes only what is left of the poll's allowance: with 262144 bytes allowed and
            // 65536 read, the next receive may take 196608.
            received += socket_.ReceiveUpTo(receiveLimit_ - received);
        } catch (const BaseSocket::Exception& error) {
            // Would-block means that the waiting data are used up, the normal end of a poll.
            if (error.code == pando::Socket::kSocketErrorWouldBlock)
                break;
            socket_.SetErrorFlag(true);
            return Lost(error.code, error.what());
        }
    }
    return std::nullopt;
}

std::optional<QuoteConnection::Failure> QuoteConnection::SendPending()
{
    if (!connected_ || !socket_.IsOpen())
        return std::nullopt;
    try {
        socket_.Flush();
    } catch (const BaseSocket::Exception& error) {
        // A socket that cannot take more now is not a loss; the connection stays up and a later
        // poll flushes again.
        if (error.code != pando::Socket::kSocketErrorWouldBlock)
            return Lost(error.code, error.what());
    }
    return std::nullopt;
}

void QuoteConnection::KeepAlive()
{
    if (!connected_)
        return;
    const int64_t now = pando::Utility::GetMilliseconds();
    // A connection opened at tick 10000 sends its first heartbeat at the first call from tick
    // 370000 on.
    if (now - heartbeatTick_ + heartbeatAdjustment_ < kHeartbeatIntervalMs)
        return;
    Networking::CMVEProtocol::SendServerTime(socket_, serverClock_.NowMilliseconds());
    heartbeatAdjustment_ = 0;
    heartbeatTick_ = now;
}

void QuoteConnection::Close()
{
    // Cleared first, so that a receive loop whose handler called Close stops afterwards.
    connected_ = false;
    if (socket_.IsOpen()) {
        try {
            Networking::CMVEProtocol::SendQuit(socket_);
            // The quit line is only queued until this flush, so it has to come before the
            // shutdown.
            socket_.Flush();
            socket_.Shutdown();
        } catch (const BaseSocket::Exception&) {
        }
    }
    socket_.Close();
}

// Leaves the socket and its buffers alone: after a loss the controller still looks in the output
// buffer for an unsent version line.
std::optional<QuoteConnection::Failure> QuoteConnection::Lost(int code, const char* text)
{
    connected_ = false;
    g_logger.Write("Quote connection lost: " + Describe(code, text));
    return MakeFailure(code, text);
}

} // namespace Core
