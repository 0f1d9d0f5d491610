// "custom.lst": the exact bytes written, what loading reads back, and the log
// entries of both.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "core/AppProfile.h"
#include "core/ClientCore.h"
#include "core/CustomLists.h"
#include "core/MarketDataObserver.h"
#include "tests/ProcessTempPath.h"
#include "tests/core/LogCapture.h"

namespace {

using Core::CustomLists;
using MarketDataTesting::LogCapture;
using Model = Core::ClientCore<Core::NullMarketDataObserver>;

// Runs the model's save and load of custom lists against a real file in a folder of the test's
// own. The fixture empties that folder and builds the profile on it before the model; tests then
// go one way through SaveCustomItems or AddCustomItem and compare raw bytes, or the other way
// through WriteFile and LoadCustomItems and compare the lists. A second Model built without
// arguments reads the same file, so round trips need no extra wiring. LogCapture has to exist
// before the call whose entries are checked.
class CustomListFileTest : public ::testing::Test {
protected:
    CustomListFileTest()
        : folder_(ProcessTempPath("ostrane-custom-" + CurrentTestName())),
          profile_(PrepareFolder(folder_))
    {
    }

    // The test's name, usable as one folder name (a parameterized test's
    // name holds a "/").
    static std::string CurrentTestName()
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

    ~CustomListFileTest() override
    {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do; PrepareFolder uses the throwing one, so a bad setup stops the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    static std::string PrepareFolder(const std::filesystem::path& folder)
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Appending an empty name leaves a trailing separator on the returned path.
        return (folder / "").string();
    }

