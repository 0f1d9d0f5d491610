/*
 * Has Winsock post the window message; WSAAsyncSelect returns 0 on success, which becomes true
 * here.
 */
#include "QuoteSocketWakeup.h"

#include <winsock2.h>

namespace Core {

bool RequestQuoteSocketWakeups(pando::Socket::BaseSocket::Handle socket, uintptr_t window, unsigned message)
{
    return WSAAsyncSelect(static_cast<SOCKET>(socket), reinterpret_cast<HWND>(window), message,
                          FD_READ | FD_CLOSE) == 0;
}

} // namespace Core
