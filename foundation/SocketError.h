#pragma once
// The socket layer's error codes: the platform's socket error (a Winsock
// number; POSIX errors are first mapped to their Winsock twins) maps to a
// library code, and the library code alone chooses the text.

namespace pando::Socket {

enum SocketErrorCode {
    kSocketErrorUndefined = 0,         // "undefined or serious error"
    kSocketErrorRefused = 7,           // "The connection was refused"
    kSocketErrorConnectionClosed = 14, // "Connection has been closed by the other side"
    kSocketErrorWouldBlock = 15,       // "Nonblocking socket operation would have blocked"
    kSocketErrorInvalidSocket = 26,    // "The socket was not valid"
    kSocketErrorTimedOut = 32,         // "The connection timed out"
};

// The library code (0 to 34) of a Winsock error number; 0 for any number
// the table does not list.
int SocketErrorCodeFor(int winsockError);
// The fixed English text of a library code.
const char* SocketErrorText(int code);

// The calling thread's last socket error, as a Winsock number.
int LastSocketError();

} // namespace pando::Socket
