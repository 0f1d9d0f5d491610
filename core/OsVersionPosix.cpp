/*
 * Reads up to three leading numbers of the kernel release; a number that cannot be read stays 0.
 */
#include "OsVersion.h"

#include <cstdio>
#include <sys/utsname.h>

namespace Core {

OsVersion QueryOsVersion()
{
    OsVersion version;
    utsname name = {};
    if (uname(&name) == 0) {
        unsigned major = 0, minor = 0, build = 0;
        std::sscanf(name.release, "%u.%u.%u", &major, &minor, &build);
        version = OsVersion{major, minor, build};
    }
    return version;
}

} // namespace Core
