/*
 * Wraps one stream socket handle and turns error codes from the Api layer into exceptions. Nearly
 * every operation passes its result through ThrowOnError, so a normal return means success. Create
 * or Attach supplies the handle, and Close, Abort or the destructor gives it up.
 */
#include "BaseSocket.h"

#include "SocketApi.h"
#include "SocketError.h"

namespace pando::Socket {

namespace {

void ThrowOnError(int winsockError)
{
    if (winsockError != 0)
        throw BaseSocket::Exception(SocketErrorCodeFor(winsockError));
}

} // namespace

const char* BaseSocket::Exception::what() const noexcept
{
    return SocketErrorText(code);
}

BaseSocket::Exception BaseSocket::Exception::FromLastError()
{
    return Exception(SocketErrorCodeFor(LastSocketError()));
}

BaseSocket::~BaseSocket()
{
    Close();
}

void BaseSocket::Create()
{
    // The new handle goes through a local, so a failed open leaves handle_ as it was.
    Handle created = kNoHandle;
    ThrowOnError(Api::OpenStream(created));
    handle_ = created;
}

void BaseSocket::Connect(const IPAddress& address, uint16_t port)
{
    ThrowOnError(Api::Connect(handle_, address.NetworkOrder(), port));
}

void BaseSocket::Connect(const IPAddress& address, uint16_t port, int timeoutMs)
{
    // Non-blocking mode lets the connect call return at once, so the wait below can bound the
    // time.
    SetBlocking(false);
    const int started = Api::Connect(handle_, address.NetworkOrder(), port);
    // Either code means the attempt is still under way; a result of 0 means it connected at once
    // and goes to the other branch.
    if (started == Api::kWouldBlock || started == Api::kInProgress) {
        bool ready = false;
        // A negative timeout is treated as 0, so it never means an endless wait.
        ThrowOnError(Api::WaitWritable(handle_, timeoutMs < 0 ? 0 : timeoutMs, ready));
        if (!ready)
            ThrowOnError(Api::kTimedOut);
        // A socket also becomes writable when its connect fails, so the outcome is read
        // separately: the first check covers the query, the second the connection itself.
        int result = 0;
        ThrowOnError(Api::PendingError(handle_, result));
        ThrowOnError(result);
    } else {
        ThrowOnError(started);
    }
    SetBlocking(true);
}

void BaseSocket::SetBlocking(bool blocking)
{
    ThrowOnError(Api::SetNonBlocking(handle_, !blocking));
}

size_t BaseSocket::Send(const void* bytes, size_t count)
{
    // An empty request returns early, since a count of 0 from the call below is taken as a closed
    // connection.
    if (count == 0)
        return 0;
    size_t sent = 0;
    ThrowOnError(Api::Send(handle_, bytes, count, sent));
    if (sent == 0)
        throw Exception(kSocketErrorConnectionClosed);
    // May be less than count; the caller must send the remainder itself.
    return sent;
}

size_t BaseSocket::Receive(void* buffer, size_t size)
{
    if (size == 0)
        return 0;
    size_t received = 0;
    ThrowOnError(Api::Receive(handle_, buffer, size, received));
    // On a stream, receiving 0 bytes into a non-empty buffer means the peer has finished sending.
    if (received == 0)
        throw Exception(kSocketErrorConnectionClosed);
    return received;
}

void BaseSocket::Shutdown()
{
    ThrowOnError(Api::Shutdown(handle_));
}

void BaseSocket::Close()
{
    if (handle_ == kNoHandle)
        return;
    Api::CloseHandle(handle_);
    // Resetting the handle makes a second Close, such as the destructor's, do nothing.
    handle_ = kNoHandle;
}

void BaseSocket::Abort()
{
    if (handle_ == kNoHandle)
        return;
    // The option takes effect at closing, so it has to be set before Close; its result is not
    // checked.
    Api::SetResetOnClose(handle_);
    Close();
}

void BaseSocket::Bind(const IPAddress& address, uint16_t port)
{
    ThrowOnError(Api::Bind(handle_, address.NetworkOrder(), port));
}

void BaseSocket::Listen(int backlog)
{
    ThrowOnError(Api::Listen(handle_, backlog));
}

BaseSocket::Handle BaseSocket::Accept()
{
    Handle accepted = kNoHandle;
    ThrowOnError(Api::Accept(handle_, accepted));
    // The raw handle is not stored here, so the caller must close it or hand it to a socket
    // through Attach.
    return accepted;
}

void BaseSocket::LocalName(IPAddress& address, uint16_t& port) const
{
    uint32_t found = 0;
    ThrowOnError(Api::LocalName(handle_, found, port));
    address = IPAddress(found);
}

void BaseSocket::PeerName(IPAddress& address, uint16_t& port) const
{
    uint32_t found = 0;
    ThrowOnError(Api::PeerName(handle_, found, port));
    address = IPAddress(found);
}

int BaseSocket::GetOption(int level, int option) const
{
    int value = 0;
    ThrowOnError(Api::GetOption(handle_, level, option, value));
    return value;
}

std::vector<std::string> BaseSocket::LocalAddresses()
{
    std::vector<uint32_t> addresses;
    // Any failure of the lookup is reported as the one undefined error, without mapping its code.
    if (Api::HostAddresses(addresses) != 0)
        throw Exception(kSocketErrorUndefined);
    std::vector<std::string> texts;
    for (const uint32_t address : addresses)
        texts.push_back(IPAddress(address).ToString());
    return texts;
}

void BaseSocket::Attach(Handle handle)
{
    // Attaching the handle already held must not close it, or the socket would keep a dead handle.
    if (handle != handle_)
        Close();
    handle_ = handle;
}

} // namespace pando::Socket
