// libFuzzer target: arbitrary reply bodies through the web service client's
// reply envelope and its count of values, every reply parser, the
// masking of the logged reply and, for one operation of each kind of reply
// handler, the way from the finished transfer to the callback. Whatever the
// body, nothing may crash, throw or read out of bounds, every request is
// answered once, the derived texts stay within their tables and no
// commission is negative.
//
// Each input is parsed once here and once more on the worker's way; the
// client and its transport live for the whole run, so the work per input is
// the work under test. The seed corpus keeps to small replies (the largest
// sets libFuzzer's input length): the bound on the values of a reply is
// tested at its edge by the unit tests.

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "networking/CappedReply.h"
#include "networking/LookupReplies.h"
#include "networking/PurchaseReplies.h"
#include "networking/ReplyEnvelope.h"
#include "networking/RequestTransport.h"
#include "networking/RestApi.h"
#include "networking/SecretMasking.h"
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

// One client for the whole run, with one request of every handler kind
// sent once: store first, session checked with a store, success only, take
// first, plain, and a command without data. Building a client and signing
// six forms for every input cost more than the replies under test; each
// input answers the same requests again, marked pending anew.
class Harness {
public:
    Harness()
    {
        auto owned = std::make_unique<KeepingTransport>();
        transport_ = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:1", std::move(owned));
        client->SetLogWriter([](const std::string&) {});
        client->SetSessionLostHandler([] {});
        Keep(client->Login(L"u", L"p", [this](int, const std::wstring&, const std::wstring&, const std::wstring&, bool,
                                              bool) { ++calls; }));
        // The operations beyond the login leave only with a session.
        client->oauthToken = L"token";
        client->refreshToken = L"refresh";
        Keep(client->GetUserInfo([this](int, const std::wstring&, const AccountInfo&) { ++calls; }));
        Keep(client->GetCash([this](int code, const std::wstring&, double, double, double, double, double) {
            Require(code == 0x9999);
            ++fundsCalls;
        }));
        Keep(client->GetMyFriends([this](int, const std::wstring&, const std::list<InviteeInfoItem>&) { ++calls; }));
        Keep(client->GetCanPurchaseApplyList(
            [this](int, const std::wstring&, const std::list<AvailablePurchaseItem>&) { ++calls; }));
        Keep(client->Entrust(L"100001", 1, 1.0, 1, [this](int, const std::wstring&) { ++calls; }));
    }

    struct Request {
        int id;
        std::unique_ptr<RestApi::RequestJob> job;
    };

    std::unique_ptr<RestApi> client;
    std::vector<Request> requests;
    int calls = 0;
    int fundsCalls = 0;

private:
    void Keep(int id)
    {
        Require(id > 0 && transport_->last != nullptr);
        requests.push_back({id, std::move(transport_->last)});
    }

    KeepingTransport* transport_ = nullptr;
};

// The one result queued is the envelope given; it stays queued.
void RequireQueuedAsRead(RestApi& client, const ReplyEnvelope& envelope)
{
    RestApi::QueuedResult queued;
    Require(client.PopResult(queued) && !client.HasQueuedResults());
    Require(queued.code == envelope.code && queued.message == envelope.message && queued.data == envelope.data);
    client.QueueResult(queued.code, queued.message, queued.data, queued.callback);
}

Harness& TheHarness()
{
    static Harness harness;
    return harness;
}

