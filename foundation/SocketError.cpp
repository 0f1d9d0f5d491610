/*
 * Turns a Winsock error number into a small library code, and that code into fixed English text.
 * LastSocketError gives the raw number, SocketErrorCodeFor maps it, and the mapped code is what
 * SocketErrorText expects. Both lookups answer any int: what they do not know becomes code 0 or
 * the undefined text.
 */
#include "SocketError.h"

#include <iterator>

#include "SocketApi.h"

namespace pando::Socket {

namespace {

constexpr const char* kUndefined = "undefined or serious error";

// The index is the library code, so order matters: inserting or removing an entry shifts the text
// of every later code away from the switch below and the enum. The kUndefined entries at 10, 29
// and 30 hold those places.
constexpr const char* kTexts[] = {
    kUndefined,
    "The network is down",
    "No more sockets available",
    "There was insufficient system memory to complete the operation",
    "The address is not available to use",
    "The socket is already connected",
    "The socket is not connected",
    "The connection was refused",
    "The destination network is unreachable",
    "The network connection has been reset",
    kUndefined,
    "The host is unreachable",
    "The host is down",
    "The network connection has been aborted due to software error",
    "Connection has been closed by the other side",
    "Nonblocking socket operation would have blocked",
    "This operation is already in progress",
    "Operation was interrupted",
    "Access to this operation was denied",
    "Operation has an invalid parameter",
    "The operation is not supported by the address family",
    "The protocol family is not supported",
    "The protocol is not supported",
    "The socket type is not supported",
    "The operation is not supported",
    "Socket type is invalid",
    "The socket was not valid",
    "A destination address is required",
    "The message was too long",
    kUndefined,
    kUndefined,
    "The address is already in use",
    "The connection timed out",
    "The socket has already been shut down",
    "The manager has reached its maximum number of sockets",
};

} // namespace

int SocketErrorCodeFor(int winsockError)
{
    // For example, 10061 gives 7, "The connection was refused". No case gives 10, 30 or 34, and
    // 10042 gives 29, whose text is the undefined one.
    switch (winsockError) {
    case 10050: return 1;
    case 10024: return 2;
    case 10055: return 3;
    case 10049: return 4;
    case 10056: return 5;
    case 10057: return 6;
    case 10061: return 7;
    case 10051: return 8;
    case 10052: return 9;
    case 10065: return 11;
    case 10064: return 12;
    case 10053: return 13;
    case 10054: return 14;
    case 10035: return 15;
    case 10036:
    case 10037: return 16;
    case 10004: return 17;
    case 10013: return 18;
    case 10014:
    case 10022: return 19;
    case 10047: return 20;
    case 10046: return 21;
    case 10043: return 22;
    case 10041: return 23;
    case 10045: return 24;
    case 10044: return 25;
    case 10038: return 26;
    case 10039: return 27;
    case 10040: return 28;
    case 10042: return 29;
    case 10048: return 31;
    case 10060: return 32;
    case 10058: return 33;
    default: return 0;
    }
}

const char* SocketErrorText(int code)
{
    // A raw Winsock number passed by mistake, such as 10061, also ends here.
    if (code < 0 || code >= static_cast<int>(std::size(kTexts)))
        return kUndefined;
    return kTexts[code];
}

int LastSocketError()
{
    return Api::LastError();
}

} // namespace pando::Socket
