// Installs a replacement handler for one of the layer's funnels (message
// boxes, modal runs, shell opens) for the lifetime of the object, and puts
// the previous one back afterwards. Used by tests.
#pragma once

#include <utility>

namespace ATL {

template <class Handler, Handler (*Set)(Handler)>
class ScopedHandler {
public:
    explicit ScopedHandler(Handler handler) : previous_(Set(std::move(handler))) {}
    ~ScopedHandler() { Set(std::move(previous_)); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    Handler previous_;
};

}  // namespace ATL
