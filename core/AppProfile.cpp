/*
 * Joins file names to one data folder and moves whole text files between disk and line vectors.
 * Both constructors settle dataFolder first and then load the settings and the version, since the
 * settings path is built from it. The wide readers and writers convert text around the same two
 * raw helpers that the A versions call directly. Folder and name are joined as they are, so
 * dataFolder must already end with its separator.
 */
#include "AppProfile.h"

#include <cstdio>
#include <fstream>

#include "Logger.h"
#include "foundation/TextConversion.h"

namespace Utils {

const char* const CAppProfile::kApplicationKey = "8F3A2C7D5E1B4096A7C3D2E1F0B9A8C7";

namespace {

// Clears the result before opening, so a file that cannot be opened leaves no old lines behind and
// still counts as success. Empty lines are dropped, so a list written with empty entries comes
// back shorter.
bool ReadRawLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return true;
    std::string line;
    while (std::getline(file, line)) {
        // Binary mode leaves the CR in the line, so it is removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return true;
}

bool WriteRawLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = true;
    for (const std::string& line : lines) {
        const std::string bytes = line + "\r\n";
        // The write stands before the && so that later lines are still tried after a failure,
        // while one failure keeps the result false.
        written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && written;
    }
    // Closing flushes buffered bytes and can fail itself; it comes first so that the file is
    // closed even after a failed write.
    return std::fclose(file) == 0 && written;
}

} // namespace

CAppProfile::CAppProfile() : dataFolder(LocateDataFolder())
{
    LoadSettingsAndVersion();
}

CAppProfile::CAppProfile(std::string folder) : dataFolder(std::move(folder))
{
    LoadSettingsAndVersion();
}

CAppProfile::~CAppProfile() = default;

void CAppProfile::LoadSettingsAndVersion()
{
    g_logger.Write("Data Path = " + dataFolder);
    settings.path = dataFolder + "config";
    settings.Load();
    if (TryReadProductVersion(RunningExecutablePath(), productVersion)) {
        productVersionAnsi = pando::Utility::WideToAnsi(productVersion);
        g_logger.Write("client ver " + productVersionAnsi);
    }
}

bool CAppProfile::ReadLines(const char* fileName, std::vector<std::wstring>& lines) const
{
    if (fileName == nullptr)
        return false;
    std::vector<std::string> raw;
    ReadRawLines(dataFolder + fileName, raw);
    lines.clear();
    for (const std::string& line : raw) {
        std::wstring converted = pando::Utility::Utf8ToWide(line);
        if (!converted.empty())
            lines.push_back(std::move(converted));
    }
    return true;
}

bool CAppProfile::WriteLines(const char* fileName, const std::vector<std::wstring>& lines) const
{
    if (fileName == nullptr)
        return false;
    std::vector<std::string> raw;
    raw.reserve(lines.size());
    for (const std::wstring& line : lines)
        raw.push_back(pando::Utility::WideToUtf8(line));
    return WriteRawLines(dataFolder + fileName, raw);
}

bool CAppProfile::ReadLinesA(const char* fileName, std::vector<std::string>& lines) const
{
    if (fileName == nullptr)
        return false;
    return ReadRawLines(dataFolder + fileName, lines);
}

bool CAppProfile::WriteLinesA(const char* fileName, const std::vector<std::string>& lines) const
{
    if (fileName == nullptr)
        return false;
    return WriteRawLines(dataFolder + fileName, lines);
}

bool CAppProfile::LoadIniFile(const char* fileName, CIniFile& store) const
{
    if (fileName == nullptr)
        return false;
    store.path = dataFolder + fileName;
    return store.Load();
}

std::wstring CAppProfile::ReadProductVersion(const std::wstring& executablePath)
{
    std::wstring version;
    TryReadProductVersion(executablePath, version);
    return version;
}

} // namespace Utils
