// The session and account replies read from JSON fixtures shaped like the
// service's replies.

#include <gtest/gtest.h>

#include "networking/ReplyEnvelope.h"
#include "networking/SessionReplies.h"

namespace Networking {
namespace {

// Parses a literal for a test. A syntax error is reported with its text through EXPECT_TRUE and
// the test goes on with whatever the value holds, since the ASSERT_ macros can't be used in a
// function that returns a value.
Json::Value Data(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(ParseJsonText(text, value)) << text;
    return value;
}

// Tokens sit inside "tokenInfo", while the other members lie at the top level. "needRisk" is
// present here, so its optional field must hold a value.
const char* const kFullLogin = R"({
    "kanpeki": true,
    "tokenInfo": {"oauthToken": "tok-1", "refreshToken": "ref-1"},
    "bussinessAccount": "8000000001",
    "mobilePhone": "13800138000",
    "realName": "张三",
    "updatePwdFlag": true,
    "needRisk": true
})";

TEST(LoginReply, FullReply)
{
    LoginReply reply;
    ASSERT_TRUE(ParseLoginReply(Data(kFullLogin), reply));
    EXPECT_TRUE(reply.kanpeki);
    EXPECT_EQ(L"tok-1", reply.oauthToken);
    EXPECT_EQ(L"ref-1", reply.refreshToken);
    EXPECT_EQ(L"8000000001", reply.bussinessAccount);
    EXPECT_EQ(L"13800138000", reply.mobilePhone);
    EXPECT_EQ(L"张三", reply.realName);
    EXPECT_TRUE(reply.updatePwdFlag);
    // Comparing with true checks presence and value together. EXPECT_TRUE on the optional itself
    // would also pass for a present false.
    EXPECT_EQ(true, reply.needRisk);
}

// Absence shows in two ways: tokens and updatePwdFlag fall back to "" and false, while the
// optional fields hold no value, so a caller can tell a missing member from an empty or false one.
TEST(LoginReply, OptionalMembersStayAbsentAndTokensEmptyWithoutTokenInfo)
{
    LoginReply reply;
    ASSERT_TRUE(ParseLoginReply(Data(R"({"kanpeki": false})"), reply));
    EXPECT_FALSE(reply.kanpeki);
    EXPECT_EQ(L"", reply.oauthToken);
    EXPECT_EQ(L"", reply.refreshToken);
    EXPECT_FALSE(reply.bussinessAccount.has_value());
    EXPECT_FALSE(reply.realName.has_value());
    EXPECT_FALSE(reply.updatePwdFlag);
    EXPECT_FALSE(reply.needRisk.has_value());
}

// Each text is valid JSON, so Data passes and the refusal comes from ParseLoginReply. The wrong
// type sits at a different depth each time: the token object, a token inside it, a flag, an
// optional member and the root itself.
TEST(LoginReply, WrongTypesFail)
{
    const char* replies[] = {
        R"({"tokenInfo": "tok"})",
        R"({"tokenInfo": {"oauthToken": ["tok"]}})",
        R"({"kanpeki": "yes"})",
        R"({"needRisk": {}})",
        R"(["not", "an", "object"])",
    };
    for (const char* text : replies) {
        LoginReply reply;
        EXPECT_FALSE(ParseLoginReply(Data(text), reply)) << text;
    }
}

TEST(RegisterReply, TokensAtTheTopLevel)
{
    TextPair tokens;
    // The nested "x" is a decoy: unlike the login reply, this one takes its tokens from the top
    // level, so first must be "t".
    ASSERT_TRUE(ParseRegisterReply(Data(R"({"oauthToken":"t","refreshToken":"r","tokenInfo":{"oauthToken":"x"}})"), tokens));
    EXPECT_EQ(L"t", tokens.first);
    EXPECT_EQ(L"r", tokens.second);
}

