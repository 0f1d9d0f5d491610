/*
 * Refuses each request, so QuoteConnection logs that it polls by timer.
 */
#include "QuoteSocketWakeup.h"

namespace Core {

bool RequestQuoteSocketWakeups(pando::Socket::BaseSocket::Handle, uintptr_t, unsigned)
{
    return false;
}

} // namespace Core
