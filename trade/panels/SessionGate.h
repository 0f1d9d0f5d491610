// Requests that need a session go out only while the web service client
// holds one. The trade window's lock takes the session away; a request sent
// meanwhile carries no token, the exchange answers "not logged in", and
// that answer reads as the session being taken over elsewhere: the window
// locks again and tells the user so. A panel asks its gate for the client
// at each request it makes on its own (timers, quote notices, the
// follow-ups of replies); one that finds no session is owed, and the panel
// makes it when the session is back (CTradePanelBase::OnSessionRestored).
// A panel's gated requests are one kind of asking (its lists, its funds),
// so one that goes out settles the debt: a panel refreshed once the first
// login gave the session owes nothing from before it.
#pragma once

namespace Networking {
class RestApi;
}

namespace Views::Trade {

class SessionGate {
public:
    // The client while it holds a session (and nothing is owed any more);
    // otherwise null, and the request that could not go out is owed.
    Networking::RestApi* Client();
    // Whether a request was owed since the last call; the debt is settled.
    bool TakeOwed();

private:
    bool owed_ = false;
};

}  // namespace Views::Trade
