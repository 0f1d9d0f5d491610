/*
 * Hands out 1000, 2000, 4000, 8000, 16000, then 30000 until Reset.
 */
#include "ReconnectBackoff.h"

namespace Core {

int ReconnectBackoff::NextDelayMs()
{
    const int delay = nextDelayMs_;
    nextDelayMs_ = delay >= kLongestDelayMs / 2 ? kLongestDelayMs : delay * 2;
    return delay;
}

} // namespace Core
