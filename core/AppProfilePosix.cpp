#include "AppProfile.h"

#include <cstdlib>

#include <sys/stat.h>

namespace Utils {

// The host build keeps its data in "$HOME/.MV_<key>/", or in the working
// directory when there is no home.
std::string CAppProfile::LocateDataFolder()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return "./";
    const std::string folder = std::string(home) + "/.MV_" + kApplicationKey + "/";
    if (!IsDirectory(folder))
        mkdir(folder.c_str(), 0700);
    return IsDirectory(folder) ? folder : "./";
}

std::wstring CAppProfile::RunningExecutablePath()
{
    return {};
}

bool CAppProfile::TryReadProductVersion(const std::wstring&, std::wstring& version)
{
    version.clear();
    return false;
}

bool CAppProfile::IsDirectory(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace Utils
