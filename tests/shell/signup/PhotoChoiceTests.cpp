// The photo choice: the file dialog answered through the modal-run funnel,
// the one-megabyte limit, the thumbnail on the button, cancelling and files
// that do not decode.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "shell/signup/JpegBitmap.h"
#include "shell/signup/JpegDecoder.h"
#include "shell/signup/PhotoChoice.h"
#include "tests/shell/signup/JpegFixtures.h"
#include "windowlayer/WindowLayer.h"

namespace {

namespace fs = std::filesystem;

// Answers both kinds of modal window in code: message boxes are recorded and closed with OK, and
// the file dialog gets its result from `answer`. A real button on a hidden host window carries the
// picture, so a test can read back what PhotoChoice put there.
class PhotoChoiceTest : public ::testing::Test {
protected:
    PhotoChoiceTest()
        : folder_(fs::temp_directory_path() / ("ostrane-photo-" + std::to_string(::GetCurrentProcessId()))),
          boxes_([this](const ATL::MessageBoxRequest& request) {
              messages.push_back(request.text);
              return IDOK;
          }),
          runs_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              auto* chooser = static_cast<WTL::CFileDialog*>(request.dialog);
              // The filter holds embedded nulls, so a plain conversion would stop after the
              // description. The 40 characters are the 27 of the description, the null after it
              // and the 12 of the pattern list.
              filters.push_back(std::wstring(chooser->m_ofn.lpstrFilter, 40));
              // An empty answer stands for the user cancelling.
              if (answer.empty()) {
                  return IDCANCEL;
              }
              wcsncpy(chooser->m_szFileName, answer.c_str(), MAX_PATH - 1);
              return IDOK;
          })
    {
        fs::create_directories(folder_);
        host_ = ::CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        button.SubclassWindow(::CreateWindowW(L"BUTTON", L"+", WS_CHILD | WS_VISIBLE, 0, 0, 62, 37, host_,
                                              reinterpret_cast<HMENU>(1218), nullptr, nullptr));
        // The same 90 x 56 as a thumbnail, so size cannot tell the two apart; ShowsPlaceholder
        // compares handles instead.
        placeholder_ = ::ImageList_Create(90, 56, ILC_COLOR24, 1, 0);
        button.SetImageList(placeholder_);
    }
    // Destroying the host destroys its child button too. The folder is removed with the error_code
    // overload because an exception must not leave a destructor.
    ~PhotoChoiceTest() override
    {
        ::DestroyWindow(host_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The name may include a subfolder, which is created here. The stream closes on return, so the
    // whole file is on disk before anything reads it.
    fs::path Write(const std::wstring& name, const Fixtures::Bytes& bytes)
    {
        const fs::path path = folder_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // `answer` stays set afterwards, so a later direct call of PhotoChoice::Pick gets the same
    // file until a test clears it.
    std::wstring Pick(const fs::path& path)
    {
        answer = path.wstring();
        return PhotoChoice::Pick(host_, button);
    }

    bool ShowsPlaceholder() const { return button.GetImageList() == placeholder_; }

    std::wstring answer;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> filters;
    WTL::CBitmapButton button;

private:
    fs::path folder_;
    ATL::ScopedMessageBoxHandler boxes_;
    ATL::ScopedModalRunHandler runs_;
    HWND host_ = nullptr;
    HIMAGELIST placeholder_ = nullptr;
};

// The limit is inclusive: 1048576 bytes (1024 x 1024) pass and 1048577 do not. Both files hold the
// same picture and differ only in padding, so size alone decides.
TEST_F(PhotoChoiceTest, OneMegabyteIsTakenAndOneByteMoreIsRefused)
{
    const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(600, 400);
    const fs::path largest = Write(L"largest.jpg", Fixtures::PaddedTo(jpeg, 1048576));
    const fs::path tooLarge = Write(L"too-large.jpg", Fixtures::PaddedTo(jpeg, 1048577));
    ASSERT_EQ(fs::file_size(largest), 1048576u);
    ASSERT_EQ(fs::file_size(tooLarge), 1048577u);

    EXPECT_TRUE(PhotoChoice::SizeAccepted(largest.wstring()));
    EXPECT_FALSE(PhotoChoice::SizeAccepted(tooLarge.wstring()));

    EXPECT_EQ(Pick(tooLarge), L"");
    EXPECT_EQ(messages, std::vector<std::wstring>{L"图片文件必须小于1MB"});
    EXPECT_TRUE(ShowsPlaceholder());

    EXPECT_EQ(Pick(largest), largest.wstring());
    // Still the one message from the refused file: the accepted one added none.
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_FALSE(ShowsPlaceholder());
    int cx = 0;
    int cy = 0;
    ::ImageList_GetIconSize(button.GetImageList(), &cx, &cy);
    EXPECT_EQ(cx, 90);
    EXPECT_EQ(cy, 56);
    EXPECT_EQ(::ImageList_GetImageCount(button.GetImageList()), 1);
    EXPECT_EQ(filters[0], std::wstring(L"jpeg files (*.jpg ; *.jpeg)\0*.jpg;*.jpeg\0\0", 40));
}

TEST_F(PhotoChoiceTest, CancellingKeepsTheEarlierPhoto)
{
    const fs::path photo = Write(L"id.jpg", Fixtures::RedOverBlueJpeg(120, 80));
    ASSERT_EQ(Pick(photo), photo.wstring());
    const HIMAGELIST shown = button.GetImageList();
    // With the answer empty the run handler returns IDCANCEL, so Pick has no path to return and
    // must leave the button's image list alone.
    answer.clear();
    EXPECT_EQ(PhotoChoice::Pick(nullptr, button), L"");
    EXPECT_EQ(button.GetImageList(), shown);
    EXPECT_TRUE(messages.empty());
}

// Choosing and previewing are separate: Pick returns the path even when no thumbnail can be made,
// and says nothing about it. The three files fail in different ways: not a JPEG at all, one scan
// over the decoder's limit, and not there to open.
TEST_F(PhotoChoiceTest, APictureThatDoesNotDecodeIsStillChosenWithoutAThumbnail)
{
    const std::string text = "not a picture";
    const fs::path broken = Write(L"broken.jpg", Fixtures::Bytes(text.begin(), text.end()));
    EXPECT_EQ(Pick(broken), broken.wstring());
    EXPECT_TRUE(ShowsPlaceholder());
    // A picture of more scans than the decoder takes is one that does not decode.
    const fs::path scans = Write(L"scans.jpg", Fixtures::WithScans(
        Fixtures::CodedJpeg(64, 48, {Fixtures::Scans::Progressive, Fixtures::Sampling::Half}), JpegDecoder::kMaxScans + 1));
    EXPECT_EQ(Pick(scans), scans.wstring());
    EXPECT_TRUE(ShowsPlaceholder());
    // A file that cannot be opened passes the size test too.
    const fs::path missing = L"Z:\\no\\such\\photo.jpg";
    EXPECT_TRUE(PhotoChoice::SizeAccepted(missing.wstring()));
    EXPECT_EQ(Pick(missing), missing.wstring());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PhotoChoiceTest, FoldersNamedInChineseAndBeyondCodePage936)
{
    const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(60, 40);
    for (const std::wstring folder : {L"\u94f6\u884c\u5361", L"\ud55c-photos"}) {
        // Traces the length, 3 or 8, which tells the two folders apart without printing characters
        // the console may not show.
        SCOPED_TRACE(testing::Message() << folder.size());
        const HIMAGELIST before = button.GetImageList();
        const fs::path path = Write(folder + L"\\card.jpg", jpeg);
        EXPECT_EQ(Pick(path), path.wstring());
        // The first turn compares with the placeholder, the second with the first turn's
        // thumbnail, so each path has to produce an image list of its own.
        EXPECT_NE(button.GetImageList(), before);
    }
}

// Reads a pixel through a temporary memory DC. The earlier bitmap is selected back before the DC
// goes, because a bitmap still selected into a DC cannot be deleted by the caller.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    return colour;
}

// Fitting 400 x 400 into 90 x 56 with its proportions kept would give 56 x 56 and bands 17 pixels
// wide at each side. Columns 0 and 89 would lie in those bands, so finding picture colours there
// shows the stretch.
TEST(PhotoThumbnail, ASquarePictureIsStretchedNotLetterBoxed)
{
    const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(400, 400);
    JpegBitmap picture;
    ASSERT_TRUE(picture.LoadFromMemory(jpeg.data(), jpeg.size()));
    HBITMAP thumbnail = PhotoChoice::MakeThumbnail(picture.bitmap, 400, 400, 90, 56);
    ASSERT_NE(thumbnail, nullptr);
    BITMAP info{};
    ASSERT_NE(::GetObjectW(thumbnail, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 90);
    EXPECT_EQ(info.bmHeight, 56);
    // The corners are picture, not bands: red above, blue below.
    for (const int x : {0, 89}) {
        const COLORREF top = PixelOf(thumbnail, x, 0);
        const COLORREF bottom = PixelOf(thumbnail, x, 55);
        // The bounds are loose because JPEG coding and scaling both shift the pure red and blue a
        // little.
        EXPECT_GT(GetRValue(top), 200) << x;
        EXPECT_LT(GetBValue(top), 60) << x;
        EXPECT_GT(GetBValue(bottom), 200) << x;
        EXPECT_LT(GetRValue(bottom), 60) << x;
    }
    ::DeleteObject(thumbnail);
}

}  // namespace
