/*
 * Sends signed requests to the web service, brings their results back to the dispatching thread
 * and keeps track of the session they carry. A request sent through PostOrHold is posted at once
 * or, while a login out may still renew the session, held and released later. A posted request
 * becomes a job for the transport; its outcome is queued, and DispatchResults runs the callback,
 * which takes the request's pending entry. SessionChanged follows a cleared, restored or stored
 * session and settles what was waiting on logins. The lock here covers the result queue alone, so
 * pending, held and session state must stay on one thread.
 */
#include "RestApi.h"

#include <algorithm>
#include <exception>

#include "AddressForLog.h"
#include "CappedReply.h"
#include "FormEncoding.h"
#include "Platform.h"
#include "PurchaseReplies.h"
#include "ReplyEnvelope.h"
#include "ReplyHandler.h"
#include "RequestTransport.h"
#include "SecretMasking.h"
#include "SessionPaths.h"
#include "core/AppProfile.h"
#include "core/IniFile.h"
#include "core/Logger.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "foundation/Thread.h"

namespace Networking {
namespace {

// Without a profile the version is empty text, and signing goes on with that.
std::wstring ProductVersion()
{
    const Utils::CAppProfile* profile = Utils::CAppProfile::s_instance;
    return profile ? pando::Utility::AnsiToWide(profile->productVersionAnsi) : std::wstring();
}

// A function-local static is built on first use, so an opener can be set however early. The
// reference lets SetUrlOpener replace it; while it is empty, OpenUrl goes to the browser.
RestApi::UrlOpener& TestUrlOpener()
{
    static RestApi::UrlOpener opener;
    return opener;
}

// How much of a refused address the log shows.
constexpr size_t kShownUrlLength = 200;

// A space (0x20) is not a control character here and passes.
bool IsControl(wchar_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The scheme (lower case, with "//") followed by at least one character.
bool HasScheme(const std::wstring& url, std::wstring_view scheme)
{
    if (url.size() <= scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        const wchar_t c = url[i];
        if ((c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c) != scheme[i])
            return false;
    }
    return true;
}

// A refused address as the log shows it: up to its query (a gateway address
// carries a payment digest there), control characters blanked out.
std::string ShownAddress(const std::wstring& url)
{
    // The query goes before the cut to 200 characters. Blanking control characters keeps a line
    // break in the address from starting a log line of its own.
    std::wstring shown = AddressWithoutQuery(url).substr(0, kShownUrlLength);
    std::replace_if(shown.begin(), shown.end(), IsControl, L'?');
    return pando::Utility::WideToUtf8(shown);
}

// The transfer code of a transfer that threw (libcurl's CURLE_OUT_OF_MEMORY).
constexpr int kTransferOutOfMemory = 27;

std::string WorkerLogPrefix(uint32_t threadId)
{
    return "[TID=" + std::to_string(threadId) + "]RestApi::SendPostRequest: ";
}

// Logs the outcome of a finished transfer and reads its result.
ReplyEnvelope ReadTransfer(const RestApi& client, const RestApi::RequestJob& job, uint32_t threadId,
                           int transferCode, const std::string& reply)
{
    const std::string prefix = WorkerLogPrefix(threadId);
    const std::string request = job.url + "?" + job.logBody;
    client.WriteLog(prefix + "curl returned: " + std::to_string(transferCode));
    if (transferCode != 0) {
        client.WriteLog(prefix + "request " + request + " failed: code = " + std::to_string(transferCode));
        // What arrived before the failure may be cut off anywhere, so it is neither parsed nor
        // shown, only its size is logged.
        if (!reply.empty())
            client.WriteLog(prefix + "dropped the " + std::to_string(reply.size()) + " bytes of the reply received");
        return ReplyEnvelope::TransportFailure();
    }
    client.WriteLog(prefix + "request " + request + " returned:\r\n " + ReplyForLog(reply));
    ReplyEnvelope envelope;
    size_t valueCount = 0;
    const ReplyEnvelope::Reading reading = ReplyEnvelope::Read(reply, envelope, valueCount);
    if (reading == ReplyEnvelope::Reading::kTooManyValues) {
        client.WriteLog(prefix + "reply dropped: " + std::to_string(valueCount) + " values, more than the "
                        + std::to_string(CappedReply::kValueCap) + " a reply may hold");
    } else if (reading == ReplyEnvelope::Reading::kUnreadable) {
        client.WriteLog(prefix + "parse json failed!");
    }
    // Replaces whatever the reading left in the envelope, so both kinds of unreadable reply reach
    // the sender as the same parse failure; only the log tells them apart.
    if (reading != ReplyEnvelope::Reading::kRead)
        envelope = ReplyEnvelope::ParseFailure();
    return envelope;
}

} // namespace

// Delegates first, so the address and the transport are in place before the body writes the log.
RestApi::RestApi()
    : RestApi(ReadBaseUrl("config.ini"), MakeDefaultTransport())
{
    WriteLog("cURL version = " + TransportVersionText());
}

RestApi::RestApi(std::wstring baseUrl, std::unique_ptr<RequestTransport> transport)
    : baseUrl(std::move(baseUrl)), transport_(std::move(transport))
{
}

// Defined here, where RequestTransport is a complete type, as the unique_ptr needs in order to
// delete it.
RestApi::~RestApi() = default;

// The first entry of a comma-separated list is the base address: "a,b" gives "a". Without a comma,
// find returns npos and substr takes the whole text.
std::wstring RestApi::ReadBaseUrl(const std::string& configPath)
{
    Utils::CIniFile config(configPath);
    config.Load();
    const std::string servers = config.GetValue("Servers", "tservers");
    return pando::Utility::Utf8ToWide(servers.substr(0, servers.find(',')));
}

// ---- session

void RestApi::SetSessionLostHandler(SessionLostHandler handler)
{
    sessionLostHandler = std::move(handler);
}

// The fields are emptied before SessionChanged, which judges held requests by the session as it
// stands at that moment.
void RestApi::ClearSession()
{
    oauthToken.clear();
    refreshToken.clear();
    kanpeki = false;
    SessionChanged();
}

void RestApi::RestoreSession(const std::wstring& oauthToken, const std::wstring& refreshToken)
{
    this->oauthToken = oauthToken;
    this->refreshToken = refreshToken;
    SessionChanged();
}

// Must run after the tokens have their new values. Held requests are released before the waiting
// functions run, since one of those may raise the alarm and so change the session again.
void RestApi::SessionChanged()
{
    // A login sent with a session that can no longer be renewed from is dropped for good, so its
    // late answer releases nothing.
    std::erase_if(heldAccountLoginsOut_, [this](const auto& login) { return !MayRenewFrom(login.second); });
    ReleaseHeldRequestsIfNoLoginHolds();
    RunWaitersIfNoLoginHolds();
}

// An entry is true while the sender waits and false once cancelled. Taking erases it, so a second
// take of the same id gives false, which keeps a callback from running twice.
bool RestApi::TakePendingRequest(int id)
{
    const auto entry = pendingRequests.find(id);
    if (entry == pendingRequests.end())
        return false;
    const bool wanted = entry->second;
    pendingRequests.erase(entry);
    return wanted;
}

bool RestApi::IsWaitedFor(int id) const
{
    const auto entry = pendingRequests.find(id);
    return entry != pendingRequests.end() && entry->second;
}

// Only marks the entry; it stays until the reply or the release of held requests takes it. The
// reply is still handled, for instance to note a lost session. An unknown id is ignored.
void RestApi::CancelRequest(int id)
{
    const auto entry = pendingRequests.find(id);
    if (entry != pendingRequests.end())
        entry->second = false;
}

void RestApi::NotifySessionLost()
{
    if (sessionLostHandler)
        sessionLostHandler();
}

void RestApi::SetSessionLostAnswerHandler(SessionLostAnswerHandler handler)
{
    sessionLostAnswerHandler_ = std::move(handler);
}

void RestApi::NoteSessionLostAnswer(int requestId, const std::wstring& lostSession, bool alarmed)
{
    if (sessionLostAnswerHandler_)
        sessionLostAnswerHandler_(requestId, lostSession, alarmed);
}

void RestApi::SetSessionRenewedHandler(SessionRenewedHandler handler)
{
    sessionRenewedHandler_ = std::move(handler);
}

void RestApi::NotifySessionRenewed()
{
    if (sessionRenewedHandler_)
        sessionRenewedHandler_();
}

void RestApi::SetHeldAtAStoreHandler(HeldAtAStoreHandler handler)
{
    heldAtAStoreHandler_ = std::move(handler);
}

// The handler hears of each held request still waited for before any of them is released, so a
// request it cancels is dropped by SendHeldRequests instead of sent.
void RestApi::SessionStoredForItsSender()
{
    if (heldAtAStoreHandler_) {
        // Ids first: what the handler does may not disturb the walk.
        std::vector<int> held;
        for (const HeldRequest& request : heldRequests_) {
            if (request.id != kNoRequest && IsWaitedFor(request.id))
                held.push_back(request.id);
        }
        for (int id : held)
            heldAtAStoreHandler_(id);
    }
    SessionChanged();
}

// Call it once the new token is stored, with the token held before as replacedSession. Example:
// two logins sent with A are given up. The first stores B: the chain is {A}, renewed from A to B.
// The second stores C over B: B equals renewedTo_, so the chain is kept and becomes {A, B},
// renewed from A to C. Had another session come between, the chain would start afresh.
void RestApi::NoteSessionRenewed(const std::wstring& sentSession, const std::wstring& replacedSession)
{
    // What stood for the replaced session stands for its renewal too: a
    // request may be out across several given-up logins' renewals.
    if (replacedSession != renewedTo_)
        renewedChain_.clear();
    renewedChain_.insert(sentSession);
    renewedChain_.insert(replacedSession);
    renewedFrom_ = sentSession;
    renewedTo_ = oauthToken;
    // Comes after the renewal is recorded, so whatever it releases already sees it.
    SessionChanged();
}

// Knows only the latest renewal: after A to B and then A to C, it holds for A but not for B. The
// check for empty keeps a client without token or renewal from matching empty against empty.
bool RestApi::HoldsASessionRenewedFrom(const std::wstring& sentSession) const
{
    return !renewedTo_.empty() && oauthToken == renewedTo_ && renewedFrom_ == sentSession;
}

// Accepts any session on the chain, so in the same example B counts as well as A.
bool RestApi::HoldsASessionRenewedInTurnFrom(const std::wstring& sentSession) const
{
    return !renewedTo_.empty() && oauthToken == renewedTo_ && renewedChain_.count(sentSession) != 0;
}

// Runs the function at once, inside this call, when no login holds requests. Otherwise it is
// placed before the first waiter of a later stage, so stages run in ascending order and equal
// stages in order of arrival.
void RestApi::AfterLoginsAnswered(std::function<void()> then, AfterLogins stage)
{
    if (!then)
        return;
    if (!HoldsRequestsForLogins()) {
        then();
        return;
    }
    const auto place = std::find_if(afterLogins_.begin(), afterLogins_.end(),
                                    [stage](const auto& waiting) { return waiting.first > stage; });
    afterLogins_.emplace(place, stage, std::move(then));
}

// Each login is judged against the session held now; a login on the list that can no longer renew
// it holds nothing back.
bool RestApi::HoldsRequestsForLogins() const
{
    return HoldsSession() && std::any_of(heldAccountLoginsOut_.begin(), heldAccountLoginsOut_.end(),
                                         [this](const auto& login) { return MayRenewFrom(login.second); });
}

// A request is held only if it carries the session, by its policy or by its address. Holding keeps
// the form unmade and the post uncalled, so the parameters, the signature and the handler's record
// of the sent session all come from the token at release.
void RestApi::PostOrHold(int id, const std::wstring& path, ReplyPolicy policy, FormMaker form, Post post)
{
    const bool carriesTheSession = policy.checksSession || NeedsSession(baseUrl + path, baseUrl);
    if (!carriesTheSession || !HoldsRequestsForLogins()) {
        MakeFormAndPost(form, post, false);
        return;
    }
    // The account and token of this moment are kept: the account decides at release whether the
    // request may still go, and the token is the one reported lost if it may not.
    heldRequests_.push_back({id, baseUrl + path, loginUserName, oauthToken, std::move(form), std::move(post)});
    WriteLog("RestApi::PostOrHold: held until the login out is answered: " + ShownAddress(baseUrl + path));
}

// Post gets null both for a refusal and for a request without a form; the flag tells them apart.
// The parameters live only until post returns, so post must not keep the pointer.
void RestApi::MakeFormAndPost(const FormMaker& form, const Post& post, bool refused)
{
    if (refused || !form) {
        post(nullptr, refused);
        return;
    }
    // The token read here is the one the request will carry.
    const ParameterMap made = form(oauthToken);
    post(&made, false);
}

void RestApi::SendHeldRequests()
{
    // The list is taken over first, because posting or refusing may add held requests or release
    // again, which would upset a walk over the member itself.
    std::vector<HeldRequest> held;
    held.swap(heldRequests_);
    for (HeldRequest& request : held) {
        // Nobody waits any more and no reply will come to clear the entry, so it is taken here.
        if (request.id != kNoRequest && !IsWaitedFor(request.id)) {
            TakePendingRequest(request.id);
            continue;
        }
        try {
            // The token may have changed since the request was held, as a renewal does; what
            // counts is that some session is held and it is the same account's.
            if (HoldsSession() && NamesTheAccountHeld(request.account)) {
                MakeFormAndPost(request.form, request.post, false);
                continue;
            }
            WriteLog("RestApi::SendHeldRequests: held for a session no longer held, not sent: "
                     + ShownAddress(request.address));
            RefuseHeldRequest(request);
        } catch (...) {
            // Not even the request could be made (out of memory): it is no
            // longer out, and the requests behind it still go.
            TakePendingRequest(request.id);
        }
    }
}

// The lost session is noted first, flagged as alarmed only if no session is held at all. That
// handler may cancel the request, so whether it is still waited for is asked afterwards; if it is,
// the sender gets a transport failure through the queue.
void RestApi::RefuseHeldRequest(const HeldRequest& request)
{
    if (request.id != kNoRequest) {
        // Its sender may owe it (a query, asked again at the unlock) or
        // drop it (the previous account's), and then hears nothing.
        NoteSessionLostAnswer(request.id, request.session, !HoldsSession());
        if (!IsWaitedFor(request.id)) {
            TakePendingRequest(request.id);
            return;
        }
    }
    MakeFormAndPost(request.form, request.post, true);
}

void RestApi::ReleaseHeldRequestsIfNoLoginHolds()
{
    if (!heldRequests_.empty() && !HoldsRequestsForLogins())
        SendHeldRequests();
}

void RestApi::RunWaitersIfNoLoginHolds()
{
    if (afterLogins_.empty() || HoldsRequestsForLogins())
        return;
    // Taken first: what runs may send another login and wait again.
    std::vector<std::pair<AfterLogins, std::function<void()>>> waiting;
    // Waiters added while these run go into the emptied member and are left for a later release.
    waiting.swap(afterLogins_);
    for (const auto& then : waiting)
        then.second();
}

void RestApi::SendRequestsHeldFor(int loginId)
{
    if (heldAccountLoginsOut_.erase(loginId) != 0)
        ReleaseHeldRequestsIfNoLoginHolds();
}

// Acts once per login: a second call for the id finds nothing to erase. Held requests leave before
// the waiters run, as in SessionChanged.
void RestApi::LoginAnswered(int id)
{
    if (loginsOut_.erase(id) == 0)
        return;
    SendRequestsHeldFor(id);
    RunWaitersIfNoLoginHolds();
}

std::wstring RestApi::GetWebIndexUrl() const
{
    return baseUrl + L"/static/index.html";
}

// The token stands behind the "#", in the part of an address that a browser keeps to itself and
// the page's script reads, so it is not sent with the page request.
std::wstring RestApi::GetRiskPageUrl() const
{
    return baseUrl + L"/static/index.html#/risk" + L"?oauthToken=" + oauthToken;
}

// Quotation marks are refused along with control characters, since one would end the address early
// wherever it is passed on in quotes.
bool RestApi::IsWebAddress(const std::wstring& url)
{
    if (!HasScheme(url, L"http://") && !HasScheme(url, L"https://"))
        return false;
    return std::none_of(url.begin(), url.end(), [](wchar_t c) { return IsControl(c) || c == L'"'; });
}

void RestApi::OpenUrl(const std::wstring& url)
{
    if (!IsWebAddress(url)) {
        const std::string line = "RestApi::OpenUrl: not a web address, not opened: " + ShownAddress(url);
        // This method works without a client too, and then logs straight to the global logger.
        if (const RestApi* client = Instance())
            client->WriteLog(line);
        else
            g_logger.Write(line);
        return;
    }
    if (TestUrlOpener())
        TestUrlOpener()(url);
    else
        Platform::OpenInBrowser(url);
}

void RestApi::SetUrlOpener(UrlOpener opener)
{
    TestUrlOpener() = std::move(opener);
}

// The entry must exist before the request goes out: a handler that finds none takes the reply as
// unwanted and calls nobody.
int RestApi::BeginRequest()
{
    const int id = ++requestSeq;
    pendingRequests[id] = true;
    return id;
}

// For operations whose reply data do not matter: with no parser, code and message pass through as
// they came. Without a callback deliver stays empty, so the reply is still handled, session check
// included, but nobody is called.
int RestApi::SendCommand(const std::wstring& path, FormMaker form, ReplyPolicy policy, ResultCallback callback)
{
    ReplyHandler<NoValues>::Deliver deliver;
    if (callback) {
        deliver = [callback = std::move(callback)](int code, const std::wstring& message, const NoValues&) {
            callback(code, message);
        };
    }
    return Send<NoValues>(path, std::move(form), policy, nullptr, std::move(deliver));
}

int64_t RestApi::ParseDateTimeText(const std::wstring& text)
{
    // The namespace must be spelled out; the bare name would find this member and call it without
    // end.
    return Networking::ParseDateTimeText(text);
}

// ---- signing

void RestApi::BuildSignedQuery(const ParameterMap* params, std::string& out) const
{
    std::string logText;
    BuildSignedQuery(params, out, logText);
}

// Signs with the token and time of this very call, so it must run in the same step as the form's
// making, before the session can change. The body is what is sent; logText is the separate text
// for the log.
void RestApi::BuildSignedQuery(const ParameterMap* params, std::string& out, std::string& logText) const
{
    SigningInput input;
    input.tick = pando::Utility::GetMilliseconds();
    input.appKey = pando::Utility::Utf8ToWide(Utils::CAppProfile::kApplicationKey);
    input.versionNumber = VersionNumberText(ProductVersion());
    input.oauthToken = oauthToken;
    SignedForm form = BuildSignedForm(params, input);
    out = std::move(form.body);
    logText = std::move(form.logText);
}

// ---- requests and results

bool RestApi::PostAsync(const std::wstring& path, const ParameterMap* params, RawCallback callback)
{
    return PostAsyncFullUrl(baseUrl + path, params, std::move(callback));
}

// Returns true even for a refused request; the sender learns the outcome from the queued result
// alone.
bool RestApi::PostAsyncFullUrl(const std::wstring& url, const ParameterMap* params, RawCallback callback)
{
    if (!MayReach(url, "RestApi::PostAsync: no session, request not sent: ")) {
        // Through the queue like any reply, so the sender never hears of it
        // during its own call.
        QueueTransportFailure(callback);
        return true;
    }
    auto job = std::make_unique<RequestJob>();
    job->owner = this;
    job->callback = std::move(callback);
    BuildSignedQuery(params, job->body, job->logBody);
    job->url = pando::Utility::WideToUtf8(url);
    // Needs the signed body, so it comes after BuildSignedQuery. With the default limits, a form
    // with a photo and 81920 bytes gets 81920 / 8192 = 10 extra seconds, 70 in all; without a
    // photo it stays at 60.
    job->timeLimit = RequestTimeLimit(params, job->body.size(), timeLimits_);
    // Goes last: the job is handed over, and its result may be queued before Start returns.
    transport_->Start(std::move(job));
    return true;
}

bool RestApi::MayOpenSignedPage(const std::wstring& url) const
{
    // Signed without a token, a page would carry a digest over an empty
    // one, wherever its address lies.
    if (HoldsSession())
        return true;
    WriteLog("RestApi::OpenGateway: no session, page not opened: " + ShownAddress(url));
    return false;
}

// Without a session, only addresses that need none pass. The refusal text is the start of the log
// line.
bool RestApi::MayReach(const std::wstring& url, const char* refusal) const
{
    if (HoldsSession() || !NeedsSession(url, baseUrl))
        return true;
    WriteLog(refusal + ShownAddress(url));
    return false;
}

void RestApi::SendPostRequest(const RequestJob& job, const Transfer& transfer)
{
    const uint32_t threadId = pando::Threading::CurrentThreadId();
    std::string reply;
    // Stands until the transfer returns a code, so anything thrown before that reads as a failed
    // transfer and not as 0, success.
    int transferCode = kTransferOutOfMemory;
    try {
        WriteLog(WorkerLogPrefix(threadId) + "curl request: " + job.url + "?" + job.logBody);
        transferCode = transfer(reply);
    } catch (...) {
        // Whatever threw (out of memory, the log), the job still gets its
        // one result.
    }
    FinishRequest(job, threadId, transferCode, reply);
}

// The catch cannot give the job a second result, because QueueResult throws only before its result
// is in the queue.
void RestApi::FinishRequest(const RequestJob& job, uint32_t threadId, int transferCode, const std::string& reply)
{
    try {
        const ReplyEnvelope result = ReadTransfer(*this, job, threadId, transferCode, reply);
        QueueResult(result.code, result.message, result.data, job.callback);
    } catch (...) {
        // A request without a result would hold its sender's window for ever.
        QueueTransportFailure(job.callback);
    }
}

// Ends a job whose transfer never ran. The job must still hold its callback, as the failure is
// queued with it.
void RestApi::FailRequest(const RequestJob& job, const char* reason) noexcept
{
    try {
        WriteLog(std::string("RestApi::PostAsync: ") + reason + " for " + job.url);
    } catch (...) {
        // The result matters more than the log line.
    }
    QueueTransportFailure(job.callback);
}

void RestApi::QueueTransportFailure(const RawCallback& callback) noexcept
{
    try {
        QueueResult(kClientFailureCode, std::wstring(kTransportErrorText), Json::Value(), callback);
    } catch (...) {
        // Not even this fits into memory: nothing is left to try.
    }
}

void RestApi::QueueResult(int code, const std::wstring& message, const Json::Value& data, const RawCallback& callback)
{
    // Once the result is queued the client may be dispatched (and, in tests,
    // destroyed) at any moment, so nothing of it is touched afterwards; and
    // nothing after the push may throw, or the caller would queue the job a
    // second result.
    const uint32_t resultThread = resultThread_;
    {
        // The lock ends with this block, before the notice, so the thread it wakes does not have
        // to wait for it.
        Guard guard(*this);
        resultQueue.push_back({code, message, data, callback});
    }
    Platform::PostResultNotice(resultThread);
}

// Holds the lock only while moving one result out, so callbacks run without it and may queue
// results themselves.
bool RestApi::PopResult(QueuedResult& result)
{
    Guard guard(*this);
    if (resultQueue.empty())
        return false;
    result = std::move(resultQueue.front());
    resultQueue.pop_front();
    return true;
}

bool RestApi::HasQueuedResults()
{
    Guard guard(*this);
    return !resultQueue.empty();
}

// Runs until the queue is empty, including results queued by the callbacks meanwhile. One call may
// therefore serve several notices, and a later notice that finds nothing does no harm.
void RestApi::DispatchResults()
{
    QueuedResult result;
    while (PopResult(result)) {
        if (!result.callback)
            continue;
        // A failing callback must not take the user-interface thread down
        // nor strand the results behind it.
        try {
            result.callback(result.code, result.message, result.data);
        } catch (const std::exception& error) {
            LogCallbackFailure(error.what());
        } catch (...) {
            LogCallbackFailure("unknown exception");
        }
    }
}

void RestApi::LogCallbackFailure(const char* what) const noexcept
{
    try {
        WriteLog(std::string("RestApi::DispatchResults: a result callback failed: ") + what);
    } catch (...) {
        // The results behind it matter more than the log line.
    }
}

// Results queued from now on are announced to this thread. Set it before the first request, since
// workers read it outside the lock.
void RestApi::SetResultThread(uint32_t threadId)
{
    resultThread_ = threadId;
}

// Touches later requests only; a job keeps the limit worked out when it was made.
void RestApi::SetRequestTimeLimits(const RequestTimeLimits& limits)
{
    timeLimits_ = limits;
}

void RestApi::SetLogWriter(LogWriter writer)
{
    logWriter_ = std::move(writer);
}

// Worker threads call this as well as the dispatching one, so a writer that is set must bear calls
// from several threads at once.
void RestApi::WriteLog(const std::string& line) const
{
    if (logWriter_)
        logWriter_(line);
    else
        g_logger.Write(line);
}

} // namespace Networking
