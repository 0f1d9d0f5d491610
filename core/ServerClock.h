#pragma once
// The exchange's clock: the server time of the last synchronisation carried
// forward on the computer's millisecond tick (pando::Utility::GetMilliseconds,
// which tests pin). Server times are wall-clock seconds treated as UTC.

#include <cstdint>

namespace Core {

class ServerClock {
public:
    // Server times beyond this many seconds from 1970 are taken as this
    // value, so that no millisecond arithmetic can overflow.
    static constexpr int64_t kMaxSeconds = 1'000'000'000'000;

    // Starts at the computer's UTC clock moved to UTC+8.
    void StartFromComputerClock();
    // Synchronises to a server time in seconds (command 15).
    void Synchronise(int64_t serverSeconds);

    int64_t NowMilliseconds() const;
    int64_t NowSeconds() const { return NowMilliseconds() / 1000; }

    int64_t SyncTick() const { return syncTick_; }
    int64_t SyncServerMilliseconds() const { return syncServerMs_; }

private:
    int64_t syncTick_ = 0;
    int64_t syncServerMs_ = 0;
};

} // namespace Core
