// The value encodings of the form fields, checked against texts computed
// outside this program (md5sum, base64).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "networking/FormEncoding.h"

namespace Networking {
namespace {

TEST(FormEncoding, Md5HexDigestsTheUtf8BytesInUpperCase)
{
    EXPECT_EQ(L"E10ADC3949BA59ABBE56E057F20F883E", Md5Hex(L"123456"));
    EXPECT_EQ(L"8B87A9B56E667EB1E3DFF2568866E867", Md5Hex(L"密码Ab1"));
    // Empty text is not a special case: it gets the digest of zero bytes, not an empty string.
    EXPECT_EQ(L"D41D8CD98F00B204E9800998ECF8427E", Md5Hex(L""));
}

TEST(FormEncoding, Md5LowerHexIsTheSameDigestInLowerCase)
{
    EXPECT_EQ("e10adc3949ba59abbe56e057f20f883e", Md5LowerHex("123456"));
}

TEST(FormEncoding, Base64TextEndsEveryLineWithALineFeed)
{
    struct Case {
        std::wstring text;
        std::wstring expected;
    };
    // Three bytes become four characters, so 48 bytes fill a line of 64. The line feed closes a
    // line that has content: empty text gets none, a full line gets no blank line after it, and a
    // 49th byte starts a second line.
    const Case cases[] = {
        {L"", L""},
        {L"abc", L"YWJj\n"},
        // 16 Chinese characters are 48 UTF-8 bytes: exactly one full line.
        {std::wstring(16, L'中'), L"5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit\n"},
        {std::wstring(16, L'中') + L"a",
         L"5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit5Lit\nYQ==\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Base64Utf8Text(c.text)) << c.text.size();
}

TEST(FormEncoding, EscapeUrlTextEscapesOnlyTheUnsafeBytes)
{
    struct Case {
        std::wstring text;
        std::wstring expected;
    };
    // A percent sign passes through unchanged, so text that already holds "%09" is not escaped
    // twice. Hex digits come out in lower case, and a character outside ASCII is escaped as its
    // UTF-8 bytes.
    const Case cases[] = {
        {L"++++\n", L"%2b%2b%2b%2b%0a"},
        {L"ab/cd:e.f%09AZ", L"ab/cd:e.f%09AZ"},
        {L" \"#$&+,;<=>?@", L"%20%22%23%24%26%2b%2c%3b%3c%3d%3e%3f%40"},
        {L"[\\]^`{|}", L"%5b%5c%5d%5e%60%7b%7c%7d"},
        {L"!'()*-_~", L"!'()*-_~"},
        {L"\t\x7f", L"%09%7f"},
        {L"中", L"%e4%b8%ad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EscapeUrlText(c.text)) << c.text.size();
}

class PictureFile : public ::testing::Test {
protected:
    void Write(const std::string& bytes)
    {
        // Opening truncates, so a second call replaces the earlier contents. Binary mode keeps the
        // bytes exact, and the stream closes on return, before the encoder reads the file.
        std::ofstream file(path_, std::ios::binary);
        file << bytes;
    }
    // Removing a path that does not exist is no error, so a test that wrote nothing can end here
    // too.
    void TearDown() override { std::filesystem::remove(path_); }

    // The seed belongs to the run, not to the test: tests of one run share this path and rely on
    // TearDown for a clean start.
    std::filesystem::path path_ = std::filesystem::temp_directory_path()
        / ("networking-picture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".jpg");
};

TEST_F(PictureFile, IsSentAsEscapedBase64)
{
    // These 24 bits split into four groups of 111110, which is 62 or "+" in Base64; the encoded
    // line "++++" and its line feed are then escaped.
    Write("\xFB\xEF\xBE");
    EXPECT_EQ(L"%2b%2b%2b%2b%0a", EncodePictureFile(path_.wstring()));
}

TEST_F(PictureFile, EmptyFileGivesEmptyValue)
{
    Write("");
    // An empty file still yields a value, unlike a missing one.
    EXPECT_EQ(L"", EncodePictureFile(path_.wstring()));
}

// A file that grew past the limit after it was picked is not sent.
TEST_F(PictureFile, AFileOverTheLimitGivesNoValue)
{
    // The limit is inclusive: exactly this many bytes are still encoded.
    Write(std::string(kMaxPictureBytes, 'A'));
    EXPECT_TRUE(EncodePictureFile(path_.wstring()).has_value());
    Write(std::string(kMaxPictureBytes + 1, 'A'));
    EXPECT_FALSE(EncodePictureFile(path_.wstring()).has_value());
}

TEST_F(PictureFile, MissingFileGivesNoValue)
{
    EXPECT_FALSE(EncodePictureFile(path_.wstring()).has_value());
}

TEST(FormEncoding, AmountsHaveTwoDecimalsRoundedFromTheBinaryValue)
{
    EXPECT_EQ(L"0.10", FormatAmount(0.1));
    EXPECT_EQ(L"1000.00", FormatAmount(1000));
    EXPECT_EQ(L"1.50", FormatAmount(1.5));
    EXPECT_EQ(L"1.00", FormatAmount(1.005));  // 1.00499999999999989...
    EXPECT_EQ(L"-2.25", FormatAmount(-2.25));
}

TEST(FormEncoding, VersionNumberDropsTheLastPart)
{
    EXPECT_EQ(L"2.0.7", VersionNumberText(L"2.0.7.31"));
    // When nothing is left before the last dot, the result falls back to 1.0.5; text without a dot
    // is kept whole.
    EXPECT_EQ(L"1.0.5", VersionNumberText(L""));
    EXPECT_EQ(L"1.0.5", VersionNumberText(L".31"));
    EXPECT_EQ(L"2", VersionNumberText(L"2"));
}

} // namespace
} // namespace Networking
