/*
 * Keeps, for each panel, the requests it sent and the queries it owes, and reaches the live panels
 * through one shared list that constructors join and destructors leave. Tracking a request
 * installs the static handlers in the client. A session-lost answer to a query then becomes an
 * owed entry holding its callback, and AskOwed later runs that callback once the client's token
 * differs from the lost one.
 */
#include "trade/panels/PanelRequests.h"

#include <algorithm>

#include "networking/RestApi.h"

namespace Views::Trade {

namespace {

std::vector<PanelRequests*>& LiveInstances()
{
    static std::vector<PanelRequests*> live;
    return live;
}

}  // namespace

PanelRequests::PanelRequests()
{
    LiveInstances().push_back(this);
}

PanelRequests::~PanelRequests()
{
    CancelAll();
    std::erase(LiveInstances(), this);
}

void PanelRequests::ForEachLive(const std::function<void(PanelRequests&)>& step)
{
    // The copy keeps the loop valid while a step adds or removes instances. The search compares
    // addresses only, so a destroyed instance is skipped without being touched.
    const std::vector<PanelRequests*> snapshot = LiveInstances();
    for (PanelRequests* requests : snapshot) {
        if (std::find(LiveInstances().begin(), LiveInstances().end(), requests) != LiveInstances().end())
            step(*requests);
    }
}

void PanelRequests::NoteSessionLostAnswerEverywhere(int requestId, const std::wstring& lostSession, bool alarmed)
{
    ForEachLive([&](PanelRequests& requests) { requests.NoteSessionLostAnswer(requestId, lostSession, alarmed); });
}

void PanelRequests::AskOwedEverywhere()
{
    ForEachLive([](PanelRequests& requests) { requests.AskOwed(); });
}

void PanelRequests::CancelQueriesEverywhere()
{
    ForEachLive([](PanelRequests& requests) { requests.CancelQueries(); });
}

void PanelRequests::WithdrawHeldQueryEverywhere(int requestId)
{
    ForEachLive([requestId](PanelRequests& requests) { requests.WithdrawQuery(requestId); });
}

void PanelRequests::Track(int requestId, const char* query, AskAgain askAgain)
{
    Remember(requestId, kQuery, query, std::move(askAgain));
}

void PanelRequests::Remember(int requestId, int busyGroup, std::string query, AskAgain askAgain)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (requestId == 0 || api == nullptr) {
        return;
    }
    api->SetSessionLostAnswerHandler(&PanelRequests::NoteSessionLostAnswerEverywhere);
    api->SetHeldAtAStoreHandler(&PanelRequests::WithdrawHeldQueryEverywhere);
    // Actions and TrackOnce requests come with an empty name, so they neither settle a debt nor
    // count as a query's latest ask.
    if (!query.empty()) {
        std::erase_if(owed_, [&query](const Owed& owed) { return owed.query == query; });
        latestAsk_[query] = requestId;
    }
    // Answered requests are dropped only here, so the list can hold some between calls; ActionOut
    // therefore checks the client's pending entries as well.
    std::erase_if(requests_, [api](const Request& request) { return api->pendingRequests.count(request.id) == 0; });
    requests_.push_back({requestId, busyGroup, std::move(query), std::move(askAgain)});
}

bool PanelRequests::ActionOut(int busyGroup) const
{
    const Networking::RestApi* api = Networking::RestApi::Instance();
    // Queries and actions that lock nothing carry negative groups, so a negative argument must not
    // be matched against them.
    if (api == nullptr || busyGroup < 0) {
        return false;
    }
    return std::any_of(requests_.begin(), requests_.end(), [api, busyGroup](const Request& request) {
        return request.busyGroup == busyGroup && api->pendingRequests.count(request.id) != 0;
    });
}

void PanelRequests::CancelQueries()
{
    owed_.clear();
    Networking::RestApi* api = Networking::RestApi::Instance();
    // Without a client the queries are still forgotten; there is just nothing to withdraw them
    // from.
    std::erase_if(requests_, [api](const Request& request) {
        if (request.Action()) {
            return false;
        }
        if (api != nullptr) {
            api->CancelRequest(request.id);
        }
        return true;
    });
}

