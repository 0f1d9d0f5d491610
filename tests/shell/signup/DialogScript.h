// Plays the user inside a dialog's own modal loop: steps run one after the
// other on a 20 ms thread timer; a step returns false to be tried again on
// the next tick. Steps start once the dialog is shown; after 120 s (well above
// a slow run's, under Wine beside other test programs) the dialog is ended
// with -1.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

namespace Testing {

template <class Dialog>
class DialogScript {
public:
    using Step = std::function<bool()>;

    DialogScript(Dialog& dialog, std::vector<Step> steps) : dialog_(dialog), steps_(std::move(steps))
    {
        current_ = this;
        started_ = std::chrono::steady_clock::now();
        timer_ = ::SetTimer(nullptr, 0, 20, &DialogScript::Tick);
    }
    ~DialogScript()
    {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    bool Finished() const { return next_ == steps_.size(); }
    // Where a dialog the deadline ended stood: the step the script was at
    // (all of them when it had finished and the dialog stayed open).
    bool RanOut() const { return ranOut_; }
    std::size_t StepsDone() const { return next_; }
    std::size_t Steps() const { return steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        DialogScript* script = current_;
        if (script == nullptr || script->dialog_.m_hWnd == nullptr || script->running_ ||
            !::IsWindowVisible(script->dialog_.m_hWnd)) {
            return;
        }
        script->running_ = true;
        if (std::chrono::steady_clock::now() - script->started_ > std::chrono::seconds(120)) {
            script->ranOut_ = true;
            script->dialog_.EndDialog(-1);
        } else if (!script->Finished() && script->steps_[script->next_]()) {
            ++script->next_;
        }
        script->running_ = false;
    }

    static inline DialogScript* current_ = nullptr;
    Dialog& dialog_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool running_ = false;
    bool ranOut_ = false;
    UINT_PTR timer_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace Testing
