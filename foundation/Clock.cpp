/*
 * Hands out the time either from the platform or from a pinned value. Each clock has its own flag
 * and value, so one can be pinned while the other keeps running. The state is shared by the whole
 * process, and a pin reaches the readers on other threads.
 */
#include "Clock.h"

#include <atomic>
#include <ctime>

#include "PlatformClock.h"

namespace pando::Utility {

namespace {

// Constant-initialised, so the pins work even inside other static initialisers.
std::atomic<bool> g_millisecondsPinned{false};
std::atomic<int64_t> g_pinnedMilliseconds{0};
std::atomic<bool> g_timePinned{false};
std::atomic<int64_t> g_pinnedTime{0};

} // namespace

int64_t GetMilliseconds()
{
    if (g_millisecondsPinned.load(std::memory_order_acquire))
        return g_pinnedMilliseconds.load(std::memory_order_relaxed);
    return Platform::CounterMilliseconds();
}

int64_t CurrentTime()
{
    if (g_timePinned.load(std::memory_order_acquire))
        return g_pinnedTime.load(std::memory_order_relaxed);
    return static_cast<int64_t>(std::time(nullptr));
}

void PinMilliseconds(int64_t milliseconds)
{
    // The value goes in before the flag is released. A reader that sees the flag through its
    // acquire load therefore also sees this value, not an older one.
    g_pinnedMilliseconds.store(milliseconds, std::memory_order_relaxed);
    g_millisecondsPinned.store(true, std::memory_order_release);
}

void UnpinMilliseconds()
{
    g_millisecondsPinned.store(false, std::memory_order_release);
}

void PinCurrentTime(int64_t seconds)
{
    // Same order as in PinMilliseconds, for the same reason.
    g_pinnedTime.store(seconds, std::memory_order_relaxed);
    g_timePinned.store(true, std::memory_order_release);
}

void UnpinCurrentTime()
{
    g_timePinned.store(false, std::memory_order_release);
}

ScopedClockPin::ScopedClockPin(int64_t milliseconds, int64_t seconds)
{
    PinMilliseconds(milliseconds);
    PinCurrentTime(seconds);
}

ScopedClockPin::~ScopedClockPin()
{
    UnpinMilliseconds();
    UnpinCurrentTime();
}

} // namespace pando::Utility
