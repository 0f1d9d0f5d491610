// Steps run one by one from a thread timer while a modal loop runs (a
// dialog's own, or the product's); a step answers false to be tried again
// at the next tick. Given the dialog's window handle, the script waits for
// the window and ends the dialog with -1 when the script has not ended it
// within the limit.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Views::Trade::Testing {

class TimerScript {
public:
    using Step = std::function<bool()>;

    // dialog points at the dialog's handle (m_hWnd), read at each tick; null
    // when the steps find their window themselves.
    TimerScript(const HWND* dialog, std::vector<Step> steps, std::chrono::milliseconds interval,
                std::chrono::seconds limit = std::chrono::seconds(30))
        : dialog_(dialog), steps_(std::move(steps)), limit_(limit)
    {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, static_cast<UINT>(interval.count()), &TimerScript::OnTimer);
    }

    ~TimerScript()
    {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }

    TimerScript(const TimerScript&) = delete;
    TimerScript& operator=(const TimerScript&) = delete;

    bool Finished() const { return next_ == steps_.size(); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        TimerScript* script = current_;
        if (script == nullptr || script->running_ || script->WaitsForTheDialog())
            return;
        script->running_ = true;
        if (script->dialog_ != nullptr && std::chrono::steady_clock::now() - script->started_ > script->limit_)
            ::EndDialog(*script->dialog_, -1);
        else if (script->next_ < script->steps_.size() && script->steps_[script->next_]())
            ++script->next_;
        script->running_ = false;
    }

    bool WaitsForTheDialog() const { return dialog_ != nullptr && *dialog_ == nullptr; }

    static inline TimerScript* current_ = nullptr;
    const HWND* dialog_;
    std::vector<Step> steps_;
    std::chrono::seconds limit_;
    std::size_t next_ = 0;
    bool running_ = false;
    UINT_PTR timer_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace Views::Trade::Testing
