// JpegBitmap: the decoded photo as a DIB section, bad files leaving no
// bitmap behind, and files in folders whose names need wide text.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/signup/JpegBitmap.h"
#include "shell/signup/JpegDecoder.h"
#include "tests/shell/signup/JpegFixtures.h"

namespace {

namespace fs = std::filesystem;

// Loads JPEG data from memory and from files into a JpegBitmap and looks at the result as GDI sees
// it. A successful load gives a 24-bit DIB section, and a failed one leaves the bitmap null even
// if a picture was loaded before. The pictures are made by the fixtures at run time, so sizes and
// colours are known. File tests write into a folder of their own for each process and remove it
// afterwards.
TEST(JpegBitmap, ColourPictureBecomesABottomUpBgrDibSection)
{
    const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(600, 400);
    JpegBitmap picture;
    ASSERT_TRUE(picture.LoadFromMemory(jpeg.data(), jpeg.size()));
    ASSERT_NE(picture.bitmap, nullptr);
    EXPECT_EQ(picture.info.bmiHeader.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(picture.info.bmiHeader.biWidth, 600);
    EXPECT_EQ(picture.info.bmiHeader.biHeight, 400);  // positive: bottom-up
    EXPECT_EQ(picture.info.bmiHeader.biBitCount, 24);
    EXPECT_EQ(picture.info.bmiHeader.biCompression, static_cast<DWORD>(BI_RGB));

    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a bitmap that is one; for another kind it
    // returns a smaller size and the test stops here.
    ASSERT_EQ(::GetObjectW(picture.bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    // 600 pixels of 3 bytes make 1800, already a multiple of 4, so the rows have no padding.
    EXPECT_EQ(section.dsBm.bmWidthBytes, 1800);
    const auto* bits = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
    // First row in memory: the picture's bottom row, blue, stored B, G, R.
    EXPECT_GT(bits[0], 240);
    // Limits instead of exact values, because JPEG coding shifts colours slightly.
    EXPECT_LT(bits[2], 16);
    // Last row: the top row, red.
    const std::uint8_t* top = bits + 399 * 1800;
    // Row 399 of 400 starts 718200 bytes in and is the last in memory. Blue is low and red high,
    // the reverse of the first row.
    EXPECT_LT(top[0], 16);
    EXPECT_GT(top[2], 240);
}

TEST(JpegBitmap, BadBytesLeaveNoBitmapAndALaterPictureStillLoads)
{
    // The pattern changes from pixel to pixel, with values wrapping at 256, so the scan data is
    // long and a cut at two thirds falls inside it.
    const Fixtures::Bytes good = Fixtures::ColourJpeg(256, 256, [](int x, int y) {
        return Fixtures::Rgb{static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x ^ y),
                             static_cast<std::uint8_t>(x + y)};
    });
    const std::string text = "GIF89a, not a JPEG";
    const struct {
        const char* name;
        Fixtures::Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not a JPEG", Fixtures::Bytes(text.begin(), text.end())},
        {"cut in the header", Fixtures::Cut(good, 40)},
        {"cut mid-scan", Fixtures::Cut(good, good.size() * 2 / 3)},
        {"CMYK", Fixtures::CmykJpeg(16, 16)},
        {"tables only", Fixtures::TablesOnlyJpeg()},
        {"more scans than allowed",
         Fixtures::WithScans(Fixtures::CodedJpeg(16, 16, {Fixtures::Scans::Progressive, Fixtures::Sampling::Full}),
                             JpegDecoder::kMaxScans + 1)},
    };
    // One object serves all rows, so a failure that left it in a bad state would show in the next
    // load.
    JpegBitmap picture;
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        // A good picture is loaded before each bad one; the null bitmap afterwards then proves
        // that the old picture was dropped.
        ASSERT_TRUE(picture.LoadFromMemory(good.data(), good.size()));
        EXPECT_FALSE(picture.LoadFromMemory(bad.bytes.data(), bad.bytes.size()));
        EXPECT_EQ(picture.bitmap, nullptr);
    }
    // A null pointer with no bytes is refused like any other bad input.
    EXPECT_FALSE(picture.LoadFromMemory(nullptr, 0));
    EXPECT_TRUE(picture.LoadFromMemory(good.data(), good.size()));
}

class JpegBitmapFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("ostrane-jpeg-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        // Taking an error code keeps remove_all from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // Writes the bytes as photo.jpg in a subfolder with the given name. The stream closes on
    // return, so the caller can load the path at once.
    fs::path Write(const std::wstring& folderName, const Fixtures::Bytes& bytes)
    {
        const fs::path folder = folder_ / folderName;
        fs::create_directories(folder);
        const fs::path path = folder / L"photo.jpg";
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path folder_;
};

TEST_F(JpegBitmapFiles, FolderNamesInChineseAndOutsideCodePage936Work)
{
    const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(40, 20);
    // "身份证照片", and a Hangul syllable that code page 936 lacks.
    for (const std::wstring name : {L"\u8eab\u4efd\u8bc1\u7167\u7247", L"photo-\ud55c"}) {
        // The path stays wide from here to LoadFromFile; a detour through code page 936 would lose
        // the Hangul folder name.
        const fs::path path = Write(name, jpeg);
        JpegBitmap picture;
        EXPECT_TRUE(picture.LoadFromFile(path.wstring()));
        EXPECT_EQ(picture.Width(), 40);
    }
}

// A photo that grew past the limit after it was picked is refused, however
// good its bytes; one at the limit decodes.
TEST_F(JpegBitmapFiles, AFileOverTheLimitIsRefused)
{
    // The limit is inclusive: exactly kMaxFileBytes loads and one byte more does not.
    const struct {
        const wchar_t* folder;
        std::size_t size;
        bool loaded;
    } cases[] = {{L"at", JpegBitmap::kMaxFileBytes, true}, {L"over", JpegBitmap::kMaxFileBytes + 1, false}};
    for (const auto& c : cases) {
        // Bytes after the picture's end are not read by the decoder.
        Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(40, 20);
        // Makes sure that the resize below pads the picture with zeros and never cuts it, so the
        // size is the only difference between the rows.
        ASSERT_LT(jpeg.size(), c.size);
        jpeg.resize(c.size, 0);
        const fs::path path = Write(c.folder, jpeg);
        JpegBitmap picture;
        EXPECT_EQ(picture.LoadFromFile(path.wstring()), c.loaded) << c.size;
        // The return value and the bitmap must agree: a refused file leaves nothing to draw.
        EXPECT_EQ(picture.bitmap != nullptr, c.loaded) << c.size;
    }
}

TEST_F(JpegBitmapFiles, MissingFileGivesFalse)
{
    JpegBitmap picture;
    EXPECT_FALSE(picture.LoadFromFile((folder_ / L"none.jpg").wstring()));
    EXPECT_EQ(picture.bitmap, nullptr);
}

}  // namespace
