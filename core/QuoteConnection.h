#pragma once
// The quote connection's socket work, without the model's observer: opening
// the connection, one poll's receiving, sending and heartbeat, and the polite
// close. Core::ClientCore drives it and tells its observer what happened.
//
// A poll reads until the socket would block, at most kMaxBytesPerPoll bytes,
// so a burst of quotes is applied at once and the user interface stays
// responsive; each receive takes up to 64 KiB (the socket's largest), so a
// burst costs few calls into the system. The socket can wake the user-interface thread when data or the
// close arrive (SetWakeTarget; Windows only), so prices are applied when they
// arrive and not at the next pump tick.
//
// User-interface thread only. The millisecond clock (pando::Utility::
// GetMilliseconds, pinned by tests) is the heartbeat's time base.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "HostLookup.h"
#include "ServerClock.h"
#include "foundation/ConnectionHandler.h"
#include "foundation/TCPSocket.h"

namespace Core {

class QuoteConnection {
public:
    using Socket = pando::Socket::TCPSocket;

    static constexpr int64_t kHeartbeatIntervalMs = 360000;
    static constexpr size_t kMaxBytesPerPoll = 256 * 1024;
    // A server that does not answer must not freeze the window for long;
    // neither must a host name lookup, which waits as long at most.
    static constexpr int kConnectTimeoutMs = 3000;

    // Why the connection failed or was lost: the socket layer's code and
    // its text.
    struct Failure {
        int code = 0;
        std::wstring text;
    };

    QuoteConnection(Socket& socket, const ServerClock& serverClock);

    // Posts `message` to the window (an HWND) when data or the close arrive
    // on a connection opened after the call; a window of 0 stops it.
    void SetWakeTarget(uintptr_t window, unsigned message);
    // Bytes one poll may read; kMaxBytesPerPoll unless changed (benchmarks).
    void SetReceiveLimit(size_t bytes) { receiveLimit_ = bytes; }
    // How host names are looked up (tests give a resolver of their own).
    void UseHostLookup(HostLookup lookup) { hostLookup_ = std::move(lookup); }

    // Finds the host's address (a name is looked up for at most
    // kConnectTimeoutMs), closes any open socket, then connects (blocking, at
    // most kConnectTimeoutMs) with the handler on the socket's stack and
    // switches to non-blocking mode. Nothing on success.
    std::optional<Failure> Open(const std::string& host, int port,
                                std::unique_ptr<pando::Network::ConnectionHandlerBase> handler);
    bool IsConnected() const { return connected_; }

    // One poll's steps, in this order. Each returns the failure that lost
    // the connection, after marking it not connected.
    std::optional<Failure> ReceiveAvailable();
    std::optional<Failure> SendPending();
    // Queues "servertime " with the server clock in milliseconds when
    // kHeartbeatIntervalMs have passed since the connection or the last one.
    void KeepAlive();

    // Not connected any more; queues "quit", sends it, shuts the socket
    // down and closes it. Socket errors are swallowed.
    void Close();

private:
    std::optional<Failure> Lost(int code, const char* text);
    void RequestWakeups();

    Socket& socket_;
    const ServerClock& serverClock_;
    HostLookup hostLookup_{kConnectTimeoutMs};
    bool connected_ = false;
    int64_t heartbeatTick_ = 0;
    int64_t heartbeatAdjustment_ = 0;
    size_t receiveLimit_ = kMaxBytesPerPoll;
    uintptr_t wakeWindow_ = 0;
    unsigned wakeMessage_ = 0;
};

} // namespace Core
