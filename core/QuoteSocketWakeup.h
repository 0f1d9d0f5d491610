#pragma once
// Lets the quote socket wake the user-interface thread: on Windows the
// socket posts `message` to `window` (an HWND) when data arrive or the peer
// closes (WSAAsyncSelect with FD_READ and FD_CLOSE; the socket stays
// non-blocking). The host build has no window to wake and does nothing.

#include <cstdint>

#include "foundation/BaseSocket.h"

namespace Core {

// False when the platform refused (the poll still runs on the pump timer).
bool RequestQuoteSocketWakeups(pando::Socket::BaseSocket::Handle socket, uintptr_t window, unsigned message);

} // namespace Core
