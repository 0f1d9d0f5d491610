// The "发送验证码" button's countdown: 120 seconds after a code request the
// button may be pressed again. The window's one-second timer calls Tick and
// shows what it answers; a refused request ends the countdown at the next
// tick.
#pragma once

#include <string>

namespace Dialogs {

class SmsCountdown {
public:
    static constexpr int kSeconds = 120;

    struct Face {
        std::wstring text;     // "%d秒" while counting, "重新发送" at the end
        bool enabled = false;  // the button usable again
        bool finished = false; // the timer may stop
    };

    // A code was requested: the face right after the request ("120秒").
    Face Start();
    // One second passed.
    Face Tick();
    // The request was refused.
    void Abort() { seconds_ = 0; }

    bool Running() const { return seconds_ > 0; }
    int Seconds() const { return seconds_; }

private:
    static Face Counting(int seconds);

    int seconds_ = 0;
};

}  // namespace Dialogs
