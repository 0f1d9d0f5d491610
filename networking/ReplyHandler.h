#pragma once
// The reply handler of an operation: the raw callback that the worker's
// result runs on the user-interface thread. It reads the reply data into the
// operation's values, reports a lost session, asks whether the sender still
// wants the answer and calls the sender's typed callback, at most once.
//
// A reply that nobody waits for any more (its request cancelled, its dialog
// closed) writes nothing into the client: a login given up must not leave
// its session behind, nor an account query of a replaced session its flags.
// The one exception is the operation's store for a reply given up, which runs
// only while the client still holds, unchanged, the very session the request
// went out with, or the session that a reply given up of another request
// sent with it stored: a login of the account held that its dialog gave up
// has still ended that session at the exchange, and only its reply's session
// is live (the store itself judges the account); a second one given up over
// the same session was taken after the first.
//
// A cancelled request's lost session is not reported once a login has given
// the client another session than the one the request went out with: an
// account change cancels the previous account's queries, whose codes then
// speak of a session the client has already replaced, and the alarm would
// lock the live one.
//
// The callback runs knowing the session its request went out with
// (RestApi::SessionOfTheReply), read as the request was posted.
//
// A successful reply whose data do not fit the operation's values reaches
// the sender as (0, "解析数据出错！") with empty values; nothing here throws.

#include <functional>
#include <string>
#include <utility>

#include <json/json.h>

#include "ReplyPolicy.h"
#include "RestApi.h"
#include "ResultCodes.h"

namespace Networking {

// Values of a reply without data.
struct NoValues {};

template <class Values>
class ReplyHandler {
public:
    using Parser = std::function<bool(const Json::Value& data, Values& values)>;
    // Writes the client's fields from a successful reply that its sender
    // still waits for, before the sender is called (login, registration,
    // account data).
    using Store = std::function<void(RestApi& client, const Values& values)>;
    using Deliver = std::function<void(int code, const std::wstring& message, const Values& values)>;

    ReplyHandler(RestApi& client, int requestId, ReplyPolicy policy, Parser parse, Deliver deliver,
                 Store store = nullptr, Store storeGivenUp = nullptr)
        : client_(&client), requestId_(requestId), policy_(policy), parse_(std::move(parse)),
          deliver_(std::move(deliver)), store_(std::move(store)), storeGivenUp_(std::move(storeGivenUp)),
          sentSession_(client.oauthToken)
    {
    }

    // The request was refused before it went: it carried no session.
    void WentNowhere() { sentSession_.clear(); }

    void operator()(int code, const std::wstring& message, const Json::Value& data) const
    {
        PendingEntry pending(*client_, requestId_);
        if (policy_.order == ReplyPolicy::Order::kTakeFirst) {
            if (IsSessionLostCode(code))
                client_->NoteSessionLostAnswer(requestId_, sentSession_, false);
            if (!pending.Take())
                return;
            Reply reply = Read(code, message, data);
            CallBack(reply);
            return;
        }
        Reply reply = code == RESCODE_SUCCESS ? Read(code, message, data) : Reply{code, message, Values{}};
        if (reply.code == RESCODE_SUCCESS)
            StoreReply(reply.values);
        const bool alarmed = policy_.checksSession && IsSessionLostCode(code) && !SpeaksOfAReplacedSession();
        if (alarmed)
            ReportSessionLost();
        if (IsSessionLostCode(code))
            client_->NoteSessionLostAnswer(requestId_, sentSession_, alarmed);
        const bool wanted = pending.Take();
        if (policy_.order == ReplyPolicy::Order::kSuccessOnly && reply.code != RESCODE_SUCCESS)
            return;
        if (wanted)
            CallBack(reply);
    }

private:
    // The request's pending entry, taken by the handler at its place in the
    // order, or on the way out when something before it threw (the
    // session-lost handler, a store): no entry outlives its reply.
    class PendingEntry {
    public:
        PendingEntry(RestApi& client, int requestId) : client_(client), requestId_(requestId) {}
        ~PendingEntry()
        {
            if (!taken_)
                client_.TakePendingRequest(requestId_);
        }
        PendingEntry(const PendingEntry&) = delete;
        PendingEntry& operator=(const PendingEntry&) = delete;

