/*
 * Carries out the calls of SocketApi.h with Winsock, whose error numbers are returned as they are.
 * A static session object starts the library before the entry function and cleans it up at exit,
 * while StartSockets lets other static initialisers start it sooner. Handles are SOCKET values
 * cast to an integer, and outputs are written through reference parameters. A connect with a time
 * limit runs through SetNonBlocking, Connect, WaitWritable and PendingError in that order.
 */
#include "SocketApi.h"

#include <climits>
#include <mutex>

#include <winsock2.h>
#include <ws2tcpip.h>

#include "BaseSocket.h"

namespace pando::Socket::Api {

namespace {

SOCKET AsSocket(Handle handle)
{
    return static_cast<SOCKET>(handle);
}

// WSAGetLastError has to be read before another Winsock call can replace the error. Calls that
// return a SOCKET compare with INVALID_SOCKET themselves.
int Check(int result)
{
    return result == SOCKET_ERROR ? WSAGetLastError() : 0;
}

sockaddr_in MakeAddress(uint32_t address, uint16_t port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    // Only the port needs swapping, as the address arrives in network order.
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = address;
    return socketAddress;
}

using NameQuery = int(WSAAPI*)(SOCKET, sockaddr*, int*);

int QueryName(NameQuery query, Handle handle, uint32_t& address, uint16_t& port)
{
    sockaddr_in socketAddress{};
    int length = sizeof socketAddress;
    if (query(AsSocket(handle), reinterpret_cast<sockaddr*>(&socketAddress), &length) == SOCKET_ERROR)
        return WSAGetLastError();
    address = socketAddress.sin_addr.s_addr;
    port = ntohs(socketAddress.sin_port);
    return 0;
}

// Constant-initialised, so a start made by an earlier static initialiser is not reset to false
// when this unit's own initialisers run.
bool g_started = false;

// Winsock 2.2 for the whole process: started before the entry function and
// cleaned up at exit.
struct WinsockSession {
    WinsockSession() { Startup(); }
    ~WinsockSession()
    {
        // WSACleanup must pair with a successful WSAStartup, so a failed start is not cleaned up.
        if (g_started)
            WSACleanup();
    }
};
WinsockSession g_winsockSession;

} // namespace

void Startup()
{
    // The flag needs no run-time construction, so this works during static initialisation in any
    // order. The start runs once, whichever caller comes first, and concurrent callers wait until
    // it has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data{};
        // A failure is only recorded here; later socket calls then fail with their own error.
        g_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
}

int OpenStream(Handle& handle)
{
    const SOCKET created = socket(AF_INET, SOCK_STREAM, 0);
    if (created == INVALID_SOCKET)
        return WSAGetLastError();
    handle = static_cast<Handle>(created);
    return 0;
}

int CloseHandle(Handle handle)
{
    return Check(closesocket(AsSocket(handle)));
}

int Connect(Handle handle, uint32_t address, uint16_t port)
{
    const sockaddr_in target = MakeAddress(address, port);
    return Check(connect(AsSocket(handle), reinterpret_cast<const sockaddr*>(&target), sizeof target));
}

// Winsock reports a failed connect in the exception set and a successful one in the write set.
// Both are watched, because with the write set alone a refused connect would look like a timeout.
int WaitWritable(Handle handle, int timeoutMs, bool& ready)
{
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(AsSocket(handle), &writable);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(AsSocket(handle), &failed);
    // Split into seconds and microseconds: 1500 ms gives 1 and 500000.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    // Winsock ignores the first argument. The result is 0 on timeout, otherwise the number of
    // sockets found in the sets.
    const int result = select(0, nullptr, &writable, &failed, &timeout);
    if (result == SOCKET_ERROR)
        return WSAGetLastError();
    ready = result > 0;
    return 0;
}

int PendingError(Handle handle, int& error)
{
    // SO_ERROR already holds a Winsock number, so no translation is needed.
    return GetOption(handle, SOL_SOCKET, SO_ERROR, error);
}

int SetNonBlocking(Handle handle, bool nonBlocking)
{
    u_long mode = nonBlocking ? 1 : 0;
    return Check(ioctlsocket(AsSocket(handle), FIONBIO, &mode));
}

int Send(Handle handle, const void* bytes, size_t count, size_t& sent)
{
    // Winsock takes an int length. A larger count is cut to INT_MAX and the caller learns from
    // sent how much went out, as with any partial send.
    const int length = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    const int result = send(AsSocket(handle), static_cast<const char*>(bytes), length, 0);
    if (result == SOCKET_ERROR)
        return WSAGetLastError();
    sent = static_cast<size_t>(result);
    return 0;
}

int Receive(Handle handle, void* buffer, size_t size, size_t& received)
{
    // Cut for the same reason as in Send; the rest stays queued for the next call.
    const int length = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    const int result = recv(AsSocket(handle), static_cast<char*>(buffer), length, 0);
    if (result == SOCKET_ERROR)
        return WSAGetLastError();
    received = static_cast<size_t>(result);
    return 0;
}

int Shutdown(Handle handle)
{
    return Check(shutdown(AsSocket(handle), SD_BOTH));
}

int Bind(Handle handle, uint32_t address, uint16_t port)
{
    const BOOL reuse = TRUE;
    // Reuse must be in place before bind; if it cannot be set, the bind is not tried.
    if (const int error = Check(setsockopt(AsSocket(handle), SOL_SOCKET, SO_REUSEADDR,
                                           reinterpret_cast<const char*>(&reuse), sizeof reuse)))
        return error;
    const sockaddr_in local = MakeAddress(address, port);
    return Check(bind(AsSocket(handle), reinterpret_cast<const sockaddr*>(&local), sizeof local));
}

int Listen(Handle handle, int backlog)
{
    return Check(listen(AsSocket(handle), backlog));
}

int Accept(Handle handle, Handle& accepted)
{
    const SOCKET result = accept(AsSocket(handle), nullptr, nullptr);
    if (result == INVALID_SOCKET)
        return WSAGetLastError();
    accepted = static_cast<Handle>(result);
    return 0;
}

int LocalName(Handle handle, uint32_t& address, uint16_t& port)
{
    return QueryName(getsockname, handle, address, port);
}

int PeerName(Handle handle, uint32_t& address, uint16_t& port)
{
    return QueryName(getpeername, handle, address, port);
}

int GetOption(Handle handle, int level, int option, int& value)
{
    int length = sizeof value;
    // Cleared first because an option may fill fewer bytes than an int, which would leave the rest
    // undefined.
    value = 0;
    return Check(getsockopt(AsSocket(handle), level, option, reinterpret_cast<char*>(&value), &length));
}

int SetResetOnClose(Handle handle)
{
    // On with zero seconds; it must be set before closesocket to have an effect.
    const linger abortive{1, 0};
    return Check(setsockopt(AsSocket(handle), SOL_SOCKET, SO_LINGER,
                            reinterpret_cast<const char*>(&abortive), sizeof abortive));
}

int Resolve(const std::string& host, uint32_t& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    // On Windows getaddrinfo returns Winsock numbers directly, for instance 11001 for an unknown
    // host.
    if (error != 0)
        return error;
    if (found == nullptr)
        return WSANO_DATA;
    // Read before freeaddrinfo releases the entry; the IPv4 hint guarantees the sockaddr_in
    // layout.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return 0;
}

int HostAddresses(std::vector<uint32_t>& addresses)
{
    char name[256] = {};
    // The last byte of the zeroed buffer is never offered, so name stays terminated.
    if (gethostname(name, sizeof name - 1) == SOCKET_ERROR)
        return WSAGetLastError();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(name, nullptr, &hints, &found))
        return error;
    // Adds to what the vector already holds, in the resolver's order.
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
        addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return 0;
}

int LastError()
{
    return WSAGetLastError();
}

} // namespace pando::Socket::Api

namespace pando::Socket {

void StartSockets()
{
    Api::Startup();
}

} // namespace pando::Socket
