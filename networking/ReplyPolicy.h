#pragma once
// How an operation's reply handler treats a result (ReplyHandler.h): whether
// it runs the session-lost handler, and in which order it reads the reply,
// asks whether the sender still wants it and calls back.

namespace Networking {

struct ReplyPolicy {
    enum class Order {
        kStandard,     // read on success, session check, take the entry, call back
        kTakeFirst,    // take the entry first; when wanted read whatever the code, call back
        kSuccessOnly,  // as kStandard, but only a successful reply is called back
    };
    bool checksSession = false;  // runs the session-lost handler on a session-lost code
    Order order = Order::kStandard;
};

inline constexpr ReplyPolicy kPlainReply{false, ReplyPolicy::Order::kStandard};
inline constexpr ReplyPolicy kSessionCheckedReply{true, ReplyPolicy::Order::kStandard};
inline constexpr ReplyPolicy kTakeFirstReply{false, ReplyPolicy::Order::kTakeFirst};
inline constexpr ReplyPolicy kFundsReply{true, ReplyPolicy::Order::kSuccessOnly};

} // namespace Networking