// The body as the reply of every kept request. The first goes the whole way
// from the finished transfer (count, envelope, log lines and their
// masking), and its queued result is the envelope read here, or the parse
// failure for a body past the cap; the others get the envelope already
// read, as the worker would have queued it.
void RunOperations(const std::string& body, const ReplyEnvelope& envelope, size_t counted)
{
    Harness& harness = TheHarness();
    RestApi& client = *harness.client;
    client.ClearSession();
    harness.calls = 0;
    harness.fundsCalls = 0;
    bool first = true;
    for (const Harness::Request& request : harness.requests) {
        client.pendingRequests[request.id] = true;
        if (first) {
            client.FinishRequest(*request.job, 1, 0, body);
            RequireQueuedAsRead(client, counted > CappedReply::kValueCap ? ReplyEnvelope::ParseFailure() : envelope);
        } else {
            client.QueueResult(envelope.code, envelope.message, envelope.data, request.job->callback);
        }
        first = false;
        client.DispatchResults();
        Require(client.pendingRequests.count(request.id) == 0);
    }
    // Every request is answered exactly once (the funds reply only on success).
    Require(harness.calls == 5 && harness.fundsCalls <= 1);
    Require(client.pendingRequests.empty() && !client.HasQueuedResults());
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Masking a reply cut short shows nothing that masking the whole reply does
// not show: the cut text masked is the start of the whole text masked, or
// that start and the closing quotation mark of a value masked whole because
// the cut fell inside it (a phone number keeps its last four digits only
// when they are known).
void CheckMaskingOfACutReply(const std::string& body, size_t cutAt)
{
    const std::string whole = MaskSecretMembers(body);
    const std::string cut = MaskSecretMembers(body.substr(0, cutAt));
    const std::string closing = std::string(kMaskedValue) + '"';
    const bool closedEarly = cut.size() > closing.size() && cut.compare(cut.size() - closing.size(), closing.size(), closing) == 0
        && StartsWith(whole, cut.substr(0, cut.size() - 1));
    Require(StartsWith(whole, cut) || closedEarly);
}

// The log's text of the reply put behind spaces, so that the log's cut
// falls inside the reply at the place given: the masked text of the start
// up to the cut (or up to three bytes before, not to split a UTF-8
// sequence), cut again to the log's length when the masks made it longer,
// and the length mark after a cut. Never more than the log's length.
void CheckLoggedReply(const std::string& body, size_t cutAt)
{
    const std::string whole = MaskSecretMembers(CutAddressQueries(body));
    if (body.size() <= kLoggedReplyLength && whole.size() <= kLoggedReplyLength)
        Require(ReplyForLog(body) == whole && MaskSecretMembers(whole) == whole);
    const size_t spaces = kLoggedReplyLength - cutAt;
    const std::string padded = std::string(spaces, ' ') + body;
    const std::string logged = ReplyForLog(padded);
    const size_t markAt = logged.rfind("...(");
    const bool marked = markAt != std::string::npos && logged.compare(markAt, std::string::npos,
                                                                      "...(" + std::to_string(padded.size()) + ")") == 0;
    Require(marked || padded.size() <= kLoggedReplyLength);
    const std::string shown = logged.substr(0, marked ? markAt : logged.size());
    Require(shown.size() <= kLoggedReplyLength);
    bool matched = false;
    for (size_t back = 0; back <= 3 && !matched; ++back) {
        const size_t kept = kLoggedReplyLength - back;
        // The spaces read as they are, whatever follows them.
        const std::string masked = kept <= spaces
            ? std::string(kept, ' ')
            : std::string(spaces, ' ') + MaskSecretMembers(CutAddressQueries(body.substr(0, kept - spaces)));
        matched = (shown == masked && MaskSecretMembers(shown) == shown)
            || (marked && StartsWith(masked, shown) && shown.size() + 3 >= kLoggedReplyLength);
    }
    Require(matched);
}

// The values of a parsed tree, array elements and object members, nested
// ones included.
size_t TreeValues(const Json::Value& value)
{
    if (!value.isArray() && !value.isObject())
        return 0;
    size_t values = value.size();
    for (const Json::Value& member : value)
        values += TreeValues(member);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    // The count made before parsing sees every value the reader builds
    // (comments and strings hide none); a body past the cap is not parsed.
    const size_t counted = CountValues(body);
    Json::Value root;
    const bool parsed = counted <= CappedReply::kValueCap && ParseJsonText(body, root);
    ReplyEnvelope envelope = ReplyEnvelope::ParseFailure();
    if (parsed) {
        Require(TreeValues(root) <= counted);
        ParseEveryReply(root);
        if (ReplyEnvelope::TryReadTree(root, envelope))
            ParseEveryReply(envelope.data);
        else
            envelope = ReplyEnvelope::ParseFailure();
    }
    // Masking what is masked already changes nothing.
    const std::string masked = MaskSecretMembers(body);
    Require(MaskSecretMembers(masked) == masked);
    // Nor does cutting addresses that are cut already.
    const std::string cut = CutAddressQueries(body);
    Require(CutAddressQueries(cut) == cut && cut.size() <= body.size());
    // A cut at a place the input chooses (its last byte).
    const size_t cutAt = body.empty() ? 0
                                      : static_cast<unsigned char>(body.back()) * 131u
            % (std::min(body.size(), kLoggedReplyLength) + 1);
    CheckMaskingOfACutReply(body, cutAt);
    CheckLoggedReply(body, cutAt);
    RunOperations(body, envelope, counted);
    return 0;
}
