#pragma once
// The operating system's version numbers, for the "version windows" line.
// Windows asks the system (OsVersionWin.cpp); the host build reads the kernel
// release (OsVersionPosix.cpp).

#include <cstdint>

namespace Core {

struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
};

OsVersion QueryOsVersion();

} // namespace Core
