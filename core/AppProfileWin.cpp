/*
 * Finds the per-user folder and reads version text through the wide Windows calls, converting to
 * ANSI only for the folder path the class keeps. The version functions are looked up in
 * version.dll at run time, so a missing library costs only the version text. TryReadProductVersion
 * fetches the executable's version block and hands it to QueryProductVersion, which reads the
 * language pair first because the text's key is built from it.
 */
#include "AppProfile.h"

#include <cstdio>
#include <vector>

#include <windows.h>
#include <shlobj.h>

#include "foundation/TextConversion.h"

namespace Utils {

namespace {

using GetSizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
using GetInfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
using QueryValueFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

constexpr size_t kMaxVersionCharacters = 1023;

template <class Function>
Function Lookup(HMODULE library, const char* name)
{
    // Through the generic function type, which GCC accepts as a cast source.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

bool IsDirectoryW(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The pair becomes eight hex digits: language 0x0409 and code page 0x04b0 give
// "\StringFileInfo\040904b0\ProductVersion", 39 characters, which fits the buffer.
std::wstring ProductVersionKey(WORD language, WORD codePage)
{
    char key[64];
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\ProductVersion", language, codePage);
    return pando::Utility::AnsiToWide(key);
}

// The version text of a loaded version block, or the empty text.
std::wstring QueryProductVersion(QueryValueFunction query, const void* block)
{
    void* translation = nullptr;
    UINT translationBytes = 0;
    if (!query(block, L"\\VarFileInfo\\Translation", &translation, &translationBytes) || translationBytes < 4)
        return {};
    const auto* pair = static_cast<const WORD*>(translation);
    void* value = nullptr;
    UINT characters = 0;
    if (!query(block, ProductVersionKey(pair[0], pair[1]).c_str(), &value, &characters) || value == nullptr)
        return {};
    // The value points into the block, so the text is copied out. The count may include the
    // closing zero, hence the cut at the first zero.
    std::wstring text(static_cast<const wchar_t*>(value), characters < kMaxVersionCharacters ? characters : kMaxVersionCharacters);
    const size_t zero = text.find(L'\0');
    if (zero != std::wstring::npos)
        text.resize(zero);
    return text;
}

} // namespace

std::string CAppProfile::LocateDataFolder()
{
    wchar_t roaming[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, roaming)))
        return ".\\";
    const std::wstring folder = std::wstring(roaming) + L"\\MV_" + pando::Utility::AnsiToWide(kApplicationKey) + L"\\";
    // The result of the creation is not looked at; the check after it decides, so a folder made by
    // another process in the meantime is accepted.
    if (!IsDirectoryW(folder))
        CreateDirectoryW(folder.c_str(), nullptr);
    // A file in the folder's place would leave every data file unopenable.
    if (!IsDirectoryW(folder))
        return ".\\";
    return pando::Utility::WideToAnsi(folder);
}

std::wstring CAppProfile::RunningExecutablePath()
{
    std::vector<wchar_t> path(MAX_PATH);
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A full buffer means the path was cut, so only a shorter length is accepted. The size
        // doubles from 260 up to 33280, where a path that still does not fit gives the empty text.
        if (length < path.size())
            return std::wstring(path.data(), length);
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

bool CAppProfile::TryReadProductVersion(const std::wstring& executablePath, std::wstring& version)
{
    version.clear();
    HMODULE library = LoadLibraryW(L"version.dll");
    if (library == nullptr)
        return false;
    const auto getSize = Lookup<GetSizeFunction>(library, "GetFileVersionInfoSizeW");
    const auto getInfo = Lookup<GetInfoFunction>(library, "GetFileVersionInfoW");
    const auto queryValue = Lookup<QueryValueFunction>(library, "VerQueryValueW");
    if (getSize == nullptr || getInfo == nullptr || queryValue == nullptr) {
        FreeLibrary(library);
        return false;
    }

    DWORD ignored = 0;
    const DWORD size = getSize(executablePath.c_str(), &ignored);
    if (size > 0) {
        std::vector<unsigned char> block(size);
        if (getInfo(executablePath.c_str(), 0, size, block.data()))
            version = QueryProductVersion(queryValue, block.data());
    }
    // The looked-up functions are valid only while the library is loaded, so it is released after
    // the last call. The result is true even when the executable has no version block.
    FreeLibrary(library);
    return true;
}

bool CAppProfile::IsDirectory(const std::string& path)
{
    return IsDirectoryW(pando::Utility::AnsiToWide(path));
}

} // namespace Utils
