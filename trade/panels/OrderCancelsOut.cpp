#include "trade/panels/OrderCancelsOut.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Views::Trade {
namespace {

// The names the client held for the account: the one it logged in with,
// its trading account and its phone number (the empty ones left out).
using AccountNames = std::vector<std::wstring>;

struct CancelOut {
    int requestId;
    AccountNames account;
    std::wstring orderNo;
};

std::vector<CancelOut> g_cancelsOut;

AccountNames AccountOf(const Networking::RestApi& api)
{
    AccountNames names;
    for (const std::wstring* name : {&api.loginUserName, &api.bussinessAccount, &api.mobilePhone}) {
        if (!name->empty())
            names.push_back(*name);
    }
    return names;
}

// A login with the account's other name, or one that filled in more of its
// names, is the same account: one name in common is enough.
bool SameAccount(const AccountNames& sent, const AccountNames& now)
{
    if (sent.empty() || now.empty())
        return sent.empty() && now.empty();
    return std::any_of(now.begin(), now.end(), [&sent](const std::wstring& name) {
        return std::find(sent.begin(), sent.end(), name) != sent.end();
    });
}

void ForgetAnswered(const Networking::RestApi& api)
{
    std::erase_if(g_cancelsOut,
                  [&api](const CancelOut& cancel) { return api.pendingRequests.count(cancel.requestId) == 0; });
}

}  // namespace

bool OrderCancelsOut::Out(const Networking::OrderItem& order)
{
    const Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr) {
        return false;
    }
    const AccountNames account = AccountOf(*api);
    return std::any_of(g_cancelsOut.begin(), g_cancelsOut.end(), [&](const CancelOut& cancel) {
        return cancel.orderNo == order.entrustOrderNo && SameAccount(cancel.account, account) &&
               api->pendingRequests.count(cancel.requestId) != 0;
    });
}

int OrderCancelsOut::Send(const Networking::OrderItem& order, Networking::RestApi::ResultCallback onReply)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr || Out(order)) {
        return 0;
    }
    ForgetAnswered(*api);
    const int requestId = api->CancelOrder(order.entrustOrderNo, order.collectionCode, std::move(onReply));
    if (requestId != 0) {
        g_cancelsOut.push_back({requestId, AccountOf(*api), order.entrustOrderNo});
    }
    return requestId;
}

}  // namespace Views::Trade
