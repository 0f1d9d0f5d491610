// A record whose "collectionCode" is longer than Core::kCodeLimit is dropped
// by every reply parser that reads one, the records around it kept; each
// parser logs the first record it drops and no later one.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "core/CodeBound.h"
#include "foundation/TextConversion.h"
#include "networking/LookupReplies.h"
#include "networking/PurchaseReplies.h"
#include "networking/ReplyEnvelope.h"
#include "networking/TradingReplies.h"
#include "tests/core/LogCapture.h"

namespace Networking {
namespace {

using Codes = std::vector<std::wstring>;

// Codes right at the bound and one character past it, sent through each parser in Readers() and
// compared with the codes that should survive. The wide character takes three bytes in UTF-8, so
// its code at the bound is 3000 bytes long in the reply: the bound must count characters after
// conversion, not bytes. These constants stand before kSent and kKept because globals of one file
// are initialised in order.
const std::wstring kDigitsAtBound(Core::kCodeLimit, L'7');
const std::wstring kWideAtBound(Core::kCodeLimit, L'\u753B');
const std::wstring kDigitsPastBound(Core::kCodeLimit + 1, L'7');
const std::wstring kWidePastBound(Core::kCodeLimit + 1, L'\u753B');

// Good records follow each oversized one, so a parser that stopped at the first drop would lose
// codes and fail the comparison.
const Codes kSent = {L"100001", kDigitsAtBound, kDigitsPastBound, kWideAtBound, kWidePastBound, L"100002"};
const Codes kKept = {L"100001", kDigitsAtBound, kWideAtBound, L"100002"};

// The reply data: one element per code, each with a name after its code.
Json::Value Data(const char* list, const Codes& codes)
{
    std::string text = std::string("{\"") + list + "\":[";
    for (size_t i = 0; i < codes.size(); ++i) {
        text += (i == 0 ? "" : ",");
        // The code goes in unescaped, which holds only while the test codes contain no quote,
        // backslash or control character.
        text += "{\"collectionCode\":\"" + pando::Utility::WideToUtf8(codes[i]) + "\",\"collectionName\":\"瓶\"}";
    }
    text += "]}";
    Json::Value value;
    EXPECT_TRUE(ParseJsonText(text, value));
    return value;
}

// The codes of the records a parser read, or "failed" when it failed.
template <class Records, class Parse>
Codes CodesRead(const Json::Value& data, Parse parse)
{
    Records records;
    // A failed parse becomes a code that is in neither expected list, so it shows up as a
    // mismatch; Lengths then prints a single 6.
    if (!parse(data, records))
        return {L"failed"};
    Codes codes;
    for (const auto& record : records)
        codes.push_back(record.collectionCode);
    return codes;
}

// The parsers fill different record types and containers, so read hides them behind one signature
// that returns just the codes. The logged name must match the start of the parser's log line
// exactly.
struct Reader {
    const char* logged;  // the parser's name in the log
    const char* list;
    std::function<Codes(const Json::Value&)> read;
};

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {
        {"Orders reply", "list", [](const Json::Value& d) { return CodesRead<std::vector<OrderItem>>(d, ParseOrders); }},
        {"Deals reply", "list",
         [](const Json::Value& d) { return CodesRead<std::vector<DealedOrderItem>>(d, ParseDeals); }},
        {"Holdings reply", "list",
         [](const Json::Value& d) { return CodesRead<std::vector<StockCollectionItem>>(d, ParseHoldings); }},
        {"Transaction tips reply", "transactionInfo",
         [](const Json::Value& d) { return CodesRead<std::list<TransactionTipItem>>(d, ParseTransactionTips); }},
        {"Purchase listings reply", "list",
         [](const Json::Value& d) {
             // This parser also wants the current time, so a lambda adapts it to the two-argument
             // form CodesRead calls. 0 will do, as only the codes are compared.
             return CodesRead<std::list<AvailablePurchaseItem>>(
                 d, [](const Json::Value& data, auto& listings) { return ParseAvailablePurchases(data, 0, listings); });
         }},
        {"Purchase applications reply", "list",
         [](const Json::Value& d) { return CodesRead<std::list<AppliedPurchaseItem>>(d, ParseAppliedPurchases); }},
        {"Purchase results reply", "list",
         [](const Json::Value& d) { return CodesRead<std::list<PurchaseResultItem>>(d, ParsePurchaseResults); }},
        {"Allotments reply", "list",
         [](const Json::Value& d) { return CodesRead<std::list<AffirmListItem>>(d, ParseAffirmList); }},
        {"Deliveries reply", "list",
         [](const Json::Value& d) { return CodesRead<std::vector<DeliveryListItem>>(d, ParseDeliveries); }},
    };
    return readers;
}

// Keeps failure messages short: kKept prints as "6 1000 1000 6 " instead of two thousand
// characters of codes.
std::string Lengths(const Codes& codes)
{
    std::string lengths;
    for (const std::wstring& code : codes)
        lengths += std::to_string(code.size()) + " ";
    return lengths;
}

// One test: a parser logs once in the whole process.
TEST(ReplyCodeBound, EveryParserOfACodeDropsARecordPastTheBoundKeepsTheOthersAndLogsOnce)
{
    // The numbers are written out, so changing Core::kCodeLimit means changing this text too.
    const std::string line = ": a record with a code of 1001 characters dropped, longer than 1000; later ones are "
                             "dropped unlogged";
    for (const Reader& reader : Readers()) {
        // A new capture for each parser, opened before the first read so that the one line it logs
        // is not missed.
        const MarketDataTesting::LogCapture capture;
        const Codes first = reader.read(Data(reader.list, kSent));
        // The second reply shows that dropping goes on after the logging has stopped.
        const Codes second = reader.read(Data(reader.list, {kWidePastBound, L"100003"}));
        EXPECT_TRUE(first == kKept) << reader.logged << ": read codes of " << Lengths(first);
        EXPECT_TRUE(second == Codes{L"100003"}) << reader.logged << ": read codes of " << Lengths(second);
        const std::vector<std::string> entries = capture.Entries();
        // Three records were dropped over the two reads, two and then one, yet the line must
        // appear exactly once.
        EXPECT_EQ(std::count(entries.begin(), entries.end(), reader.logged + line), 1) << reader.logged;
    }
}

}  // namespace
}  // namespace Networking
