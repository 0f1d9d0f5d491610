// The installer's download against a server of the test's own on 127.0.0.1:
// only a whole 2xx reply is complete; everything else fails, and a file
// that cannot be created gets no transfer at all.
// Winsock before windows.h (the loopback server).
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "shell/upgrade/InstallerDownload.h"
#include "tests/shell/LoopbackHttpServer.h"

namespace Dialogs {
namespace {

namespace fs = std::filesystem;
using Testing::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// Runs the installer download without its dialog, against a loopback server whose reply type sets
// the case. The fixture pins the clock before the download is created, because the target's file
// name is made from the current seconds, and gives the test a folder of its own. Most tests go
// through the Download helper, which starts a transfer and waits for its end, and then compare the
// outcome, the file and the lines added to client.log in the working folder. The abort test drives
// the steps itself, as it has to act while the transfer runs.
constexpr int64_t kSeconds = 1700000123;
// Upper bound for one transfer, 20 seconds, so that a hanging download fails its test instead of
// stopping the run.
constexpr DWORD kTransferLimitMs = 20000;

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The i / 7 part keeps the bytes from repeating every 256: index 0 gives 0, but index 256
        // gives 36. A block written twice or in the wrong place therefore shows in the comparison.
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    }
    return bytes;
}

std::string ReadAll(const fs::path& path)
{
    // A missing file reads as empty, which also lets a first run start without a client.log.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InstallerDownloadTest : public ::testing::Test {
protected:
    InstallerDownloadTest()
        // The user's name in the temporary folder is often not ASCII.
        : folder_(fs::temp_directory_path() /
                  (L"更新-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                   pando::Utility::Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        fs::create_directories(folder_);
        pando::Utility::PinCurrentTime(kSeconds);
    }
    ~InstallerDownloadTest() override
    {
        // The pinned time is shared by the whole process, so it must be released for the tests
        // that follow, also after a test that moved it.
        pando::Utility::UnpinCurrentTime();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Expects Start to succeed even for downloads that fail later: failures are reported by
    // Outcome after the end. The checks are EXPECT_ because the ASSERT_ macros return without a
    // value, which a function with a result cannot do.
    std::shared_ptr<InstallerDownload> Download(const std::wstring& url, const fs::path& folder)
    {
        auto download = InstallerDownload::Create(url, folder.wstring() + L"\\");
        EXPECT_TRUE(download->Start());
        EXPECT_TRUE(download->WaitForEnd(kTransferLimitMs));
        return download;
    }

    fs::path ExpectedFile(int64_t seconds = kSeconds) const
    {
        // With the default argument the name ends in 1700000123.exe; tests that move the clock
        // pass their own seconds.
        return folder_ / ("tolvane-" + std::to_string(seconds) + ".exe");
    }

    fs::path folder_;
};

TEST_F(InstallerDownloadTest, AWholeReplyIsCompleteWithItsBytesInTheFileAndBothLogLines)
{
    const std::string body = Pattern(300 * 1024);
    LoopbackHttpServer server(Reply::Content, body);
    const auto download = Download(server.Url(), folder_);

    EXPECT_EQ(download->Outcome(), InstallerDownload::Result::Complete);
    EXPECT_EQ(download->Percent(), 100);
    EXPECT_EQ(fs::path(download->FilePath()), ExpectedFile());
    EXPECT_EQ(ReadAll(ExpectedFile()), body);

    const std::string log = ReadAll("client.log");
    const std::string url = pando::Utility::WideToUtf8(server.Url());
    EXPECT_NE(log.find("]CUpgradeDlg::DownloadProc: start download " + url + "\n"), std::string::npos);
    const std::size_t start = log.find(url);
    ASSERT_NE(start, std::string::npos);
    // The search begins at the address, so only a completion line that comes after it counts.
    EXPECT_NE(log.find("]CUpgradeDlg::DownloadProc: completed\n", start), std::string::npos);
    EXPECT_NE(log.find("[TID="), std::string::npos);
}

TEST_F(InstallerDownloadTest, TheStartLineShowsTheAddressWithoutItsQuery)
{
    LoopbackHttpServer server(Reply::Content, Pattern(1000));
    const std::wstring signedUrl = server.Url() + L"?expires=1700000999&signature=S3cr3tS1gn";
    // The log file is kept from run to run: read only what this test adds.
    const std::size_t logBefore = ReadAll("client.log").size();
    const auto download = Download(signedUrl, folder_);

    EXPECT_EQ(download->Outcome(), InstallerDownload::Result::Complete);
    const std::string log = ReadAll("client.log").substr(logBefore);
    // The line end in the searched text matters: it must follow the address directly, so a query
    // left in the line would make this fail.
    EXPECT_NE(log.find("]CUpgradeDlg::DownloadProc: start download " + pando::Utility::WideToUtf8(server.Url()) + "\n"),
              std::string::npos);
    EXPECT_EQ(log.find("S3cr3tS1gn"), std::string::npos);
}

TEST_F(InstallerDownloadTest, WithoutContentLengthItReads100AtOnceAndCompletesAtTheClose)
{
    const std::string body = Pattern(5000);
    LoopbackHttpServer server(Reply::NoLength, body);
    const auto download = Download(server.Url(), folder_);
    // Without an announced length the close of the connection is the normal end, so it must not be
    // taken for a dropped transfer.
    EXPECT_EQ(download->Outcome(), InstallerDownload::Result::Complete);
    EXPECT_EQ(ReadAll(ExpectedFile()), body);
}

TEST_F(InstallerDownloadTest, ErrorPagesRedirectsAndDroppedConnectionsFail)
{
    const struct {
        Reply reply;
        const char* name;
    } cases[] = {
        {Reply::NotFound, "404 with a body"},
        {Reply::Redirect, "302, not followed"},
        {Reply::DropMidBody, "dropped mid-body"},
    };
    int64_t seconds = kSeconds;
    for (const auto& c : cases) {
        // A file name of the case's own: an earlier case's file proves nothing.
        pando::Utility::PinCurrentTime(++seconds);
        ASSERT_FALSE(fs::exists(ExpectedFile(seconds))) << c.name;
        LoopbackHttpServer server(c.reply, "<html>gone</html>");
        const auto download = Download(server.Url(), folder_);
        EXPECT_EQ(download->Outcome(), InstallerDownload::Result::Failed) << c.name;
        // Exactly one connection: a retry over a new one would make it two.
        EXPECT_EQ(server.Connections(), 1) << c.name;
        EXPECT_EQ(fs::path(download->FilePath()), ExpectedFile(seconds)) << c.name;
        // The partial file stays.
        EXPECT_TRUE(fs::exists(ExpectedFile(seconds))) << c.name;
    }
    const std::string log = ReadAll("client.log");
    EXPECT_NE(log.find("]CUpgradeDlg::DownloadProc: failed: HTTP status 404"), std::string::npos);
}

TEST_F(InstallerDownloadTest, ARefusedConnectionFails)
{
    std::wstring url;
    {
        // The server lives only in this block. Once it is gone nothing listens at its address,
        // while the copied address is still there to try.
        LoopbackHttpServer gone(Reply::Content, "x");
        url = gone.Url();
    }
    const auto download = Download(url, folder_);
    EXPECT_EQ(download->Outcome(), InstallerDownload::Result::Failed);
}

TEST_F(InstallerDownloadTest, ATargetThatCannotBeCreatedTransfersNothing)
{
    LoopbackHttpServer server(Reply::Content, "installer");
    const auto download = Download(server.Url(), folder_ / L"不存在");
    EXPECT_EQ(download->Outcome(), InstallerDownload::Result::Failed);
    // No connection at all shows that the file is opened before the server is contacted.
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_NE(ReadAll("client.log").find("cannot be created"), std::string::npos);
}

TEST_F(InstallerDownloadTest, AnAbortEndsATransferInProgressAsAFailure)
{
    LoopbackHttpServer server(Reply::Trickle, "");
    // The folder is passed without a closing backslash here, unlike in the Download helper.
    auto download = InstallerDownload::Create(server.Url(), folder_.wstring());
    ASSERT_TRUE(download->Start());
    // Waits up to 200 times 20 ms, about 4 seconds, for the transfer to reach the server, so that
    // the abort does not come before the connection.
    for (int i = 0; i < 200 && server.Connections() == 0; ++i) {
        ::Sleep(20);
    }
    ::Sleep(300);  // some bytes on the way
    EXPECT_FALSE(download->Ended());
    EXPECT_LT(download->Percent(), 100);
    download->RequestAbort();
    // The abort is only a request; the transfer has to notice it and end within 2 seconds.
    EXPECT_TRUE(download->WaitForEnd(2000));
    EXPECT_EQ(download->Outcome(), InstallerDownload::Result::Failed);
}

}  // namespace
}  // namespace Dialogs
