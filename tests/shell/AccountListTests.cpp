// The remembered accounts of "accounts.dat": file format, first-"?" split,
// skipped lines, protected, unreadable and legacy passwords, most recent last.
#include <gtest/gtest.h>

#include <windows.h>

#include <wincrypt.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/AppProfile.h"
#include "foundation/Base64.h"
#include "shell/CAccountListMgr.h"

namespace Utils {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::wstring>;

// A profile over a data folder of its own, removed afterwards.
class AccountFile : public ::testing::Test {
protected:
    // Process id and test name together give each test a folder of its own, so tests run at the
    // same time do not overwrite each other's file.
    AccountFile()
        : folder_(fs::temp_directory_path() /
                  ("ostrane-accounts-" + std::to_string(::GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          profile_(Prepare(folder_))
    {
    }
    ~AccountFile() override
    {
        // The overload with an error code does not throw. A file still held open would otherwise
        // end the program from within a destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string ReadBytes() const
    {
        // Binary, here and when writing: text mode would turn CR LF into LF and hide the line ends
        // that the tests compare.
        std::ifstream file(folder_ / "accounts.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::string& bytes) const
    {
        std::ofstream(folder_ / "accounts.dat", std::ios::binary) << bytes;
    }
    Lines Reread() const
    {
        // A new manager holds nothing from the one that wrote, so the result comes from the file
        // alone. Its lines are in the opened form, "account?password".
        CAccountListMgr reader;
        EXPECT_TRUE(reader.ReadAccountFile(profile_));
        return reader.lines;
    }

    // Runs while the members are being initialised. It clears what an earlier, broken-off run may
    // have left under the same name, and returns the path with the closing backslash for the
    // profile.
    static std::string Prepare(const fs::path& folder)
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder.string() + "\\";
    }

    // Must stay declared before profile_: members are initialised in declaration order, and
    // profile_ is built from this path.
    fs::path folder_;
    CAppProfile profile_;
};

// The text a protected password opens to, read with the platform's own call.
std::string Unprotect(const std::string& base64)
{
    std::string wrapped;
    // Breaks the file's single line into lines of 64 characters with a line feed after each, for
    // the decoder; 100 characters become one line of 64 and one of 36.
    for (std::size_t at = 0; at < base64.size(); at += 64) wrapped += base64.substr(at, 64) + "\n";
    // Base64 takes four characters for three bytes, so a buffer as long as the text is large
    // enough. count goes in as the room available and is used afterwards as the decoded length.
    std::string bytes(base64.size(), '\0');
    std::size_t count = bytes.size();
    pando::Utility::Base64Decode(wrapped, reinterpret_cast<unsigned char*>(bytes.data()), count);
    DATA_BLOB input{static_cast<DWORD>(count), reinterpret_cast<BYTE*>(bytes.data())};
    DATA_BLOB output{};
    // With the user interface forbidden, the call fails instead of opening a prompt that would
    // block the run. The marker text returned then makes the caller's comparison fail readably.
    if (!::CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)) {
        return "<cannot open>";
    }
    // The opened bytes are not zero-terminated, so the length is given. The copy has to be made
    // before the system's buffer is freed.
    std::string plain(reinterpret_cast<const char*>(output.pbData), output.cbData);
    ::LocalFree(output.pbData);
    return plain;
}

// The file form of a password protected for this user, with optional extra
// entropy (which stands for a key this program does not hold).
std::string ProtectedBase64(std::string plain, const char* entropy)
{
    DATA_BLOB input{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(plain.data())};
    std::string salt = entropy != nullptr ? entropy : "";
    DATA_BLOB extra{static_cast<DWORD>(salt.size()), reinterpret_cast<BYTE*>(salt.data())};
    DATA_BLOB output{};
    if (!::CryptProtectData(&input, L"test", entropy != nullptr ? &extra : nullptr, nullptr, nullptr,
                            CRYPTPROTECT_UI_FORBIDDEN, &output)) {
        ADD_FAILURE() << "CryptProtectData failed";
        return {};
    }
    std::string text = pando::Utility::Base64Encode(output.pbData, output.cbData);
    ::LocalFree(output.pbData);
    // The encoder's line feeds would split the account's line in the file, so they are taken out.
    std::erase(text, '\n');
    return text;
}

TEST_F(AccountFile, KeepsUtf8LinesWithCrLfAndProtectsOnlyTheSavedPassword)
{
    CAccountListMgr accounts;
    accounts.AddAccount(L"13800138000", L"secret");
    accounts.AddAccount(L"张三", L"");
    ASSERT_TRUE(accounts.WriteAccountFile(profile_));

    const std::string bytes = ReadBytes();
    EXPECT_EQ(bytes.find("secret"), std::string::npos) << bytes;
    const std::string firstPrefix = "13800138000?{DPAPI}";
    // Fatal, since the offsets below count from the end of this prefix.
    ASSERT_EQ(bytes.compare(0, firstPrefix.size(), firstPrefix), 0) << bytes;
    const std::size_t firstEnd = bytes.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string base64 = bytes.substr(firstPrefix.size(), firstEnd - firstPrefix.size());
    // Inside the stored password a line break would end the account's line early.
    EXPECT_EQ(base64.find_first_of("\r\n?"), std::string::npos);
    // Opened without extra entropy, so this also shows that the manager adds none when protecting.
    EXPECT_EQ(Unprotect(base64), "secret");
    // The account without a kept password: nothing after the "?".
    EXPECT_EQ(bytes.substr(firstEnd + 2), "\xE5\xBC\xA0\xE4\xB8\x89?\r\n");

    EXPECT_EQ(Reread(), (Lines{L"13800138000?secret", L"张三?"}));
}

TEST_F(AccountFile, ReadsPlainPasswordsOfOlderClientsAndProtectsThemWhenWrittenAgain)
{
    // A password without the "{DPAPI}" mark is taken as plain text. The second account has none,
    // and must not gain one by being rewritten.
    WriteBytes("13800138000?plain123\r\n13900139000?\r\n");
    CAccountListMgr accounts;
    ASSERT_TRUE(accounts.ReadAccountFile(profile_));
    EXPECT_EQ(accounts.lines, (Lines{L"13800138000?plain123", L"13900139000?"}));

    ASSERT_TRUE(accounts.WriteAccountFile(profile_));
    EXPECT_EQ(ReadBytes().find("plain123"), std::string::npos);
    // Protection changes the file alone: what is read back equals the lines held in memory.
    EXPECT_EQ(Reread(), accounts.lines);
}

// A protected password that this user cannot open (protected by someone
// else, on another machine, or damaged) is no password: the account stays,
// the user types the password, and nothing of the old text is written back.
TEST_F(AccountFile, AProtectedPasswordThatCannotBeOpenedReadsAsNone)
{
    const std::string sound = ProtectedBase64("secret", nullptr);
    // The ways to fail: nothing after the mark, characters outside Base64, valid Base64 that is no
    // protected data, data protected with extra entropy that the reader does not supply, and a
    // blob cut in half.
    const std::string cases[] = {
        "{DPAPI}",
        "{DPAPI}not base64!",
        "{DPAPI}QUJD",
        "{DPAPI}" + ProtectedBase64("secret", "another user's key"),
        "{DPAPI}" + sound.substr(0, sound.size() / 2),
    };
    for (const std::string& stored : cases) {
        SCOPED_TRACE(stored);
        // The sound second line shows that a password that cannot be opened does not stop or
        // disturb the reading of the lines after it.
        WriteBytes("13800138000?" + stored + "\r\n13900139000?{DPAPI}" + sound + "\r\n");
        CAccountListMgr accounts;
        ASSERT_TRUE(accounts.ReadAccountFile(profile_));
        EXPECT_EQ(accounts.lines, (Lines{L"13800138000?", L"13900139000?secret"}));
        // Starts non-empty to tell two outcomes apart: the account is known, so its empty password
        // must replace "typed", whereas an unknown account would leave it.
        std::wstring password = L"typed";
        accounts.FindPassword(L"13800138000", password);
        EXPECT_EQ(password, L"");

        ASSERT_TRUE(accounts.WriteAccountFile(profile_));
        const std::string bytes = ReadBytes();
        // The + 2 takes in the CR LF, so the whole first line is compared and nothing of the mark
        // or the old text can remain.
        EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2), "13800138000?\r\n");
    }
}

TEST_F(AccountFile, SplitsALineAtItsFirstQuestionMarkOnly)
{
    // The first "?" is at index 11, which gives the account its eleven digits; "pa?ss?" after it
    // is all password, including the "?" at the end.
    WriteBytes("13800138000?pa?ss?\r\n");
    CAccountListMgr accounts;
    ASSERT_TRUE(accounts.ReadAccountFile(profile_));
    std::wstring account;
    std::wstring password;
    ASSERT_TRUE(accounts.GetAccount(0, account, password));
    EXPECT_EQ(account, L"13800138000");
    EXPECT_EQ(password, L"pa?ss?");

    // Protected and read back whole.
    ASSERT_TRUE(accounts.WriteAccountFile(profile_));
    EXPECT_EQ(Reread(), (Lines{L"13800138000?pa?ss?"}));
}

TEST_F(AccountFile, SkipsLinesWithoutQuestionMarkAndEmptyLines)
{
    // Six lines: no "?", empty, an account, a lone "?", an empty one ended by a bare LF, and an
    // account. The lone "?" is kept, as an empty account with an empty password, since having the
    // separator is what counts.
    WriteBytes("garbage line\r\n\r\n13800138000?x\r\n?\r\n\n13900139000?\r\n");
    CAccountListMgr accounts;
    ASSERT_TRUE(accounts.ReadAccountFile(profile_));
    EXPECT_EQ(accounts.lines, (Lines{L"13800138000?x", L"?", L"13900139000?"}));
}

TEST_F(AccountFile, AMissingFileGivesNoAccounts)
{
    CAccountListMgr accounts;
    // An entry from before the call, to show that reading replaces the list. A missing file counts
    // as success, as on a first start.
    accounts.lines = {L"old?"};
    EXPECT_TRUE(accounts.ReadAccountFile(profile_));
    EXPECT_TRUE(accounts.lines.empty());
}

TEST_F(AccountFile, TheMostRecentlySavedAccountIsLast)
{
    CAccountListMgr accounts;
    for (const wchar_t* name : {L"A", L"B", L"C"}) accounts.AddAccount(name, name);
    // Saving A again moves its entry instead of adding a second: A, B, C becomes B, C, A, with the
    // new password.
    accounts.AddAccount(L"A", L"new");
    ASSERT_TRUE(accounts.WriteAccountFile(profile_));
    EXPECT_EQ(Reread(), (Lines{L"B?B", L"C?C", L"A?new"}));
}

// ---- the list in memory

TEST(AccountList, AddMovesTheAccountToTheEndAndRemoveTakesOnlyItsLine)
{
    CAccountListMgr accounts;
    accounts.lines = {L"A?1", L"B?2", L"C?3"};
    // The empty password replaces the stored "2": saving without a password forgets the earlier
    // one.
    accounts.AddAccount(L"B", L"");
    EXPECT_EQ(accounts.lines, (Lines{L"A?1", L"C?3", L"B?"}));
    accounts.RemoveAccount(L"A");
    EXPECT_EQ(accounts.lines, (Lines{L"C?3", L"B?"}));
    accounts.RemoveAccount(L"c");  // accounts compare exactly
    // No line has an empty account, so nothing matches and nothing is removed.
    accounts.RemoveAccount(L"");
    EXPECT_EQ(accounts.lines, (Lines{L"C?3", L"B?"}));
}

TEST(AccountList, AnAccountContainingAQuestionMarkIsNotRemembered)
{
    CAccountListMgr accounts;
    accounts.lines = {L"A?1"};
    // Stored as "a?b?pw", this would be read back as account "a" with password "b?pw", because a
    // line is split at its first "?". It is therefore refused and the list stays as it was.
    accounts.AddAccount(L"a?b", L"pw");
    EXPECT_EQ(accounts.lines, (Lines{L"A?1"}));
}

TEST(AccountList, FindPasswordLeavesThePasswordAloneForAnUnknownAccount)
{
    CAccountListMgr accounts;
    // A has two lines, which AddAccount would not produce but a file could hold.
    accounts.lines = {L"A?1", L"B?", L"A?2"};
    // Carried through all three lookups: X leaves "typed", B overwrites it with the empty
    // password, and A then fills in "1".
    std::wstring password = L"typed";
    accounts.FindPassword(L"X", password);
    EXPECT_EQ(password, L"typed");
    accounts.FindPassword(L"B", password);
    EXPECT_EQ(password, L"");
    accounts.FindPassword(L"A", password);
    EXPECT_EQ(password, L"1");  // the first line of the account
}

TEST(AccountList, GetAccountRefusesAnIndexOutsideTheLines)
{
    CAccountListMgr accounts;
    accounts.lines = {L"A?1"};
    // Both outputs start with a known text, to show that a refused index leaves them untouched.
    std::wstring account = L"keep";
    std::wstring password = L"keep";
    EXPECT_FALSE(accounts.GetAccount(-1, account, password));
    // With one line, index 1 is the first past the end, the edge that a comparison with "<=" would
    // let through.
    EXPECT_FALSE(accounts.GetAccount(1, account, password));
    EXPECT_EQ(account, L"keep");
    EXPECT_EQ(password, L"keep");
    EXPECT_TRUE(accounts.GetAccount(0, account, password));
    EXPECT_EQ(account, L"A");
    EXPECT_EQ(password, L"1");
}

}  // namespace
}  // namespace Utils
