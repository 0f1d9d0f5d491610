/*
 * Carries out the calls of SocketApi.h with POSIX sockets. A handle is the file descriptor widened
 * to an integer, and results come back through reference parameters that are meant to be read only
 * when the return value is 0. Failures are read from errno and translated to Winsock numbers, so
 * the layer above needs one error table for both platforms. Resolver failures have numbers of
 * their own and take a separate translation. For a connect with a time limit the calls work in
 * sequence: SetNonBlocking, Connect, WaitWritable, then PendingError for the outcome.
 */
#include "SocketApi.h"

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BaseSocket.h"

namespace pando::Socket::Api {

namespace {

// errno values as the Winsock numbers the socket layer's table is keyed on.
int WinsockNumberFor(int error)
{
    // Where EWOULDBLOCK equals EAGAIN a second case label with the same value would not compile,
    // hence the condition around it below.
    switch (error) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EAGAIN: return kWouldBlock;
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK: return kWouldBlock;
#endif
    case EINPROGRESS: return kInProgress;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    // A send after the peer's reset: Windows reports that as a reset too.
    case EPIPE: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return kTimedOut;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    // Negated so that an unmapped errno still counts as a failure but cannot be mistaken for a
    // Winsock number: errno 2 becomes -2.
    default: return -error;
    }
}

// getaddrinfo returns EAI codes, which are a different number range from errno and must not go
// through WinsockNumberFor. Codes without a twin become -1, which is still non-zero and so still a
// failure.
int ResolverNumberFor(int error)
{
    switch (error) {
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA: return 11004;
#endif
    default: return -1;
    }
}

// BaseSocket's kNoHandle, with all bits set, becomes descriptor -1, which the system refuses with
// EBADF (10009).
int Fd(Handle handle)
{
    return static_cast<int>(handle);
}

// Must wrap the system call directly, because another call in between could overwrite errno.
int Check(int result)
{
    return result < 0 ? LastError() : 0;
}

sockaddr_in MakeAddress(uint32_t address, uint16_t port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    // Only the port is swapped; the address is already in network order.
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = address;
    return socketAddress;
}

using NameQuery = int (*)(int, sockaddr*, socklen_t*);

// getsockname and getpeername have the same signature, so one body serves both. The outputs are
// written only on success.
int QueryName(NameQuery query, Handle handle, uint32_t& address, uint16_t& port)
{
    sockaddr_in socketAddress{};
    socklen_t length = sizeof socketAddress;
    if (query(Fd(handle), reinterpret_cast<sockaddr*>(&socketAddress), &length) < 0)
        return LastError();
    address = socketAddress.sin_addr.s_addr;
    port = ntohs(socketAddress.sin_port);
    return 0;
}

} // namespace

// POSIX sockets need no start-up, so there is nothing to do here.
void Startup()
{
}

int OpenStream(Handle& handle)
{
    // Close-on-exec keeps the descriptor from leaking into programs the process starts.
    const int created = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (created < 0)
        return LastError();
    handle = static_cast<Handle>(created);
    return 0;
}

int CloseHandle(Handle handle)
{
    return Check(close(Fd(handle)));
}

int Connect(Handle handle, uint32_t address, uint16_t port)
{
    const sockaddr_in target = MakeAddress(address, port);
    return Check(connect(Fd(handle), reinterpret_cast<const sockaddr*>(&target), sizeof target));
}

int WaitWritable(Handle handle, int timeoutMs, bool& ready)
{
    // poll reports errors and hang-ups even though only POLLOUT is asked for, so a failed connect
    // also makes ready true. Ready means the attempt has ended, not that it succeeded;
    // PendingError tells which.
    pollfd watched{Fd(handle), POLLOUT, 0};
    const int result = poll(&watched, 1, timeoutMs);
    if (result < 0)
        return LastError();
    // poll gives 0 when the time ran out and 1 when the descriptor has an event.
    ready = result > 0;
    return 0;
}

int PendingError(Handle handle, int& error)
{
    // Reading SO_ERROR also clears it, so a second call would not report the same error again.
    int raw = 0;
    socklen_t length = sizeof raw;
    if (getsockopt(Fd(handle), SOL_SOCKET, SO_ERROR, &raw, &length) < 0)
        return LastError();
    error = WinsockNumberFor(raw);
    return 0;
}

int SetNonBlocking(Handle handle, bool nonBlocking)
{
    // The current flags are read first so that only O_NONBLOCK changes and the others survive.
    const int flags = fcntl(Fd(handle), F_GETFL, 0);
    if (flags < 0)
        return LastError();
    return Check(fcntl(Fd(handle), F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK));
}

int Send(Handle handle, const void* bytes, size_t count, size_t& sent)
{
    // No SIGPIPE: a broken connection is an error result like on Windows.
    const ssize_t result = send(Fd(handle), bytes, count, MSG_NOSIGNAL);
    if (result < 0)
        return LastError();
    sent = static_cast<size_t>(result);
    return 0;
}

int Receive(Handle handle, void* buffer, size_t size, size_t& received)
{
    const ssize_t result = recv(Fd(handle), buffer, size, 0);
    if (result < 0)
        return LastError();
    // For a size above 0, a result of 0 on a stream means the peer has closed its side, so it is
    // passed on as a success and left for the caller to interpret.
    received = static_cast<size_t>(result);
    return 0;
}

int Shutdown(Handle handle)
{
    return Check(shutdown(Fd(handle), SHUT_RDWR));
}

int Bind(Handle handle, uint32_t address, uint16_t port)
{
    const int reuse = 1;
    // Has to be set before bind, which is when the system checks whether the address is in use.
    if (setsockopt(Fd(handle), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) < 0)
        return LastError();
    const sockaddr_in local = MakeAddress(address, port);
    return Check(bind(Fd(handle), reinterpret_cast<const sockaddr*>(&local), sizeof local));
}

int Listen(Handle handle, int backlog)
{
    return Check(listen(Fd(handle), backlog));
}

int Accept(Handle handle, Handle& accepted)
{
    // The accepted descriptor does not inherit close-on-exec from the listener, so it is asked for
    // again.
    const int result = accept4(Fd(handle), nullptr, nullptr, SOCK_CLOEXEC);
    if (result < 0)
        return LastError();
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
    socklen_t length = sizeof value;
    value = 0;
    return Check(getsockopt(Fd(handle), level, option, &value, &length));
}

int SetResetOnClose(Handle handle)
{
    // Linger on, zero seconds. It takes effect at the close that follows, so it must be set before
    // CloseHandle.
    const linger abortive{1, 0};
    return Check(setsockopt(Fd(handle), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive));
}

int Resolve(const std::string& host, uint32_t& address)
{
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0)
        return ResolverNumberFor(error);
    if (found == nullptr)
        return 11004;
    // Copied out before the list is freed; only the first entry counts.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return 0;
}

int HostAddresses(std::vector<uint32_t>& addresses)
{
    char name[256] = {};
    // One byte less than the buffer, so the name stays zero-terminated even if it was cut.
    if (gethostname(name, sizeof name - 1) < 0)
        return LastError();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(name, nullptr, &hints, &found))
        return ResolverNumberFor(error);
    // Appends to the vector; entries already there are kept.
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
        addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return 0;
}

int LastError()
{
    return WinsockNumberFor(errno);
}

} // namespace pando::Socket::Api

namespace pando::Socket {

void StartSockets()
{
    Api::Startup();
}

} // namespace pando::Socket
