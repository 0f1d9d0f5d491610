#pragma once
// One socket handle. Every failing platform call throws Exception with the
// library code of the platform's socket error (SocketError.h).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "IPAddress.h"

namespace pando::Socket {

class BaseSocket {
public:
    using Handle = uintptr_t;
    static constexpr Handle kNoHandle = ~Handle(0);

    class Exception : public std::exception {
    public:
        explicit Exception(int code) : code(code) {}
        const char* what() const noexcept override;
        // The library code of the calling thread's last socket error.
        static Exception FromLastError();
        int code;
    };

    BaseSocket() = default;
    // Closes a handle still open.
    virtual ~BaseSocket();
    BaseSocket(const BaseSocket&) = delete;
    BaseSocket& operator=(const BaseSocket&) = delete;

    // A stream socket of the IPv4 family.
    void Create();
    // Blocking connect.
    void Connect(const IPAddress& address, uint16_t port);
    // Connect that gives up after timeoutMs (throws code 32 then); leaves
    // the socket blocking.
    void Connect(const IPAddress& address, uint16_t port, int timeoutMs);
    void SetBlocking(bool blocking);
    // Returns the count sent (possibly less than count); nothing to send
    // returns 0 without a call.
    size_t Send(const void* bytes, size_t count);
    // Returns the count received (at least 1). An error throws its code; the
    // peer's orderly close (a receive of 0 bytes) throws code 14, whatever
    // stale error the platform holds. A size of 0 returns 0 without a call.
    size_t Receive(void* buffer, size_t size);
    // Both directions.
    void Shutdown();
    // Closes the handle (the result ignored); nothing when none is open.
    void Close();
    // Closes with a reset instead of the orderly close (linger 0).
    void Abort();

    // Sets address reuse first.
    void Bind(const IPAddress& address, uint16_t port);
    void Listen(int backlog);
    Handle Accept();
    void LocalName(IPAddress& address, uint16_t& port) const;
    void PeerName(IPAddress& address, uint16_t& port) const;
    int GetOption(int level, int option) const;
    // The local host's IPv4 addresses as dotted texts; a failure throws code 0.
    static std::vector<std::string> LocalAddresses();

    Handle GetHandle() const { return handle_; }
    // Takes over a handle (for instance from Accept); closes any held one.
    void Attach(Handle handle);
    bool IsOpen() const { return handle_ != kNoHandle; }

protected:
    Handle handle_ = kNoHandle;
};

// Starts the platform's socket library (Winsock 2.2) once per process. A
// static initialiser of the library calls it before the entry function;
// calling it again does nothing.
void StartSockets();

} // namespace pando::Socket
