#pragma once
// Base of the process-wide objects: the derived constructor publishes the
// object in the class's static instance pointer and the destructor clears it.
// Users reach the object only through that pointer.

namespace pando::Utility {

template <class Derived>
class Singleton {
public:
    static Derived* s_instance;

    static Derived* Instance() { return s_instance; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    // The derived part is not built yet when this runs, which the sanitizer's
    // dynamic-type check would report; the pointer is only used after it is.
#if defined(__GNUC__)
    __attribute__((no_sanitize("vptr")))
#endif
    Singleton() { s_instance = static_cast<Derived*>(this); }
    virtual ~Singleton() { s_instance = nullptr; }
};

template <class Derived>
Derived* Singleton<Derived>::s_instance = nullptr;

} // namespace pando::Utility
