// The upgrade dialog run modally in this process against a server of the
// test's own: completion and the start of the installer through the
// shell-open funnel, "确定" waiting for a transfer without content length,
// failures that never start anything, and "取消" in the middle of a
// transfer ending the dialog within about a second with the thread ended.
// Winsock before windows.h (the loopback server).
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/TextConversion.h"
#include "shell/upgrade/CAboutDlg.h"
#include "shell/upgrade/CUpgradeDlg.h"
#include "tests/shell/LoopbackHttpServer.h"
#include "tests/shell/ModalScript.h"

namespace Dialogs {
namespace {

namespace fs = std::filesystem;
using Testing::LoopbackHttpServer;
using Testing::ModalScript;
using Reply = LoopbackHttpServer::Reply;

// Runs the upgrade dialog in its real modal loop while a loopback server plays the download host
// and a scripted list of steps plays the user. A test builds the server and the dialog, then hands
// its steps to Run, which blocks in DoModal until a step or the script's time limit ends the
// dialog. Requests to start the installer are caught by the fixture's handler and collected in
// opened, so a test can check what would be started. The steps run on the dialog's own thread,
// between its messages.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

std::string ReadAll(const fs::path& path)
{
    // Binary mode keeps line ends and control bytes as they are. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring TextOf(HWND dialog, int id)
{
    // Zeroed, so a control without text gives an empty string; longer texts are cut to 255
    // characters.
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

bool Visible(HWND dialog, int id)
{
    // True only if the dialog itself is on show too, since IsWindowVisible also looks at the
    // parents. A control that does not exist counts as not visible.
    return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE;
}

// Gives a test its own folder, named after the process and the test, so that parallel runs do not
// share files, and records shell-open requests for as long as the test lives.
class UpgradeDialogTest : public ::testing::Test {
protected:
    UpgradeDialogTest()
        : folder_(fs::temp_directory_path() /
                  (L"升级-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                   pando::Utility::Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
          shellOpens_([this](const ATL::ShellOpenRequest& request) {
              opened.push_back(request);
              return true;
          })
    {
        fs::create_directories(folder_);
    }
    ~UpgradeDialogTest() override
    {
        // With an error code remove_all does not throw when a file cannot be deleted; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The script must exist before DoModal, because its timer is served by the modal loop. The
    // last step has to end the dialog, or the run waits for the script's time limit. A dialog that
    // ends too early leaves steps undone, and the Finished check reports it.
    INT_PTR Run(CUpgradeDlg& dialog, std::vector<ModalScript::Step> steps)
    {
        dialog.temporaryFolder = folder_.wstring() + L"\\";
        ModalScript script(&dialog.m_hWnd, std::move(steps));
        const INT_PTR result = dialog.DoModal(nullptr);
        EXPECT_TRUE(script.Finished());
        return result;
    }

    static ModalScript::Step Press(CUpgradeDlg& dialog, int id)
    {
        // The dialog is held by reference because its window does not exist yet when the steps are
        // built. SendMessage returns only after the dialog has handled the press, and it reaches
        // hidden buttons as well.
        return [&dialog, id] {
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            return true;
        };
    }

    fs::path folder_;
    // Declared before the handler that fills it: members are destroyed in reverse order, so the
    // handler goes first and cannot write to a dead vector.
    std::vector<ATL::ShellOpenRequest> opened;
    ATL::ScopedShellOpenHandler shellOpens_;
};

TEST_F(UpgradeDialogTest, ACompleteDownloadOffersOkWhichStartsTheInstaller)
{
    const std::string body = Pattern(256 * 1024);
    LoopbackHttpServer server(Reply::Content, body);
    CUpgradeDlg dialog(server.Url());
    const INT_PTR result = Run(dialog, {
        [&] { return Visible(dialog.m_hWnd, IDOK); },
        [&] {
            EXPECT_FALSE(Visible(dialog.m_hWnd, IDCANCEL));
            EXPECT_EQ(TextOf(dialog.m_hWnd, IDC_UPGRADE_STATUS), L"下载完成，请点击确定继续");
            EXPECT_EQ(::SendDlgItemMessageW(dialog.m_hWnd, IDC_UPGRADE_PROGRESS, PBM_GETPOS, 0, 0), 100);
            return true;
        },
        Press(dialog, IDOK),
    });
    EXPECT_EQ(result, CUpgradeDlg::kStarted);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].operation, L"open");
    EXPECT_EQ(opened[0].show, SW_SHOW);
    EXPECT_EQ(opened[0].file, dialog.filePath);
    EXPECT_EQ(fs::path(dialog.filePath).parent_path(), folder_);
    // Comparing the bytes proves that the whole 262144-byte body was on disk when the dialog
    // closed.
    EXPECT_EQ(ReadAll(dialog.filePath), body);
}

TEST_F(UpgradeDialogTest, WithoutContentLengthOkComesAtOnceAndWaitsForTheWholeFile)
{
    const std::string body = Pattern(64 * 20);
    LoopbackHttpServer server(Reply::SlowNoLength, body);
    CUpgradeDlg dialog(server.Url());
    bool okBeforeTheEnd = false;
    const INT_PTR result = Run(dialog, {
        [&] { return Visible(dialog.m_hWnd, IDOK); },
        [&] {
            // Taken on a later tick than the one that saw the button, so the slow reply must still
            // be running by then. The value is kept and checked after the dialog has ended.
            okBeforeTheEnd = !dialog.download->Ended();
            return true;
        },
        Press(dialog, IDOK),
    });
    EXPECT_TRUE(okBeforeTheEnd);
    EXPECT_EQ(result, CUpgradeDlg::kStarted);
    ASSERT_EQ(opened.size(), 1u);
    // The file is read right after DoModal returns: had the press not waited for the transfer,
    // some of the 1280 bytes could be absent.
    EXPECT_EQ(ReadAll(dialog.filePath), body);
}

TEST_F(UpgradeDialogTest, AFailedDownloadShowsItAndStartsNothing)
{
    struct Case {
        Reply reply;
        bool creatable;
    } cases[] = {{Reply::NotFound, true}, {Reply::DropMidBody, true}, {Reply::Content, false}};
    // Run is not used here because the folder differs by case: the last one names a folder that is
    // never created, so the file cannot be opened although the server would answer properly. The
    // script is declared after the dialog and so is destroyed before it, which stops the timer
    // while the window handle it points to still exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reply));
        LoopbackHttpServer server(c.reply, "<html>404</html>");
        CUpgradeDlg dialog(server.Url());
        std::vector<ModalScript::Step> steps = {
            [&] { return TextOf(dialog.m_hWnd, IDC_UPGRADE_STATUS) == L"下载失败"; },
            [&] {
                EXPECT_TRUE(Visible(dialog.m_hWnd, IDCANCEL));
                EXPECT_FALSE(Visible(dialog.m_hWnd, IDOK));
                EXPECT_EQ(::SendDlgItemMessageW(dialog.m_hWnd, IDC_UPGRADE_PROGRESS, PBM_GETPOS, 0, 0), 0);
                return true;
            },
            // Enter on the hidden "确定" does nothing.
            Press(dialog, IDOK),
            Press(dialog, IDCANCEL),
        };
        dialog.temporaryFolder = c.creatable ? folder_.wstring() : (folder_ / L"不存在").wstring();
        ModalScript script(&dialog.m_hWnd, std::move(steps));
        EXPECT_EQ(dialog.DoModal(nullptr), CUpgradeDlg::kCancelled);
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpgradeDialogTest, OkBeforeALateFailureShowsTheFailureInstead)
{
    // No content length: "确定" shows at once; then the body breaks off.
    LoopbackHttpServer server(Reply::BrokenChunks, "");
    CUpgradeDlg dialog(server.Url());
    const INT_PTR result = Run(dialog, {
        [&] { return Visible(dialog.m_hWnd, IDOK); },
        Press(dialog, IDOK),
        [&] {
            // This step checks once and does not retry, so the failure must be on show by the
            // first tick after the press.
            EXPECT_EQ(TextOf(dialog.m_hWnd, IDC_UPGRADE_STATUS), L"下载失败");
            EXPECT_FALSE(Visible(dialog.m_hWnd, IDOK));
            EXPECT_TRUE(Visible(dialog.m_hWnd, IDCANCEL));
            return true;
        },
        Press(dialog, IDCANCEL),
    });
    EXPECT_EQ(result, CUpgradeDlg::kCancelled);
    EXPECT_TRUE(opened.empty());
}

// How long a press that ends a dialog at once takes here (under Wine, hiding
// the dialog waits for the display).
std::chrono::steady_clock::duration ImmediateEnd()
{
    CAboutDlg about;
    std::chrono::steady_clock::duration took{};
    // The script's timer runs only inside DoModal, so the clock covers just the press and not the
    // creation of the window.
    ModalScript script(&about.m_hWnd, {[&] {
        const auto pressed = std::chrono::steady_clock::now();
        ::SendMessageW(about.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        took = std::chrono::steady_clock::now() - pressed;
        return true;
    }});
    EXPECT_EQ(about.DoModal(nullptr), IDOK);
    return took;
}

TEST_F(UpgradeDialogTest, CancelInTheMiddleEndsWithinAboutASecondAndTheThreadEnds)
{
    // Measured before the main script is built: ModalScript keeps its current instance in one
    // static pointer, so two scripts must not overlap.
    const auto immediate = ImmediateEnd();
    LoopbackHttpServer server(Reply::Trickle, "");
    CUpgradeDlg dialog(server.Url());
    std::chrono::steady_clock::duration cancelling{};
    const INT_PTR result = Run(dialog, {
        [&] { return server.Connections() == 1; },
        [&] {
            ::Sleep(300);
            // The connection is open and 300 ms have passed, so the cancel that follows meets a
            // transfer still in progress rather than one that is over.
            EXPECT_FALSE(dialog.download->Ended());
            return true;
        },
        [&] {
            // Until the dialog has been told to end.
            const auto pressed = std::chrono::steady_clock::now();
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            cancelling = std::chrono::steady_clock::now() - pressed;
            return true;
        },
    });
    EXPECT_EQ(result, CUpgradeDlg::kCancelled);
    // The baseline takes out the cost of closing a window on this machine. If the plain dialog
    // needs 200 ms, cancelling must stay under 1400 ms.
    EXPECT_LT(cancelling, immediate + std::chrono::milliseconds(1200));
    EXPECT_TRUE(dialog.download->Ended());
    EXPECT_EQ(dialog.download->Outcome(), InstallerDownload::Result::Failed);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace Dialogs
