#pragma once
// The per-user side of the installation: the data folder under the roaming
// application-data folder ("\MV_<application key>\"), the product version of
// the running executable, the per-user settings store "config", and whole
// line files in the data folder.

#include <string>
#include <vector>

#include "IniFile.h"
#include "foundation/Singleton.h"

namespace Utils {

class CAppProfile : public pando::Utility::Singleton<CAppProfile> {
public:
    // The program's application key, shared with the web service client.
    static const char* const kApplicationKey;

    // Finds or creates the data folder, loads "config", reads the version.
    CAppProfile();
    // Uses the given data folder (ending with a path separator) instead of
    // the per-user one; for tests.
    explicit CAppProfile(std::string dataFolder);
    ~CAppProfile() override;

    // The non-empty lines of data folder + fileName, converted from UTF-8.
    // False only for a null name; a missing file gives no lines and true.
    bool ReadLines(const char* fileName, std::vector<std::wstring>& lines) const;
    // Each line as UTF-8 and CR LF, truncating the file. False for a null
    // name and when the file cannot be written.
    bool WriteLines(const char* fileName, const std::vector<std::wstring>& lines) const;
    // The same without conversion.
    bool ReadLinesA(const char* fileName, std::vector<std::string>& lines) const;
    bool WriteLinesA(const char* fileName, const std::vector<std::string>& lines) const;
    // Points the store at data folder + fileName and loads it.
    bool LoadIniFile(const char* fileName, CIniFile& store) const;
    static bool IsDirectory(const std::string& path);

    // The ProductVersion text of an executable's VERSIONINFO resource (its
    // first translation), or the empty text (always empty on the host).
    static std::wstring ReadProductVersion(const std::wstring& executablePath);

    std::string dataFolder;          // ANSI code page, ends with the separator
    std::wstring productVersion;     // empty when it cannot be read
    std::string productVersionAnsi;
    CIniFile settings;               // dataFolder + "config"

private:
    void LoadSettingsAndVersion();

    // Platform parts (AppProfileWin.cpp, AppProfilePosix.cpp).
    static std::string LocateDataFolder();
    static std::wstring RunningExecutablePath();
    // False when the platform's version library is missing; the text may
    // still be empty when it is there.
    static bool TryReadProductVersion(const std::wstring& executablePath, std::wstring& version);
};

} // namespace Utils
