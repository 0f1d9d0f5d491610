#pragma once
// The delays between attempts to reach the quote server while it cannot be
// reached: 1 s, doubling with every failed attempt, at most 30 s.

namespace Core {

class ReconnectBackoff {
public:
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kLongestDelayMs = 30000;

    // The delay before the next attempt; every call doubles the one after.
    int NextDelayMs();
    // After a connection that held, the next failure waits kFirstDelayMs.
    void Reset() { nextDelayMs_ = kFirstDelayMs; }

private:
    int nextDelayMs_ = kFirstDelayMs;
};

} // namespace Core
