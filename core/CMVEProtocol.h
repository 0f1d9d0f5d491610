#pragma once
// The market-data protocol on the quote socket: the frame decoder that cuts
// the server's binary frames out of the received bytes and hands each to the
// socket's top handler, and the text command lines the client sends (each
// ended by "\n", queued in the output buffer for the next poll and logged).
//
// A frame whose header announces a body above kMaxBodyLength means the
// stream is broken: OnReceive empties the input buffer and throws
// pando::Socket::BaseSocket::Exception with code 14 (connection closed), which
// the poll handles like any lost connection.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "MVEBodyReader.h"
#include "MVEPacket.h"
#include "OsVersion.h"
#include "foundation/ConnectionHandler.h"
#include "foundation/TCPSocket.h"

namespace Networking {

class CMVEProtocol;

// The interface of the handlers that receive the decoded frames.
using MVEConnectionHandler = pando::Network::ConnectionHandler<CMVEProtocol, MVEPacket, pando::Socket::TCPSocket, 0>;

class CMVEProtocol {
public:
    using Socket = pando::Socket::TCPSocket;
    using BodyReader = MVEBodyReader;

    // Real frames are kilobytes; anything this large is a broken stream.
    static constexpr uint32_t kMaxBodyLength = 16u * 1024 * 1024;

    // Sequence of the frames the client writes; seeded with the millisecond
    // tick by the first Attach, never reset.
    static uint32_t s_sequence;
    // One-shot callbacks run after the frame of their sequence was handled.
    static std::map<uint32_t, std::function<void()>> s_pendingReplies;

    // Makes OnReceive the socket's decoder and seeds s_sequence when it is 0.
    static void Attach(Socket& socket);

    // Appends received bytes to the input buffer and delivers every complete
    // frame, in order, each handled before the next is cut.
    static void OnReceive(Socket& socket, const char* bytes, size_t count);

    // Removes the first complete frame from `input` into `packet`; false when
    // the frame is not complete yet. Throws on a body above the limit.
    static bool TakeFrame(std::string& input, MVEPacket& packet);

    // Queues one command line and logs it.
    static void SendLine(Socket& socket, const std::string& line);

    static void SendQuit(Socket& socket);
    static void RequestCategories(Socket& socket);
    static void RequestIndex(Socket& socket);
    static void RequestIndex2(Socket& socket);
    static void SendServerTime(Socket& socket, int64_t value);
    static void SubscribeCategory(Socket& socket, int id);
    static void SubscribeCategoryDepth(Socket& socket, int id);
    // `code` is UTF-8. A code that is empty or holds a blank or a control
    // character is not sent (it would break the line); a log entry says so.
    // Returns whether the line was queued.
    static bool RequestCommodity(Socket& socket, const std::string& code, int kind, int start, int count);
    // side 1 asks for buy orders, 2 for sell orders; `code` as above.
    static void RequestAvailableOrders(Socket& socket, const std::string& code, int side, int first, int count);
    // "version windows " + the OS version + the product version of the
    // application profile ("1.0.5" when it has none).
    static void SendVersion(Socket& socket);
    // Whether queued output still holds a "version windows" line.
    static bool HoldsVersionLine(const std::string& output);
    static std::string VersionLine(const Core::OsVersion& os, const std::string& productVersion);

    // Writes one binary frame to the output buffer.
    static void SendPacket(Socket& socket, uint32_t command, const std::string& body);

    // The socket's identity in log lines: its address as 8 hexadecimal digits.
    static std::string SocketIdentity(const Socket& socket);

private:
    static void Deliver(Socket& socket, const MVEPacket& packet);
    static void RunPendingReply(uint32_t sequence);
};

} // namespace Networking