        // Whether the sender still wants the answer.
        bool Take()
        {
            taken_ = true;
            return client_.TakePendingRequest(requestId_);
        }

    private:
        RestApi& client_;
        int requestId_;
        bool taken_ = false;
    };

    struct Reply {
        int code;
        std::wstring message;
        Values values;
    };

    // A parse failure turns a success into the client's parse error; a
    // failure code keeps its own code and message, with empty values.
    Reply Read(int code, const std::wstring& message, const Json::Value& data) const
    {
        Reply reply{code, message, Values{}};
        if (parse_ && !parse_(data, reply.values)) {
            reply.values = Values{};
            if (code == RESCODE_SUCCESS) {
                reply.code = kClientFailureCode;
                reply.message = kParseErrorText;
            }
        }
        return reply;
    }

    // Whether the sender still waits for the answer; the entry stays.
    bool StillWanted() const
    {
        return client_->IsWaitedFor(requestId_);
    }

    void StoreReply(const Values& values) const
    {
        if (StillWanted()) {
            if (store_)
                store_(*client_, values);
        } else if (storeGivenUp_ && StillHoldsTheSentSession()) {
            const std::wstring held = client_->oauthToken;
            storeGivenUp_(*client_, values);
            if (client_->oauthToken != held)
                client_->NoteSessionRenewed(sentSession_, held);
        }
    }

    // Not at start-up nor while locked (no session went out), and never over
    // a session that a later login stored.
    bool StillHoldsTheSentSession() const
    {
        return client_->MayRenewFrom(sentSession_);
    }

    // A session-lost code speaks of the session the request went out with:
    // once a login has replaced it, the session held now is not lost, whether
    // or not the sender still waits (an order sent before a lock and answered
    // after the unlock).
    bool SpeaksOfAReplacedSession() const
    {
        return !client_->oauthToken.empty() && client_->oauthToken != sentSession_;
    }

    // While a login of the account held is out, the exchange may have ended
    // the session for that very login: the alarm waits for its reply and
    // sounds only if the session held then is still the one that was lost.
    void ReportSessionLost() const
    {
        if (!client_->HoldsRequestsForLogins()) {
            client_->NotifySessionLost();
            return;
        }
        client_->AfterLoginsAnswered(
            [client = client_, lost = sentSession_] {
                if (!lost.empty() && client->oauthToken == lost)
                    client->NotifySessionLost();
            },
            RestApi::AfterLogins::kAlarm);
    }

    void CallBack(const Reply& reply) const
    {
        if (!deliver_)
            return;
        const RestApi::ReplySessionScope session(*client_, sentSession_);
        deliver_(reply.code, reply.message, reply.values);
    }

    RestApi* client_;
    int requestId_;
    ReplyPolicy policy_;
    Parser parse_;
    Deliver deliver_;
    Store store_;
    Store storeGivenUp_;
    std::wstring sentSession_;
};

template <class Values>
int RestApi::Send(const std::wstring& path, FormMaker form, ReplyPolicy policy,
                  std::function<bool(const Json::Value&, Values&)> parse,
                  std::function<void(int, const std::wstring&, const Values&)> deliver,
                  std::function<void(RestApi&, const Values&)> store)
{
    const int id = BeginRequest();
    PostOrHold(id, path, policy, std::move(form),
               [this, id, path, policy, parse = std::move(parse), deliver = std::move(deliver),
                store = std::move(store)](const ParameterMap* made, bool refused) {
                   ReplyHandler<Values> handler(*this, id, policy, parse, deliver, store);
                   if (refused) {
                       handler.WentNowhere();
                       QueueTransportFailure(handler);
                   } else {
                       PostAsync(path, made, std::move(handler));
                   }
               });
    return id;
}

} // namespace Networking
