/*
 * Counts a code request down: Start shows 120, the next 119 ticks show 119 to 1, and the 120th
 * reports the end.
 */
#include "shell/password/SmsCountdown.h"

namespace Dialogs {

SmsCountdown::Face SmsCountdown::Start()
{
    seconds_ = kSeconds;
    return Counting(seconds_);
}

SmsCountdown::Face SmsCountdown::Tick()
{
    // After Abort this goes from 0 to -1, so the test is <= 0 and the count is reset.
    --seconds_;
    if (seconds_ <= 0) {
        seconds_ = 0;
        return {L"重新发送", true, true};
    }
    return Counting(seconds_);
}

SmsCountdown::Face SmsCountdown::Counting(int seconds)
{
    return {std::to_wstring(seconds) + L"秒", false, false};
}

}  // namespace Dialogs
