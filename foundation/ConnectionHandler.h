#pragma once
// The handler of a connection's decoded frames. A socket keeps a stack of
// handlers and owns them; the top one receives the frames.

namespace pando::Network {

class ConnectionHandlerBase {
public:
    virtual ~ConnectionHandlerBase() = default;
    virtual void OnAttach() {}
    virtual void OnDetach() {}
};

template <class Protocol, class Packet, class Socket, int Variant>
class ConnectionHandler : public ConnectionHandlerBase {
public:
    virtual void OnPacket(const Packet& packet) = 0;
};

} // namespace pando::Network
