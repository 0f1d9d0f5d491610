// libFuzzer target: arbitrary reply bodies through the web service client's
// reply envelope, every reply parser and, for one operation of each kind of
// reply handler, the whole way from the finished transfer to the callback.
// Whatever the body, nothing may crash, throw or read out of bounds, the
// derived texts stay within their tables and no commission is negative.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "networking/LookupReplies.h"
#include "networking/PurchaseReplies.h"
#include "networking/ReplyEnvelope.h"
#include "networking/RequestTransport.h"
#include "networking/RestApi.h"
#include "networking/SessionReplies.h"
#include "networking/TradingReplies.h"

namespace {

using namespace Networking;

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool IsPeriodText(const std::wstring& text)
{
    return text == L"未开始" || text == L"申购中" || text == L"已结束";
}

template <class Values, class Parser>
void Parse(const Json::Value& data, Parser parse)
{
    Values values;
    parse(data, values);
}

void ParseEveryReply(const Json::Value& data)
{
    Parse<LoginReply>(data, ParseLoginReply);
    Parse<TextPair>(data, ParseRegisterReply);
    Parse<AccountInfoReply>(data, ParseAccountInfo);
    Parse<FundsInfo>(data, ParseFunds);
    Parse<VersionInfo>(data, ParseVersion);
    Parse<ServerLists>(data, ParseServerLists);
    Parse<std::wstring>(data, [](const Json::Value& d, std::wstring& text) { return ParseText(d, "mallToken", text); });
    Parse<std::vector<OrderItem>>(data, ParseOrders);
    Parse<std::vector<DealedOrderItem>>(data, ParseDeals);
    Parse<std::vector<StockCollectionItem>>(data, ParseHoldings);
    Parse<std::vector<FundFlowItem>>(data, ParseFundFlows);
    Parse<std::vector<BankItem>>(data, ParseBanks);
    Parse<std::vector<BankCardItem>>(data, ParseBankCards);
    Parse<std::list<TransactionTipItem>>(data, ParseTransactionTips);
    Parse<std::list<AffirmListItem>>(data, ParseAffirmList);
    Parse<std::vector<DeliveryListItem>>(data, ParseDeliveries);
    Parse<std::list<NoticeItem>>(data, ParseNotices);
    Parse<TextList>(data, ParseProvinces);
    Parse<TextList>(data, ParseExtractAddresses);
    Parse<TextMap>(data, ParseCities);
    Parse<TextMap>(data, ParseMediators);
    Parse<TextMap>(data, ParseBrokers);

    std::list<AvailablePurchaseItem> listings;
    ParseAvailablePurchases(data, 1700000000, listings);
    for (const AvailablePurchaseItem& listing : listings)
        Require(IsPeriodText(listing.statusText));
    std::list<AppliedPurchaseItem> applications;
    ParseAppliedPurchases(data, applications);
    for (const AppliedPurchaseItem& application : applications)
        Require(application.statusText == PurchaseStatusText(application.status));
    std::list<PurchaseResultItem> results;
    ParsePurchaseResults(data, results);
    for (const PurchaseResultItem& result : results)
        Require(result.statusText == PurchaseStatusText(result.status));
    std::list<InviteeInfoItem> friends;
    ParseFriends(data, friends);
    for (const InviteeInfoItem& invitee : friends) {
        Require(invitee.moneyCount >= 0.0);
        for (const TwoLevelInviteeItem& second : invitee.twoLevellist)
            Require(second.moneyCount >= 0.0);
    }
}

// Keeps the last job; the fuzzer finishes it as the worker would.
class KeepingTransport : public RequestTransport {
public:
    void Start(std::unique_ptr<RestApi::RequestJob> job) override { last = std::move(job); }
    std::unique_ptr<RestApi::RequestJob> last;
};

// The body as the reply of one operation of every handler kind: store
// first, session checked with a store, success only, take first, plain,
// and a command without data.
void RunOperations(const std::string& body)
{
    auto owned = std::make_unique<KeepingTransport>();
    KeepingTransport& transport = *owned;
    RestApi client(L"http://127.0.0.1:1", std::move(owned));
    client.SetLogWriter([](const std::string&) {});
    client.SetSessionLostHandler([] {});
    int calls = 0;
    const auto finish = [&](int id) {
        Require(id > 0 && transport.last != nullptr);
        client.FinishRequest(*transport.last, 1, 0, body);
        client.DispatchResults();
        Require(client.pendingRequests.count(id) == 0);
    };

    finish(client.Login(L"u", L"p", [&](int, const std::wstring&, const std::wstring&, const std::wstring&, bool,
                                       bool) { ++calls; }));
    finish(client.GetUserInfo([&](int, const std::wstring&, const AccountInfo&) { ++calls; }));
    int fundsCalls = 0;
    finish(client.GetCash([&](int code, const std::wstring&, double, double, double, double, double) {
        Require(code == 0x9999);
        ++fundsCalls;
    }));
    finish(client.GetMyFriends([&](int, const std::wstring&, const std::list<InviteeInfoItem>&) { ++calls; }));
    finish(client.GetCanPurchaseApplyList([&](int, const std::wstring&, const std::list<AvailablePurchaseItem>&) {
        ++calls;
    }));
    finish(client.Entrust(L"100001", 1, 1.0, 1, [&](int, const std::wstring&) { ++calls; }));
    // Every request is answered exactly once (the funds reply only on success).
    Require(calls == 5 && fundsCalls <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value root;
    if (ParseJsonText(body, root)) {
        ParseEveryReply(root);
        ReplyEnvelope envelope;
        if (ReplyEnvelope::TryRead(body, envelope))
            ParseEveryReply(envelope.data);
    }
    RunOperations(body);
    return 0;
}
