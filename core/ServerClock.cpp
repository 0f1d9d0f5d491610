#include "ServerClock.h"

#include <algorithm>

#include "foundation/Clock.h"

namespace Core {

namespace {

constexpr int64_t kChinaOffsetSeconds = 8 * 3600;

} // namespace

void ServerClock::StartFromComputerClock()
{
    Synchronise(pando::Utility::CurrentTime() + kChinaOffsetSeconds);
}

void ServerClock::Synchronise(int64_t serverSeconds)
{
    syncServerMs_ = std::clamp(serverSeconds, -kMaxSeconds, kMaxSeconds) * 1000;
    syncTick_ = pando::Utility::GetMilliseconds();
}

int64_t ServerClock::NowMilliseconds() const
{
    // The tick is monotonic and starts near 0, so the difference stays small.
    return pando::Utility::GetMilliseconds() - syncTick_ + syncServerMs_;
}

} // namespace Core
