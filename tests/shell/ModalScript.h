// Plays the user inside a dialog's modal loop: steps run one after the
// other on a 20 ms thread timer, each returning false to be tried again on
// the next tick. After the time limit the dialog is ended with -1: a limit
// well above a slow run's (a test program among eight others under Wine
// took 33 s for a dozen steps).
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

namespace Dialogs::Testing {

class ModalScript {
public:
    using Step = std::function<bool()>;

    ModalScript(HWND* dialog, std::vector<Step> steps, std::chrono::seconds limit = std::chrono::seconds(120))
        : dialog_(dialog), steps_(std::move(steps)), limit_(limit)
    {
        current_ = this;
        started_ = std::chrono::steady_clock::now();
        timer_ = ::SetTimer(nullptr, 0, 20, &ModalScript::Tick);
    }
    ~ModalScript()
    {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    bool Finished() const { return next_ == steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalScript* script = current_;
        if (script == nullptr || script->running_ || *script->dialog_ == nullptr ||
            !::IsWindowVisible(*script->dialog_)) {
            return;
        }
        script->running_ = true;
        if (std::chrono::steady_clock::now() - script->started_ > script->limit_) {
            ::EndDialog(*script->dialog_, -1);
        } else if (!script->Finished() && script->steps_[script->next_]()) {
            ++script->next_;
        }
        script->running_ = false;
    }

    static inline ModalScript* current_ = nullptr;
    HWND* dialog_;
    std::vector<Step> steps_;
    std::chrono::seconds limit_;
    std::size_t next_ = 0;
    bool running_ = false;
    UINT_PTR timer_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace Dialogs::Testing
