// Windows only: the product version comes from the VERSIONINFO resource of an
// executable, through version.dll.
#include "core/AppProfile.h"

#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "ScratchFolder.h"

using Utils::CAppProfile;

namespace {

std::wstring BesideThisProgram(const std::wstring& name)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path, length);
    return self.substr(0, self.find_last_of(L"\\/") + 1) + name;
}

} // namespace

TEST(ProductVersion, ProfileReadsTheRunningProgramsVersion)
{
    ScratchFolder folder;
    CAppProfile profile(folder.Folder());
    EXPECT_EQ(profile.productVersion, L"2.0.5.0");
    EXPECT_EQ(profile.productVersionAnsi, "2.0.5.0");
}

TEST(ProductVersion, FirstTranslationOfAnotherProgramIsUsed)
{
    EXPECT_EQ(CAppProfile::ReadProductVersion(BesideThisProgram(L"version_probe.exe")), L"9.8.7.6 \u6D4B\u8BD5");
}

TEST(ProductVersion, ProgramWithoutVersionGivesEmptyText)
{
    EXPECT_EQ(CAppProfile::ReadProductVersion(BesideThisProgram(L"no such program.exe")), L"");
}
