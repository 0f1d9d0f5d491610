/*
 * Cuts the quote socket's byte stream into packets and queues the client's commands in the other
 * direction. Once Attach has installed OnReceive, received bytes go to the socket's input buffer,
 * TakeFrame cuts complete frames off its front, Deliver passes each one to the current handler,
 * and RunPendingReply then runs the callback stored under the same sequence number. Text commands
 * go through SendLine and binary frames through SendPacket; both append to the output buffer and
 * leave the sending to others. The sequence counter and the callback map are static, so all
 * sockets share them.
 */
#include "CMVEProtocol.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "core/AppProfile.h"
#include "core/Logger.h"
#include "foundation/BaseSocket.h"
#include "foundation/Clock.h"
#include "foundation/SocketError.h"

namespace Networking {

uint32_t CMVEProtocol::s_sequence = 0;
std::map<uint32_t, std::function<void()>> CMVEProtocol::s_pendingReplies;

namespace {

// The caller must have checked that four bytes exist at `offset`. Bytes 00 00 01 02 give 258.
uint32_t BigEndian32At(const std::string& bytes, size_t offset)
{
    auto p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void AppendBigEndian32(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// A code is one argument of a command line: a blank, a line end or another
// control character in it would change the line or add another one.
bool IsLineArgument(const std::string& code)
{
    // Read as unsigned, the UTF-8 bytes from 0x80 up pass; as negative chars they would compare
    // below the blank and be refused.
    for (unsigned char c : code) {
        if (c <= ' ' || c == 0x7F)
            return false;
    }
    return !code.empty();
}

} // namespace

void CMVEProtocol::Attach(Socket& socket)
{
    // Zero means not seeded yet, so a later Attach continues the numbering instead of restarting
    // it.
    if (s_sequence == 0)
        s_sequence = static_cast<uint32_t>(pando::Utility::GetMilliseconds());
    socket.SetDecoder(&CMVEProtocol::OnReceive);
}

void CMVEProtocol::OnReceive(Socket& socket, const char* bytes, size_t count)
{
    socket.InputBuffer().append(bytes, count);
    // The frames are cut into packets kept from one receive to the next, so
    // that a body is copied into storage that is already there; a handler
    // that receives again (a nested poll) gets a packet of its own depth.
    static std::vector<std::unique_ptr<MVEPacket>> packets;
    static size_t depth = 0;
    // Depth grows by one per nesting, so at most one packet is missing here. The packets are held
    // by pointer because a nested call may grow the vector while an outer call still uses its
    // reference.
    if (depth == packets.size())
        packets.push_back(std::make_unique<MVEPacket>());
    MVEPacket& packet = *packets[depth];
    // The destructor lowers the depth even when TakeFrame or a handler throws; otherwise later
    // calls would skip this packet for good.
    struct Nested {
        size_t& depth;
        ~Nested() { --depth; }
    } nested{++depth};
    // The buffer is looked at afresh for every frame: a handler may run a
    // nested poll of the same socket.
    while (TakeFrame(socket.InputBuffer(), packet)) {
        Deliver(socket, packet);
        RunPendingReply(packet.sequence);
    }
}

bool CMVEProtocol::TakeFrame(std::string& input, MVEPacket& packet)
{
    if (input.size() < MVEPacket::kHeaderSize)
        return false;
    const uint32_t bodyLength = BigEndian32At(input, 12);
    // Tested before the wait for the rest of the frame, because a corrupt length could otherwise
    // keep the decoder collecting up to 4 GB.
    if (bodyLength > kMaxBodyLength) {
        input.clear();
        g_logger.Write("MVEProtocol: frame body of " + std::to_string(bodyLength) + " bytes, connection dropped");
        throw pando::Socket::BaseSocket::Exception(pando::Socket::kSocketErrorConnectionClosed);
    }
    const uint64_t frameSize = uint64_t(MVEPacket::kHeaderSize) + bodyLength + MVEPacket::kTrailerSize;
    // Nothing has been removed or written to `packet` yet, so the next receive starts again at the
    // same header.
    if (input.size() < frameSize)
        return false;

    packet.magic[0] = input[0];
    packet.magic[1] = input[1];
    packet.version = static_cast<uint16_t>((uint8_t(input[2]) << 8) | uint8_t(input[3]));
    packet.sequence = BigEndian32At(input, 4);
    packet.command = BigEndian32At(input, 8);
    packet.bodyLength = bodyLength;
    packet.body.assign(input, MVEPacket::kHeaderSize, bodyLength);
    packet.trailer = BigEndian32At(input, MVEPacket::kHeaderSize + bodyLength);
    input.erase(0, static_cast<size_t>(frameSize));
    return true;
}

void CMVEProtocol::Deliver(Socket& socket, const MVEPacket& packet)
{
    // The cast gives null for a handler of another kind. The frame is then dropped, but its
    // pending reply still runs.
    auto handler = dynamic_cast<MVEConnectionHandler*>(socket.CurrentHandler());
    if (handler)
        handler->OnPacket(packet);
}

void CMVEProtocol::RunPendingReply(uint32_t sequence)
{
    auto found = s_pendingReplies.find(sequence);
    if (found == s_pendingReplies.end())
        return;
    // The callback is taken out of the map before it runs, so it runs once and may itself add or
    // remove entries.
    std::function<void()> reply = std::move(found->second);
    s_pendingReplies.erase(found);
    if (reply)
        reply();
}

std::string CMVEProtocol::SocketIdentity(const Socket& socket)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(&socket)));
    return text;
}

