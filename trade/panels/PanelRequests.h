// The web-service requests a panel started whose replies would still reach
// it. A panel that goes away first withdraws them, so that no reply runs
// into a panel that no longer exists. When the session passes to another
// account the panel withdraws its queries (funds, holdings, lists): their
// replies belong to the previous account. What the user did (an order, a
// transfer, a cancel, a change) is still answered.
//
// An action also names the busy group of the panel it locked. The group
// stays locked until that action's own reply: an action is out while the
// client still holds its pending entry, which the client takes before the
// reply's callback runs, so the reply itself may free the group.
//
// A query answered with a session-lost code is owed, as one that could not
// go out is (SessionGate), and as one held for a login and released without
// a session of its account (the client tells of it as of such an answer):
// it is asked again, the way it was given at Track, once the client holds a
// live session of the same account other than the one the answer spoke of
// (at once, after the logins out, or at the same-account unlock: AskOwed).
// A later ask of the same query settles the debt; so does Settle, for a
// query that an ask makes with it. A panel that asks only while it can be
// seen owes the query again until it is shown (its next showing, or the
// trade window shown again: the window asks it then). While such a query is
// owed its sender hears nothing of the answer when it locked the window or
// spoke of a session already replaced: what the query was to free waits for
// the answer of the new ask.
//
// Every live PanelRequests hears of the client's session-lost answers: a
// window that tracks its queries here (a trade panel, a quick order dialog)
// needs nothing more to have them owed. The same-account unlock asks what
// every one of them owes; an account change withdraws what they asked.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Views::Trade {

class PanelRequests {
public:
    // The busy group of an action that locks nothing.
    static constexpr int kLocksNothing = -1;

    PanelRequests();
    ~PanelRequests();
    PanelRequests(const PanelRequests&) = delete;
    PanelRequests& operator=(const PanelRequests&) = delete;

    using AskAgain = std::function<void()>;

    // Remembers a query (0, "nothing sent", is ignored), its name among the
    // panel's queries and how to ask it again, and forgets the requests
    // already answered.
    void Track(int requestId, const char* query, AskAgain askAgain);
    // A request the panel withdraws at an account change like a query, but
    // never asks again (a text message to the user's phone).
    void TrackOnce(int requestId) { Remember(requestId, kQuery, {}, {}); }
    // Remembers an action of the user's and the busy group it locked,
    // likewise.
    void TrackAction(int requestId, int busyGroup) { Remember(requestId, busyGroup < 0 ? kLocksNothing : busyGroup, {}, {}); }
    // Whether an action that locked the group still waits for its reply.
    bool ActionOut(int busyGroup) const;
    // Withdraws the queries still out and what is owed; the actions stay.
    void CancelQueries();
    void CancelAll();

    // The client answered the request with a session-lost code about the
    // session it went out with; alarmed: the answer sounded the client's
    // session-lost alarm (or waits to). Whether the query's sender must not
    // hear of it (its request is then no longer wanted).
    bool NoteSessionLostAnswer(int requestId, const std::wstring& lostSession, bool alarmed);
    // A query that could not go out for want of a session: owed as one
    // answered session-lost is, asked again once a session is held.
    void Owe(const char* query, AskAgain askAgain);
    // An ask that makes the query too (a load that asks it after another):
    // its debt is settled, and an earlier ask's answer owes nothing.
    void Settle(const char* query);
    // Asks again, once each, the owed queries whose lost session the client
    // has replaced with a live one of the same account. A re-ask that
    // cannot go yet (its panel hidden) owes itself again for a later call.
    void AskOwed();
    bool Owes() const { return !owed_.empty(); }

    // The client's session-lost answer, told to every live instance (the
    // client's handler, installed as a request is tracked).
    static void NoteSessionLostAnswerEverywhere(int requestId, const std::wstring& lostSession, bool alarmed);
    // The same-account unlock: every live instance asks what it owes.
    static void AskOwedEverywhere();
    // Another account's session: every live instance withdraws its queries.
    static void CancelQueriesEverywhere();
    // A login whose sender still waits stores its session while the request
    // is held for the logins out: the account change it leads to asks the
    // queries again, so a query's is withdrawn unsent, as that change would
    // withdraw it (the client's handler, installed as a request is tracked).
    static void WithdrawHeldQueryEverywhere(int requestId);

private:
    static constexpr int kQuery = -2;

    struct Request {
        int id;
        // kQuery, kLocksNothing or the group the action locked.
        int busyGroup;
        std::string query;
        AskAgain askAgain;
        bool Action() const { return busyGroup != kQuery; }
    };

    struct Owed {
        std::string query;
        std::wstring lostSession;
        AskAgain askAgain;
    };

    void Remember(int requestId, int busyGroup, std::string query, AskAgain askAgain);
    void WithdrawQuery(int requestId);
    // Runs the step on each instance alive when it is reached: a step may
    // close a window, and with it other instances.
    static void ForEachLive(const std::function<void(PanelRequests&)>& step);

    std::vector<Request> requests_;
    std::vector<Owed> owed_;
    // The last request of each query: an answer to an earlier one is owed
    // nothing, a later ask having gone (its entry may be gone, answered).
    std::map<std::string, int> latestAsk_;
    // What the client runs once its logins are answered asks here first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Views::Trade