void PanelRequests::WithdrawQuery(int requestId)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    // The id is offered to every live panel; one that did not send it, or sent it as an action,
    // finds no match and changes nothing.
    std::erase_if(requests_, [api, requestId](const Request& request) {
        if (request.id != requestId || request.Action())
            return false;
        if (api != nullptr)
            api->CancelRequest(request.id);
        return true;
    });
}

void PanelRequests::CancelAll()
{
    owed_.clear();
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        for (const Request& request : requests_) {
            api->CancelRequest(request.id);
        }
    }
    requests_.clear();
}

bool PanelRequests::NoteSessionLostAnswer(int requestId, const std::wstring& lostSession, bool alarmed)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    const auto answered = std::find_if(requests_.begin(), requests_.end(), [requestId](const Request& request) {
        return request.id == requestId && !request.Action() && request.askAgain;
    });
    if (api == nullptr || answered == requests_.end() || !api->IsWaitedFor(requestId))
        return false;
    // Only the newest ask of a name can owe. If a query went out as 7 and again as 8, the answer
    // to 7 finds 8 here and adds no debt.
    if (latestAsk_[answered->query] == requestId) {
        std::erase_if(owed_, [answered](const Owed& owed) { return owed.query == answered->query; });
        owed_.push_back({answered->query, lostSession, answered->askAgain});
    }
    // With lost session A and token B held, the answer is withheld. With A still held and no
    // alarm, the sender hears it, though the query is owed either way.
    const bool replaced = !api->oauthToken.empty() && api->oauthToken != lostSession;
    const bool windowLocked = alarmed && !api->HoldsSession();
    const bool withheld = replaced || windowLocked;
    if (withheld)
        api->CancelRequest(requestId);
    // At once when a live session replaced the lost one already; otherwise
    // once a login out (one given up may renew the session) is answered.
    api->AfterLoginsAnswered([this, alive = std::weak_ptr<bool>(alive_)] {
        // The client may run this after the panel is gone. The weak pointer expires with alive_,
        // so it must be tested before any member is used.
        if (!alive.expired())
            AskOwed();
    });
    return withheld;
}

void PanelRequests::Owe(const char* query, AskAgain askAgain)
{
    const std::string name = query;
    std::erase_if(owed_, [&name](const Owed& owed) { return owed.query == name; });
    // The empty lost session differs from any non-empty token, so the first session held is enough
    // to ask again.
    owed_.push_back({name, std::wstring(), std::move(askAgain)});
}

void PanelRequests::Settle(const char* query)
{
    const std::string name = query;
    std::erase_if(owed_, [&name](const Owed& owed) { return owed.query == name; });
    // Remember ignores id 0, so no tracked request matches it and a late answer to an earlier ask
    // adds no debt.
    latestAsk_[name] = 0;
}

void PanelRequests::AskOwed()
{
    // Names are copied because the callbacks change owed_; each is looked up afresh, and one
    // settled meanwhile is skipped.
    std::vector<std::string> due;
    for (const Owed& owed : owed_)
        due.push_back(owed.query);
    // An ask may close the window this instance belongs to.
    const std::weak_ptr<bool> alive = alive_;
    // One at a time: asking one query again may ask others with it (a
    // panel's refresh), which settles their debts.
    for (const std::string& query : due) {
        if (alive.expired())
            return;
        // Fetched again each round, since the previous ask may have changed the session. Stopping
        // here leaves the remaining debts in place.
        const Networking::RestApi* api = Networking::RestApi::SessionInstance();
        if (api == nullptr || api->signedInAnotherAccount)
            return;
        const auto owed = std::find_if(owed_.begin(), owed_.end(), [&](const Owed& entry) {
            return entry.query == query && entry.lostSession != api->oauthToken;
        });
        if (owed == owed_.end())
            continue;
        // The callback is copied and its entry erased before the call: it may owe the same query
        // again, which a later erase would lose, or destroy this instance.
        const AskAgain askAgain = owed->askAgain;
        owed_.erase(owed);
        askAgain();
    }
}

}  // namespace Views::Trade