void CMVEProtocol::SendLine(Socket& socket, const std::string& line)
{
    std::string& output = socket.OutputBuffer();
    // A line end inside `line` would split it into two commands, which is why the commodity
    // requests test their code first.
    output += line;
    output += '\n';
    g_logger.Write(SocketIdentity(socket) + "> sending cmd = " + line);
}

void CMVEProtocol::SendQuit(Socket& socket)
{
    SendLine(socket, "quit");
}

void CMVEProtocol::RequestCategories(Socket& socket)
{
    SendLine(socket, "category");
}

void CMVEProtocol::RequestIndex(Socket& socket)
{
    SendLine(socket, "index3");
}

void CMVEProtocol::RequestIndex2(Socket& socket)
{
    SendLine(socket, "index2");
}

void CMVEProtocol::SendServerTime(Socket& socket, int64_t value)
{
    SendLine(socket, "servertime " + std::to_string(value));
}

void CMVEProtocol::SubscribeCategory(Socket& socket, int id)
{
    SendLine(socket, "collection " + std::to_string(id));
}

void CMVEProtocol::SubscribeCategoryDepth(Socket& socket, int id)
{
    SendLine(socket, "collection_ex " + std::to_string(id));
}

bool CMVEProtocol::RequestCommodity(Socket& socket, const std::string& code, int kind, int start, int count)
{
    if (!IsLineArgument(code)) {
        g_logger.Write("MVEProtocol: commodity code not sent: [" + code + "]");
        return false;
    }
    SendLine(socket, "commodity " + code + " " + std::to_string(kind) + " " + std::to_string(start) + " " +
                         std::to_string(count));
    return true;
}

void CMVEProtocol::RequestAvailableOrders(Socket& socket, const std::string& code, int side, int first, int count)
{
    if (!IsLineArgument(code)) {
        g_logger.Write("MVEProtocol: commodity code not sent: [" + code + "]");
        return;
    }
    // Every side other than 1 asks for sell orders. Side 1 with code ABC, first 0 and count 20
    // queues "commodity_available_buy_orders ABC 0 0 0 20".
    const char* command = side == 1 ? "commodity_available_buy_orders " : "commodity_available_sell_orders ";
    SendLine(socket, command + code + " 0 0 " + std::to_string(first) + " " + std::to_string(count));
}

std::string CMVEProtocol::VersionLine(const Core::OsVersion& os, const std::string& productVersion)
{
    return "version windows " + std::to_string(os.major) + "." + std::to_string(os.minor) + "." +
           std::to_string(os.build) + " " + (productVersion.empty() ? std::string("1.0.5") : productVersion);
}

void CMVEProtocol::SendVersion(Socket& socket)
{
    const Utils::CAppProfile* profile = Utils::CAppProfile::Instance();
    // Without a profile the empty text makes VersionLine fall back to its default version.
    SendLine(socket, VersionLine(Core::QueryOsVersion(), profile ? profile->productVersionAnsi : std::string()));
}

bool CMVEProtocol::HoldsVersionLine(const std::string& output)
{
    static const std::string kPrefix = "version windows ";
    // The prefix counts only at the start of the output or right after a line end, not in the
    // middle of another command.
    return output.compare(0, kPrefix.size(), kPrefix) == 0 || output.find("\n" + kPrefix) != std::string::npos;
}

void CMVEProtocol::SendPacket(Socket& socket, uint32_t command, const std::string& body)
{
    try {
        std::string frame = "MV";
        // These two bytes are the version field, which TakeFrame would read as 2. They are pushed
        // singly because a zero byte would end a string literal.
        frame.push_back(0);
        frame.push_back(2);
        AppendBigEndian32(frame, ++s_sequence);
        AppendBigEndian32(frame, command);
        AppendBigEndian32(frame, static_cast<uint32_t>(body.size()));
        frame += body;
        AppendBigEndian32(frame, 0);

        char size[16];
        std::snprintf(size, sizeof size, "%08X", static_cast<unsigned>(frame.size()));
        g_logger.Write(SocketIdentity(socket) + "> sending cmd = " + std::to_string(command) +
                       ",bodyLen = " + std::to_string(body.size()) + "(" + size + " bytes)");
        // The frame is appended only when it is complete, so an exception while building it leaves
        // no partial frame in the output. Its sequence number is used up all the same.
        socket.OutputBuffer() += frame;
    } catch (const std::exception& error) {
        g_logger.Write("MVEProtocol::SendPacket exception ");
        g_logger.Write(error.what() ? error.what() : "Unknown exception");
    }
}

} // namespace Networking
