// Golden forms and signatures. The expected texts were computed outside this
// program from the rule: pairs sorted by key, the signature base is every
// non-picture "key=value" without separators, signa =
// upper(md5(lower(md5(base)) + secret)).

#include <gtest/gtest.h>

#include "networking/SignedForm.h"

namespace Networking {
namespace {

// Travels in each test's input and comes back unchanged as the "appkey" pair. That key sorts
// before all the others used here, so every expected body begins with it.
const std::wstring kAppKey = L"8FB3D7A745FFD2E04AEF778A77AA9B35";

// Fills SigningInput in its member order: key, tick, version, token. The default empty token
// stands for no session, and the form then has no "oauthToken" pair at all rather than an empty
// one.
SigningInput Input(int64_t tick, std::wstring version, std::wstring token = L"")
{
    return {kAppKey, tick, std::move(version), std::move(token)};
}

TEST(SignedForm, LoginFormIsSortedAndSigned)
{
    const ParameterMap params{{L"userName", L"13800138000"}, {L"pwd", L"E10ADC3949BA59ABBE56E057F20F883E"}};
    // The tick is below 2^31, so "ts" shows it unchanged. The caller's pairs are merged with the
    // common ones before sorting, which puts "pwd" between "mobileType" and "ts". "signa" is
    // appended after the sorted pairs; sorted itself, it would stand before "ts".
    const SignedForm form = BuildSignedForm(&params, Input(123456789, L"2.0.5"));
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&pwd=E10ADC3949BA59ABBE56E057F20F883E"
              "&ts=123456789&userName=13800138000&versionNumber=2.0.5&signa=C18564A70C86B17E96428B141CCC39F3",
              form.body);
}

TEST(SignedForm, SessionTokenIsSentAndSignedWhileHeld)
{
    const ParameterMap params{{L"userName", L"13800138000"}, {L"pwd", L"E10ADC3949BA59ABBE56E057F20F883E"}};
    // Same pairs, tick and version as in the login test, with only the token added. The pair sorts
    // in between "mobileType" and "pwd", and the different signature shows that the token enters
    // the signature base.
    const SignedForm form = BuildSignedForm(&params, Input(123456789, L"2.0.5", L"tok123"));
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&oauthToken=tok123"
              "&pwd=E10ADC3949BA59ABBE56E057F20F883E&ts=123456789&userName=13800138000&versionNumber=2.0.5"
              "&signa=50EB86717932C6A3BFD329F421A957B4",
              form.body);
}

TEST(SignedForm, PicturesAreSentInOrderButNotSigned)
{
    // Covers filled and empty values: "branch", "idBackPic" and "idHandPic" are empty and must
    // still be sent as "key=". The escaped "%2b%2b" must arrive as it is, without a second
    // escaping of its percent signs.
    const ParameterMap params{
        {L"bankCardPic", L"%2b%2b"}, {L"bankCode", L"ICBC"}, {L"bankNo", L"6222"}, {L"bankPic", L"P1"},
        {L"branch", L""},            {L"idBackPic", L""},    {L"idHandPic", L""},  {L"idNo", L"1101"},
        {L"idPic", L"P2"},
    };
    // Bit 31 of the tick set: "ts" is negative.
    const SignedForm form = BuildSignedForm(&params, Input(0x80000005LL, L"1.0.5"));
    // 0x80000005 is 2147483653; read as a signed 32-bit number it is 2147483653 - 4294967296 =
    // -2147483643.
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&bankCardPic=%2b%2b&bankCode=ICBC&bankNo=6222&bankPic=P1"
              "&branch=&idBackPic=&idHandPic=&idNo=1101&idPic=P2&mobileType=windows&ts=-2147483643"
              "&versionNumber=1.0.5&signa=4BC64155079A2F931C7B872AF7CC2A76",
              form.body);
}

TEST(SignedForm, RawValuesAreSentAndSignedUnescaped)
{
    const ParameterMap params{{L"userName", L"张三&x=1 +\n"}, {L"pwd", L"YWJj\n"}};
    const SignedForm form = BuildSignedForm(&params, Input(7, L"2.0.7"));
    // Wide text becomes UTF-8, two characters giving six bytes here, and that is the only change:
    // "&", "=", space, "+" and the line feed pass through as they came. A value that needs
    // escaping must therefore be escaped by the caller.
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&pwd=YWJj\n&ts=7"
              "&userName=\xE5\xBC\xA0\xE4\xB8\x89&x=1 +\n&versionNumber=2.0.7&signa=1CB10922D9F79CF3BAFD40ADDE379C72",
              form.body);
}