    std::string FileBytes() const
    {
        // Binary mode keeps "\r\n" as two bytes on Windows too. A file that can't be opened gives
        // an empty string.
        std::ifstream file(folder_ / "custom.lst", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    void WriteFile(const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a load follows.
        std::ofstream(folder_ / "custom.lst", std::ios::binary) << bytes;
    }

    // Must stay declared before profile_, whose initializer reads it; members are built in
    // declaration order.
    std::filesystem::path folder_;
    Utils::CAppProfile profile_;
    Model core;
};

TEST_F(CustomListFileTest, SaveThenLoadRoundTrips)
{
    LogCapture log;
    core.customLists[1] = {L"B2", L"A1"};
    core.customLists[3] = {};

    core.SaveCustomItems();
    // Each list is a line with group and count, then a line of sorted codes, each followed by a
    // space. The empty group 3 still gets both lines.
    EXPECT_EQ(FileBytes(), "1 2\r\nA1 B2 \r\n3 0\r\n\r\n");

    // Loading into a fresh model proves the lists come from the file and not from memory.
    Model loaded;
    loaded.LoadCustomItems();
    EXPECT_EQ(loaded.customLists, (CustomLists{{1, {L"A1", L"B2"}}, {3, {}}}));
    EXPECT_TRUE(log.ContainsInOrder({"Save custom items", "2 custom items saved", "Save custom items completed",
                                     "Load custom items", "2 custom items loaded", "Load custom items completed"}));
}

// No explicit save here: AddCustomItem writes the file itself.
TEST_F(CustomListFileTest, CodeAddedTwiceIsWrittenOnce)
{
    core.AddCustomItem(2, L"A1");
    core.AddCustomItem(2, L"A1");
    EXPECT_EQ(FileBytes(), "2 1\r\nA1 \r\n");
}

// The file is in the ANSI code page (936 on the users' machines).
TEST_F(CustomListFileTest, ChineseCodesUseTheAnsiCodePage)
{
    core.customLists[2] = {L"藏品01"};
    core.SaveCustomItems();
    // The literal is split because a hex escape would swallow the digits "01" that follow it.
    EXPECT_EQ(FileBytes(), "2 1\r\n\xB2\xD8\xC6\xB7" "01 \r\n");

    Model loaded;
    loaded.LoadCustomItems();
    EXPECT_EQ(loaded.customLists, core.customLists);
}

TEST_F(CustomListFileTest, GroupZeroAndUnwritableCodesAreNotSaved)
{
    core.customLists[0] = {L"X1"};
    core.customLists[1] = {L"A1", L"", L"B 2"};
    core.SaveCustomItems();
    // The count is 1, not 3: it covers the codes written. "B 2" would read back as two tokens and
    // an empty code as none, shifting what follows.
    EXPECT_EQ(FileBytes(), "1 1\r\nA1 \r\n");

    Model loaded;
    loaded.LoadCustomItems();
    EXPECT_EQ(loaded.customLists, (CustomLists{{1, {L"A1"}}}));
}

TEST_F(CustomListFileTest, AddingToGroupZeroDoesNothing)
{
    core.AddCustomItem(0, L"A1");
    EXPECT_TRUE(core.customLists.empty());
}

// Files read back: the lists they give and the number the log reports.

struct LoadCase {
    const char* what;
    std::string file;
    CustomLists lists;
    // Expected log line; its number counts codes announced, so "A1 A1 B2" gives 3 though the list
    // holds 2.
    std::string loadedLine;
};

// GoogleTest prints a failing parameter with this instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const LoadCase& c)
{
    return out << c.what;
}

// WithParamInterface adds only the parameter, as the fixture already brings the ::testing::Test
// base.
class CustomListLoadTest : public CustomListFileTest, public ::testing::WithParamInterface<LoadCase> {};

// Line breaks don't bound a list. With "1 3", "A1 B2" and then "2 1", group 1 takes A1, B2 and the
// 2 meant as a group number; the leftover "1 C3" yields no list.
TEST_P(CustomListLoadTest, ReadsTheListsAndLogsTheCodesAnnounced)
{
    const LoadCase& c = GetParam();
    WriteFile(c.file);
    LogCapture log;
    core.LoadCustomItems();
    EXPECT_EQ(core.customLists, c.lists);
    EXPECT_TRUE(log.ContainsInOrder({"Load custom items", c.loadedLine, "Load custom items completed"}))
        << ::testing::PrintToString(log.Entries());
}

// Group 0 means "no group": its codes in a file are skipped, so they are not
// read as the numbers of the groups that follow, nor counted.
INSTANTIATE_TEST_SUITE_P(
    Files, CustomListLoadTest,
    ::testing::Values(
        LoadCase{"a duplicate code is loaded once", "1 3\r\nA1 A1 B2 \r\n", {{1, {L"A1", L"B2"}}},
                 "3 custom items loaded"},
        LoadCase{"the codes of group 0 are skipped", "0 2\r\n600001 600002 \r\n1 1\r\nA1 \r\n",
                 {{1, {L"A1"}}}, "1 custom items loaded"},
        LoadCase{"reading stops at the first token that is not a number",
                 "1 1\r\nA1 \r\nabc 2\r\nB1 B2 \r\n4 1\r\nC1 \r\n", {{1, {L"A1"}}}, "1 custom items loaded"},
        LoadCase{"a count larger than the codes takes the next tokens", "1 3\r\nA1 B2 \r\n2 1\r\nC3 \r\n",
                 {{1, {L"A1", L"B2", L"2"}}}, "3 custom items loaded"}));

TEST_F(CustomListFileTest, LoadingAddsToTheListsInMemory)
{
    core.customLists[5] = {L"Z9"};
    WriteFile("1 1\r\nA1 \r\n");
    core.LoadCustomItems();
    EXPECT_EQ(core.customLists, (CustomLists{{1, {L"A1"}}, {5, {L"Z9"}}}));
}

TEST_F(CustomListFileTest, MissingFileLeavesTheListsAndSaysSo)
{
    LogCapture log;
    core.customLists[1] = {L"A1"};
    core.LoadCustomItems();
    EXPECT_EQ(core.customLists, (CustomLists{{1, {L"A1"}}}));
    EXPECT_TRUE(log.ContainsInOrder({"Load custom items", "custom.lst not found"}));
}

TEST_F(CustomListFileTest, UnwritableFileKeepsTheChangeInMemory)
{
    LogCapture log;
    // remove_all in the destructor deletes this folder as well.
    std::filesystem::create_directories(folder_ / "custom.lst"); // a folder where the file should be
    core.AddCustomItem(1, L"A1");
    EXPECT_EQ(core.customLists, (CustomLists{{1, {L"A1"}}}));
    EXPECT_TRUE(log.ContainsInOrder({"Save custom items", "cannot open custom.lst for writing"}));
}

// A disk that is full takes the open and loses the bytes: the loss is
// logged, not a count of codes saved. (The host build only: it needs
// /dev/full in the file's place.)
TEST_F(CustomListFileTest, FailedWriteIsLoggedAndKeepsTheListsInMemory)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs /dev/full";
#else
    std::error_code error;
    // Opening through the link succeeds and writing fails for lack of space, unlike the folder
    // case above, where the open itself fails.
    std::filesystem::create_symlink("/dev/full", folder_ / "custom.lst", error);
    if (error)
        GTEST_SKIP() << "no /dev/full to write to: " << error.message();
    LogCapture log;
    core.AddCustomItem(1, L"A1");
    EXPECT_EQ(core.customLists, (CustomLists{{1, {L"A1"}}}));
    EXPECT_TRUE(log.ContainsInOrder({"Save custom items", "cannot write custom.lst"}));
    // ContainsInOrder shows only that entries are present, so the absence of a success count needs
    // its own pass.
    for (const std::string& entry : log.Entries())
        EXPECT_EQ(entry.find("custom items saved"), std::string::npos) << entry;
#endif
}

} // namespace
