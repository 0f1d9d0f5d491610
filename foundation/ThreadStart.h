#pragma once
// What a new thread is started with: the caller's function and argument.
// Shared by ThreadWin.cpp and ThreadPosix.cpp.

#include "Thread.h"

namespace pando::Threading::Platform {

struct StartBlock {
    Thread::Function function;
    void* argument;
};

} // namespace pando::Threading::Platform