TEST(SignedForm, FormWithoutParametersBeginsWithAppKey)
{
    // A null map is allowed and leaves just the common pairs. The tick's low 32 bits are all ones,
    // which reads as -1.
    const SignedForm form = BuildSignedForm(nullptr, Input(0xFFFFFFFFLL, L"1.0.5"));
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&ts=-1&versionNumber=1.0.5"
              "&signa=39899DC76858429220B59EB27F3F2CCD",
              form.body);
}

TEST(SignedForm, TimestampIsTheLowWordAsSignedDecimal)
{
    // The cases sit on the edges of the signed range: 0x7FFFFFFF is the largest value, one more
    // wraps to the smallest, and 0x100000005 loses bit 32 and leaves 5.
    EXPECT_EQ(L"0", TimestampText(0));
    EXPECT_EQ(L"2147483647", TimestampText(0x7FFFFFFFLL));
    EXPECT_EQ(L"-2147483648", TimestampText(0x80000000LL));
    EXPECT_EQ(L"5", TimestampText(0x100000005LL));
}

TEST(SignedForm, CommonParametersReplaceCallerValues)
{
    const ParameterMap params{{L"mobileType", L"android"}, {L"appkey", L"X"}};
    const SignedForm form = BuildSignedForm(&params, Input(1, L"1.0.5"));
    // Position 0 pins the whole start of the body, so neither "X" nor "android" can stand there
    // beside or instead of the common values. The closing "&" keeps "ts=1" from matching a longer
    // number.
    EXPECT_EQ(0u, form.body.find("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&ts=1&"));
}

TEST(SignedForm, LogTextMasksPasswordsAndShortensPictures)
{
    const std::wstring picture(100, L'A');
    const ParameterMap params{{L"pwd", L"SECRET1"},    {L"newPwd", L"SECRET2\n"}, {L"payPwd", L"SECRET3"},
                              {L"newPayPwd", L"SECRET4"}, {L"idPic", picture},    {L"bankPic", L"short"},
                              {L"userName", L"u"}};
    const SignedForm form = BuildSignedForm(&params, Input(1, L"1.0.5"));

    // Each secret is looked for in both texts: masking must touch the log copy alone, because the
    // service still needs the real value in the body.
    for (const char* secret : {"SECRET1", "SECRET2", "SECRET3", "SECRET4"}) {
        EXPECT_EQ(std::string::npos, form.logText.find(secret)) << secret;
        EXPECT_NE(std::string::npos, form.body.find(secret)) << secret;
    }
    // The mask is six asterisks for a value of seven characters, so it does not give away the
    // length. The "&" on both sides pins the complete pair.
    EXPECT_NE(std::string::npos, form.logText.find("&pwd=******&"));
    // A long picture keeps its first 16 characters and gets its full length in brackets; the
    // five-character one below is logged whole, without a count.
    EXPECT_NE(std::string::npos, form.logText.find("&idPic=AAAAAAAAAAAAAAAA...(100)&"));
    EXPECT_NE(std::string::npos, form.logText.find("&bankPic=short&"));
    EXPECT_NE(std::string::npos, form.body.find("&idPic=" + std::string(100, 'A') + "&"));
}

// The signature is a digest over the password digest and a secret of the
// program: beside the other pairs of a logged form it would let passwords be
// tried offline. The log shows every other pair as it is sent.
TEST(SignedForm, LogTextMasksTheSignatureAndKeepsTheOtherPairs)
{
    const ParameterMap params{{L"userName", L"13800138000"}, {L"pwd", L"E10ADC3949BA59ABBE56E057F20F883E"}};
    const SignedForm form = BuildSignedForm(&params, Input(123456789, L"2.0.5"));
    // The input is that of the login test, so the signature that must be hidden is known. The log
    // text keeps the body's pairs and order, with two values replaced.
    EXPECT_EQ("appkey=8FB3D7A745FFD2E04AEF778A77AA9B35&mobileType=windows&pwd=******"
              "&ts=123456789&userName=13800138000&versionNumber=2.0.5&signa=******",
              form.logText);
    EXPECT_EQ(std::string::npos, form.logText.find("C18564A70C86B17E96428B141CCC39F3"));
    EXPECT_NE(std::string::npos, form.body.find("&signa=C18564A70C86B17E96428B141CCC39F3"));
}

} // namespace
} // namespace Networking
