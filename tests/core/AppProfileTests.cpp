/*
 * Tests the profile object that works on a data folder: its published instance, its line files in
 * wide and narrow form, and its ini loading. The fixture gives every test a fresh ScratchFolder
 * member. Tests prepare files as raw bytes or read them back that way, so line ends and encoding
 * are checked as they stand on disk.
 */
#include "core/AppProfile.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "ScratchFolder.h"

using Utils::CAppProfile;

using WideLines = std::vector<std::wstring>;
using Lines = std::vector<std::string>;

namespace {

class ProfileInFolder : public ::testing::Test {
protected:
    ScratchFolder folder;
};

} // namespace

TEST(AppProfileKey, IsThirtyTwoUpperCaseHexDigits)
{
    const std::string key = CAppProfile::kApplicationKey;
    ASSERT_EQ(key.size(), 32u);
    // isdigit is undefined for negative char values, hence the cast. Lower-case hex letters fail
    // the test.
    for (const char c : key)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << key;
}

TEST_F(ProfileInFolder, PublishesItselfAndLoadsConfig)
{
    // The file has to exist before the profile is built, since the constructor loads it.
    WriteFileBytes(folder.File("config"), "[default]\r\nshow_risk_warning = 2024.03.05\r\n\r\n");
    {
        // The inner scope ends the profile's life, so the last check can see Instance() return to
        // null.
        CAppProfile profile(folder.Folder());
        EXPECT_EQ(CAppProfile::Instance(), &profile);
        EXPECT_EQ(profile.dataFolder, folder.Folder());
        EXPECT_EQ(profile.settings.path, folder.Folder() + "config");
        // The file says "default" and the lookup "Default": section names match without regard to
        // case, and the blanks around the equals sign are not part of the value.
        EXPECT_EQ(profile.settings.GetValue("Default", "show_risk_warning"), "2024.03.05");
    }
    EXPECT_EQ(CAppProfile::Instance(), nullptr);
}

TEST_F(ProfileInFolder, LinesGoOutAsUtf8WithCrLf)
{
    CAppProfile profile(folder.Folder());
    // The empty line must come out as a bare CR LF, and each of the four non-ASCII characters as
    // three bytes.
    const WideLines lines{L"13800000000?secret", L"", L"\u85CF\u54C1?\u5BC6\u7801"};
    ASSERT_TRUE(profile.WriteLines("accounts.dat", lines));
    EXPECT_EQ(ReadFileBytes(folder.File("accounts.dat")),
              "13800000000?secret\r\n\r\n\xE8\x97\x8F\xE5\x93\x81?\xE5\xAF\x86\xE7\xA0\x81\r\n");
}

TEST_F(ProfileInFolder, ReadingSkipsEmptyLines)
{
    CAppProfile profile(folder.Folder());
    ASSERT_TRUE(profile.WriteLines("accounts.dat", {L"first?1", L"", L"\u85CF\u54C1?2"}));
    // Starts filled, so the comparison also proves that reading replaces the old contents instead
    // of adding to them.
    WideLines lines{L"left over"};
    ASSERT_TRUE(profile.ReadLines("accounts.dat", lines));
    EXPECT_EQ(lines, (WideLines{L"first?1", L"\u85CF\u54C1?2"}));
}

TEST_F(ProfileInFolder, ReadingTakesBothLineEnds)
{
    // Mixes LF and CR LF, puts an empty line of each kind in the middle, and leaves the last line
    // without an end.
    WriteFileBytes(folder.File("accounts.dat"), "a?1\nb?2\r\n\r\n\nc?3");
    CAppProfile profile(folder.Folder());
    WideLines lines;
    ASSERT_TRUE(profile.ReadLines("accounts.dat", lines));
    EXPECT_EQ(lines, (WideLines{L"a?1", L"b?2", L"c?3"}));
}

TEST_F(ProfileInFolder, MissingFileReadsAsNoLines)
{
    CAppProfile profile(folder.Folder());
    WideLines lines{L"left over"};
    // A file that was never written counts as success, not as an error.
    EXPECT_TRUE(profile.ReadLines("accounts.dat", lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ProfileInFolder, NullNamesAreRefused)
{
    CAppProfile profile(folder.Folder());
    WideLines wide;
    Lines narrow;
    Utils::CIniFile store;
    EXPECT_FALSE(profile.ReadLines(nullptr, wide));
    EXPECT_FALSE(profile.WriteLines(nullptr, wide));
    EXPECT_FALSE(profile.ReadLinesA(nullptr, narrow));
    EXPECT_FALSE(profile.WriteLinesA(nullptr, narrow));
    EXPECT_FALSE(profile.LoadIniFile(nullptr, store));
}

TEST_F(ProfileInFolder, WritingIntoAMissingFolderReportsFailure)
{
    // A profile can be built on a folder that does not exist; the failure appears only when a file
    // is written.
    CAppProfile profile(folder.Folder() + "no such folder/");
    EXPECT_FALSE(profile.WriteLines("accounts.dat", {L"a?1"}));
    EXPECT_FALSE(profile.WriteLinesA("custom.lst", {"a"}));
}

TEST_F(ProfileInFolder, NarrowLinesKeepTheirBytes)
{
    CAppProfile profile(folder.Folder());
    // The first line is not valid UTF-8, so a conversion on the way would not preserve it.
    const Lines lines{"\xB2\xD8\xC6\xB7", "", "line 2"};
    ASSERT_TRUE(profile.WriteLinesA("custom.lst", lines));
    EXPECT_EQ(ReadFileBytes(folder.File("custom.lst")), "\xB2\xD8\xC6\xB7\r\n\r\nline 2\r\n");
    Lines read;
    ASSERT_TRUE(profile.ReadLinesA("custom.lst", read));
    // Three lines were written but two come back, because the narrow reader skips empty lines as
    // well.
    EXPECT_EQ(read, (Lines{"\xB2\xD8\xC6\xB7", "line 2"}));
}

TEST_F(ProfileInFolder, IniFilesLoadFromTheDataFolder)
{
    WriteFileBytes(folder.File("extra.ini"), "[Section]\nkey = value\n");
    CAppProfile profile(folder.Folder());
    Utils::CIniFile store;
    EXPECT_TRUE(profile.LoadIniFile("extra.ini", store));
    EXPECT_EQ(store.path, folder.Folder() + "extra.ini");
    // Both the section and the key are asked for in another case than the file uses.
    EXPECT_EQ(store.GetValue("section", "KEY"), "value");
}

TEST_F(ProfileInFolder, DirectoryTest)
{
    WriteFileBytes(folder.File("plain file"), "x");
    EXPECT_TRUE(CAppProfile::IsDirectory(folder.Folder()));
    // A plain file and a missing path give the same answer, so false does not tell them apart.
    EXPECT_FALSE(CAppProfile::IsDirectory(folder.File("plain file")));
    EXPECT_FALSE(CAppProfile::IsDirectory(folder.File("missing")));
}