// The texts all differ, even the three that begin with 北京, so two fields read from each other's
// member would fail here.
TEST(AccountInfoReply, EveryFieldFromItsMember)
{
    AccountInfoReply reply;
    ASSERT_TRUE(ParseAccountInfo(Data(R"({
        "kanpeki": true, "realName": "李四", "address": "长安街1号", "area": "东城区", "bankCode": "ICBC",
        "bankNo": "6222000011112222", "bankPic": "b.jpg", "branch": "北京分行", "city": "北京市",
        "email": "a@b.cn", "idNo": "110101199001011234", "idPic": "i.jpg", "province": "北京",
        "zipCode": "100000", "statusStr": "正常", "status": 2, "needRisk": false, "riskLevel": "C3"
    })"), reply));
    const AccountInfo& info = reply.info;
    EXPECT_TRUE(info.kanpeki);
    EXPECT_EQ(L"李四", info.realName);
    EXPECT_EQ(L"长安街1号", info.address);
    EXPECT_EQ(L"东城区", info.area);
    EXPECT_EQ(L"ICBC", info.bankCode);
    EXPECT_EQ(L"6222000011112222", info.bankNo);
    EXPECT_EQ(L"b.jpg", info.bankPic);
    EXPECT_EQ(L"北京分行", info.branch);
    EXPECT_EQ(L"北京市", info.city);
    EXPECT_EQ(L"a@b.cn", info.email);
    EXPECT_EQ(L"110101199001011234", info.idNo);
    EXPECT_EQ(L"i.jpg", info.idPic);
    EXPECT_EQ(L"北京", info.province);
    EXPECT_EQ(L"100000", info.zipCode);
    EXPECT_EQ(L"正常", info.statusStr);
    EXPECT_EQ(2, info.status);
    // hasNeedRisk tells that the member came, needRisk what it said. An explicit false must
    // therefore still set hasNeedRisk.
    EXPECT_TRUE(reply.hasNeedRisk);
    EXPECT_FALSE(info.needRisk);
    EXPECT_EQ(L"C3", info.riskLevel);
}

TEST(AccountInfoReply, OptionalMembersAbsent)
{
    AccountInfoReply reply;
    // The leniency goes one way only: the number 110101 is accepted for a text field, while the
    // text "2" for the numeric status below fails the whole parse.
    ASSERT_TRUE(ParseAccountInfo(Data(R"({"status": 1, "idNo": 110101})"), reply));
    EXPECT_FALSE(reply.hasNeedRisk);
    EXPECT_EQ(L"", reply.info.riskLevel);
    EXPECT_EQ(L"110101", reply.info.idNo);  // a number read as text
    AccountInfoReply wrong;
    EXPECT_FALSE(ParseAccountInfo(Data(R"({"status": "2"})"), wrong));
}

TEST(FundsReply, CashableDefaultsToAvailable)
{
    FundsInfo funds;
    ASSERT_TRUE(ParseFunds(Data(R"({"availableAmount":100.5,"totalAmount":300,"exchangeAmount":50.25,"lockAmount":1})"),
                           funds));
    EXPECT_DOUBLE_EQ(100.5, funds.availableAmount);
    EXPECT_DOUBLE_EQ(300, funds.totalAmount);
    EXPECT_DOUBLE_EQ(50.25, funds.exchangeAmount);
    EXPECT_DOUBLE_EQ(1, funds.lockAmount);
    // "cashableAmount" is missing from the reply, so the field takes the available 100.5 rather
    // than 0.
    EXPECT_DOUBLE_EQ(100.5, funds.cashableAmount);

    // A cashable amount that is sent wins over the default: 20 stays 20 although 100.5 is
    // available.
    FundsInfo withCashable;
    ASSERT_TRUE(ParseFunds(Data(R"({"availableAmount":100.5,"cashableAmount":20})"), withCashable));
    EXPECT_DOUBLE_EQ(20, withCashable.cashableAmount);
}

TEST(VersionReply, ReadsTheWindowsObjectWhateverTheMemberOrder)
{
    VersionInfo version;
    // "android" comes first with its own minVersion "9", and minVersion is last inside "windows",
    // so a reader going by position or by the first match would give wrong values.
    ASSERT_TRUE(ParseVersion(Data(R"({"android":{"minVersion":"9"},"windows":{
        "downloadUrl":"http://127.0.0.1/setup.exe","latestVersion":"2.0.6","minVersion":"2.0.1"}})"), version));
    EXPECT_EQ(L"2.0.1", version.minVersion);
    EXPECT_EQ(L"2.0.6", version.latestVersion);
    EXPECT_EQ(L"http://127.0.0.1/setup.exe", version.downloadUrl);

    // A reply without "windows" is read successfully and leaves the texts empty, whereas a
    // "windows" that is no object fails.
    VersionInfo none;
    ASSERT_TRUE(ParseVersion(Data("{}"), none));
    EXPECT_EQ(L"", none.minVersion);
    VersionInfo wrong;
    EXPECT_FALSE(ParseVersion(Data(R"({"windows":"2.0.1"})"), wrong));
}

TEST(SingleTexts, MallTokenAndRechargeUrl)
{
    std::wstring text;
    ASSERT_TRUE(ParseText(Data(R"({"mallToken":"m-1"})"), "mallToken", text));
    EXPECT_EQ(L"m-1", text);
    // text still holds "m-1" from the call above, so the empty result shows that a null value
    // counts as success and overwrites the old text.
    ASSERT_TRUE(ParseText(Json::Value(), "mallToken", text));
    EXPECT_EQ(L"", text);
    TextPair pair;
    ASSERT_TRUE(ParseTextPair(Data(R"({"merOrderNo":"o-1","txnTime":20240305})"), "merOrderNo", "txnTime", pair));
    EXPECT_EQ(L"o-1", pair.first);
    EXPECT_EQ(L"20240305", pair.second);
}

TEST(ServerListsReply, LaterNameWinsAndMapsAreOrdered)
{
    ServerLists lists;
    ASSERT_TRUE(ParseServerLists(Data(R"({
        "qservers":[{"name":"b","address":"10.0.0.2:9000"},{"name":"a","address":"10.0.0.1:9000"}],
        "tservers":[{"name":"main","url":"http://old"},{"name":"main","url":"http://new"}]})"), lists));
    // Stops the test before begin() is dereferenced on an empty map. "b" was sent first, so
    // finding "a" at the front shows the order comes from the names and not from the reply.
    ASSERT_EQ(2u, lists.quoteServers.size());
    EXPECT_EQ(L"a", lists.quoteServers.begin()->first);
    EXPECT_EQ(L"10.0.0.1:9000", lists.quoteServers.begin()->second);
    EXPECT_EQ(L"http://new", lists.webServers.at(L"main"));
    ServerLists wrong;
    EXPECT_FALSE(ParseServerLists(Data(R"({"qservers":{"name":"a"}})"), wrong));
}

} // namespace
} // namespace Networking
