/*
 * Asks Windows for its major, minor and build numbers.
 */
#include "OsVersion.h"

#include <windows.h>

namespace Core {

OsVersion QueryOsVersion()
{
    OSVERSIONINFOW info = {};
    // GetVersionExW fails unless the structure's size is filled in first.
    info.dwOSVersionInfoSize = sizeof info;
    OsVersion version;
    if (GetVersionExW(&info)) {
        version.major = info.dwMajorVersion;
        version.minor = info.dwMinorVersion;
        version.build = info.dwBuildNumber;
    }
    return version;
}

} // namespace Core
