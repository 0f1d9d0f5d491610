// Windows only: the "versionNumber" the program signs every request with,
// taken from the version resource of the built program itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "FakeTransport.h"
#include "core/AppProfile.h"
#include "foundation/TextConversion.h"
#include "networking/RestApi.h"
#include "tests/ProcessTempPath.h"

namespace Networking {
namespace {

// The built program as a Windows path (the build runs on the Unix side, whose
// root is drive Z: under Wine).
std::wstring ProgramPath()
{
    std::wstring path = pando::Utility::Utf8ToWide(OSTRANE_PROGRAM_PATH);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path.rfind(L"\\", 0) == 0 ? L"Z:" + path : path;
}

TEST(ProgramVersion, ProductVersionHasFourParts)
{
    const std::wstring version = Utils::CAppProfile::ReadProductVersion(ProgramPath());
    EXPECT_EQ(3, std::count(version.begin(), version.end(), L'.')) << pando::Utility::WideToUtf8(version);
}

TEST(ProgramVersion, RequestsCarryTheVersionWithoutItsBuildNumber)
{
    const std::filesystem::path folder = ProcessTempPath("ostrane-program-version");
    std::filesystem::create_directories(folder);
    Utils::CAppProfile profile(folder.string() + "\\");
    profile.productVersion = Utils::CAppProfile::ReadProductVersion(ProgramPath());
    profile.productVersionAnsi = pando::Utility::WideToUtf8(profile.productVersion);

    auto owned = std::make_unique<Testing::FakeTransport>();
    Testing::FakeTransport& transport = *owned;
    RestApi client(L"http://127.0.0.1:8080", std::move(owned));
    client.SetLogWriter([](const std::string&) {});
    client.GetClientVersion(nullptr);
    ASSERT_EQ(1u, transport.jobs.size());
    const std::string& body = transport.jobs.front()->body;
    EXPECT_NE(std::string::npos, body.find("&versionNumber=" OSTRANE_EXPECTED_VERSION_NUMBER "&")) << body;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Networking
