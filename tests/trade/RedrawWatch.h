// Records the WM_SETREDRAW messages a window gets, each with a figure read
// as it arrives (a grid's row count), by subclassing the window while the
// watch lives. A grid that fills a reply's rows with redraw off gets "off"
// before the first row and "on" after the last, so a reply of any length
// costs one layout and one paint.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace Views::Trade::Testing {

class RedrawWatch {
public:
    struct Event {
        bool on;
        int figure;
        bool operator==(const Event&) const = default;
    };

    RedrawWatch(HWND window, std::function<int()> figure) : window_(window), figure_(std::move(figure))
    {
        ::SetPropW(window_, kProperty, this);
        previous_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    ~RedrawWatch()
    {
        if (::IsWindow(window_)) {
            ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
            ::RemovePropW(window_, kProperty);
        }
    }
    RedrawWatch(const RedrawWatch&) = delete;
    RedrawWatch& operator=(const RedrawWatch&) = delete;

    // Whether redraw was turned off and on again in pairs, and the last "on"
    // came with the figure given.
    bool FilledWithRedrawOff(int figure) const
    {
        if (events.empty() || events.size() % 2 != 0 || events.back() != Event{true, figure})
            return false;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].on != (i % 2 == 1))
                return false;
        }
        return true;
    }

    std::vector<Event> events;

private:
    static constexpr const wchar_t* kProperty = L"Ostrane.Test.RedrawWatch";

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* watch = static_cast<RedrawWatch*>(::GetPropW(window, kProperty));
        if (message == WM_SETREDRAW)
            watch->events.push_back({wParam != FALSE, watch->figure_()});
        return ::CallWindowProcW(watch->previous_, window, message, wParam, lParam);
    }

    HWND window_;
    std::function<int()> figure_;
    WNDPROC previous_ = nullptr;
};

}  // namespace Views::Trade::Testing
