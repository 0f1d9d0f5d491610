#pragma once
// The platform's socket calls behind BaseSocket and IPAddress (SocketApiWin.cpp,
// SocketApiPosix.cpp). Every call returns 0 on success or the platform's
// error as a Winsock number (POSIX errors mapped to their Winsock twins).
// Addresses are IPv4 in network byte order, ports in host order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pando::Socket::Api {

using Handle = uintptr_t;

// Winsock numbers the socket layer looks at.
constexpr int kWouldBlock = 10035;
constexpr int kInProgress = 10036;
constexpr int kTimedOut = 10060;

int OpenStream(Handle& handle);
int CloseHandle(Handle handle);
// On a non-blocking handle an unfinished connect gives kWouldBlock or kInProgress.
int Connect(Handle handle, uint32_t address, uint16_t port);
// ready becomes false when the time ran out.
int WaitWritable(Handle handle, int timeoutMs, bool& ready);
// The error that ended a non-blocking connect (0 when it succeeded).
int PendingError(Handle handle, int& error);
int SetNonBlocking(Handle handle, bool nonBlocking);
int Send(Handle handle, const void* bytes, size_t count, size_t& sent);
// received becomes 0 when the peer closed the connection.
int Receive(Handle handle, void* buffer, size_t size, size_t& received);
int Shutdown(Handle handle);
// Sets address reuse first.
int Bind(Handle handle, uint32_t address, uint16_t port);
int Listen(Handle handle, int backlog);
int Accept(Handle handle, Handle& accepted);
int LocalName(Handle handle, uint32_t& address, uint16_t& port);
int PeerName(Handle handle, uint32_t& address, uint16_t& port);
int GetOption(Handle handle, int level, int option, int& value);
// Linger on with a zero time: the next close resets the connection.
int SetResetOnClose(Handle handle);

// Name resolution; returns 0 or the resolver's error as a Winsock number
// (11001 not found, 11002 try again, 11004 no data).
int Resolve(const std::string& host, uint32_t& address);
int HostAddresses(std::vector<uint32_t>& addresses);

int LastError();
void Startup();

} // namespace pando::Socket::Api
