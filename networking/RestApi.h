#pragma once
// The web service client: one method per operation of the exchange's web
// service. Each operation numbers its request, signs its form, hands it to a
// worker and returns the request id at once; the worker queues the result and
// tells the user-interface thread, whose DispatchResults runs the operation's
// reply handler and then the caller's typed callback. Callbacks never run
// during the operation that was given them.
//
// Everything except the worker side (SendPostRequest, FinishRequest,
// QueueResult) runs on the user-interface thread. The lock guards the
// result queue and nothing else.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "AccountInfo.h"
#include "AffirmListItem.h"
#include "AppliedPurchaseItem.h"
#include "AvailablePurchaseItem.h"
#include "BankCardItem.h"
#include "BankItem.h"
#include "DealedOrderItem.h"
#include "DeliveryListItem.h"
#include "FundFlowItem.h"
#include "InviteeInfoItem.h"
#include "NoticeItem.h"
#include "OperationForms.h"
#include "OrderItem.h"
#include "PurchaseResultItem.h"
#include "ReplyPolicy.h"
#include "RequestTimeLimit.h"
#include "SignedForm.h"
#include "StockCollectionItem.h"
#include "TransactionTipItem.h"
#include "foundation/Lock.h"
#include "foundation/Singleton.h"

namespace Networking {

class RequestTransport;
template <class Values>
class ReplyHandler;

class RestApi : public pando::Utility::Singleton<RestApi>,
                public pando::Threading::ObjectLevelLockable<RestApi> {
public:
    using ParameterMap = Networking::ParameterMap;
    using RawCallback = std::function<void(int code, const std::wstring& message, const Json::Value& data)>;
    using SessionLostHandler = std::function<void()>;
    using SessionRenewedHandler = std::function<void()>;
    using HeldAtAStoreHandler = std::function<void(int requestId)>;
    using SessionLostAnswerHandler =
        std::function<void(int requestId, const std::wstring& lostSession, bool alarmed)>;
    using LogWriter = std::function<void(const std::string& line)>;

    // The typed callbacks: code and message first, then the reply values,
    // valid only during the call.
    using TextList = std::vector<std::wstring>;
    using TextMap = std::map<std::wstring, std::wstring>;
    using ResultCallback = std::function<void(int code, const std::wstring& message)>;
    using TextCallback = std::function<void(int code, const std::wstring& message, const std::wstring& text)>;
    using TokenCallback = std::function<void(int code, const std::wstring& message, const std::wstring& first,
                                             const std::wstring& second)>;
    using VersionCallback = std::function<void(int code, const std::wstring& message, const std::wstring& minVersion,
                                               const std::wstring& latestVersion, const std::wstring& downloadUrl)>;
    using LoginCallback = std::function<void(int code, const std::wstring& message, const std::wstring& oauthToken,
                                             const std::wstring& refreshToken, bool updatePwdFlag, bool needRisk)>;
    using FundsCallback = std::function<void(int code, const std::wstring& message, double availableAmount,
                                             double totalAmount, double exchangeAmount, double lockAmount,
                                             double cashableAmount)>;
    using AccountInfoCallback = std::function<void(int code, const std::wstring& message, const AccountInfo& info)>;
    using TextListCallback = std::function<void(int code, const std::wstring& message, const TextList& texts)>;
    using TextMapCallback = std::function<void(int code, const std::wstring& message, const TextMap& texts)>;
    using ConfigCallback = std::function<void(int code, const std::wstring& message, const TextMap& quoteServers,
                                              const TextMap& webServers)>;
    template <class Container>
    using ItemsCallback = std::function<void(int code, const std::wstring& message, const Container& items)>;

    // One request on its way; owned by its worker.
    struct RequestJob {
        std::string url;      // UTF-8
        std::string body;     // the signed form, UTF-8
        std::string logBody;  // the form as the log shows it
        std::chrono::milliseconds timeLimit{0};  // for the whole transfer; 0: none
        RawCallback callback;
        RestApi* owner = nullptr;
    };

    struct QueuedResult {
        int code = 0;
        std::wstring message;
        Json::Value data;
        RawCallback callback;
    };

    // The program's client: base URL from "config.ini" ("Servers",
    // "tservers", first entry), requests over HTTP.
    RestApi();
    // A client with the given base URL and request transport (tests, tools).
    RestApi(std::wstring baseUrl, std::unique_ptr<RequestTransport> transport);
    ~RestApi() override;

    // The first entry of "tservers" in section "Servers" of the INI file,
    // converted from UTF-8; empty when the file, section or key is missing.
    static std::wstring ReadBaseUrl(const std::string& configPath);

    // ---- session
    void SetSessionLostHandler(SessionLostHandler handler);
    // Empties both tokens and clears kanpeki; the other account fields stay.
    void ClearSession();
    // Puts back the tokens of a session kept elsewhere (the windows' copy).
    void RestoreSession(const std::wstring& oauthToken, const std::wstring& refreshToken);
    // Every write of the session ends here (a login's or a registration's
    // store, a lock, a session put back), before the writer's sender hears
    // of it: a login out that can no longer renew the session held holds
    // nothing any more, and what it held is released now (SendHeldRequests)
    // and what waited for it runs.
    void SessionChanged();
    // Erases the id's entry and returns whether its sender still wanted it;
    // false for an id that is not pending.
    bool TakePendingRequest(int id);
    // Whether the id's request is out and its sender still waits for it.
    bool IsWaitedFor(int id) const;
    // The session the request whose callback runs now went out with (the
    // token it carried; empty when it carried none), or empty outside a
    // reply's callback. A request held for a login went later than its call,
    // with the session that login left.
    const std::wstring& SessionOfTheReply() const { return sessionOfTheReply_; }
    // Whether the reply whose callback runs now answers a request that went
    // out with the session held now, or with one that given-up logins of the
    // same account renewed into it in turn: false once a lock or another
    // login has replaced the session it went with. What the reply gives for
    // that session (a mall token, a payment page) is worthless otherwise.
    bool ReplyIsOfTheSessionHeld() const
    {
        return !sessionOfTheReply_.empty() &&
               (oauthToken == sessionOfTheReply_ || HoldsASessionRenewedInTurnFrom(sessionOfTheReply_));
    }
    // Marks a pending request as no longer wanted (its callback will not
    // run); an id that is not pending is left alone.
    void CancelRequest(int id);
    // Runs the session-lost handler when one is set.
    void NotifySessionLost();
    // Who asks again what was answered with a session-lost code: told of
    // each such answer (ReplyHandler) before its sender is called back,
    // with the session it spoke of and whether it sounded the alarm (or
    // waits to); it may cancel the request so that its sender hears nothing.
    // A request held for a login and released while the client holds no
    // session of its account (a lock: alarmed; another account's session:
    // not) has lost its session as well and is told of in the same way;
    // one still wanted after that is refused.
    void SetSessionLostAnswerHandler(SessionLostAnswerHandler handler);
    void NoteSessionLostAnswer(int requestId, const std::wstring& lostSession, bool alarmed);
    // Who keeps a copy of the tokens: told when a login that its sender gave
    // up renewed the session of the account held (ReplyHandler), which only
    // the client's tokens now carry.
    void SetSessionRenewedHandler(SessionRenewedHandler handler);
    void NotifySessionRenewed();
    // Who withdraws what was held for the logins out when a login or a
    // registration whose sender still waits stores its session
    // (SessionStoredForItsSender): that sender carries the change out (the
    // account change after "登录其他账号") and asks again, with the session
    // stored, every query its windows need, so a query held meanwhile would
    // reach the exchange twice. Told of each held request still wanted
    // before any is released; one it cancels (CancelRequest) never goes.
    // A given-up login's renewal has no sender to ask again: nothing is
    // offered then, and what it held goes.
    void SetHeldAtAStoreHandler(HeldAtAStoreHandler handler);
    // A login or registration whose sender still waits wrote the session:
    // the held requests are offered to the handler above, then the change
    // takes its course (SessionChanged).
    void SessionStoredForItsSender();
    // A reply given up stored the session held now over the one it replaced,
    // its request having gone out with sentSession or with a session the
    // replaced one renewed (ReplyHandler).
    void NoteSessionRenewed(const std::wstring& sentSession, const std::wstring& replacedSession);
    // Whether the session held is what the last such reply stored over the
    // session its request went out with: a later login over that same
    // session was taken after it.
    bool HoldsASessionRenewedFrom(const std::wstring& sentSession) const;
    // Whether a login of the account held that went out with sentSession
    // could still renew the session held: the client holds that very session
    // or the last given-up renewal of it. Once another account's login, a
    // registration, a later login of the same account, a lock or an unlock
    // has replaced it, that login's reply renews nothing.
    bool MayRenewFrom(const std::wstring& sentSession) const
    {
        return !sentSession.empty() && (oauthToken == sentSession || HoldsASessionRenewedFrom(sentSession));
    }
    // Whether the session held came of sentSession through such replies in
    // turn: it stands for every session before it, for the same account.
    bool HoldsASessionRenewedInTurnFrom(const std::wstring& sentSession) const;
    // Runs then once no login out holds requests (HoldsRequestsForLogins):
    // at once when none does, otherwise right after the reply of the last
    // one has been handled, whether its sender still waited or not (what it
    // stored is then in the client), or as soon as the session held changes
    // so that none can renew it any more (SessionChanged).
    // What waits runs by its stage, in the order each stage was waited for:
    // the session-lost alarms first (a lock ends the session the others
    // would ask with), then the windows' reloads, then the owed asks (a
    // reload's asks settle the debts they would ask one by one).
    enum class AfterLogins { kAlarm, kReload, kOwedAsk };
    void AfterLoginsAnswered(std::function<void()> then, AfterLogins stage = AfterLogins::kOwedAsk);
    // Whether a request that carries the session held waits now: a login of
    // the account held, sent while the client held a session, is out and
    // could still renew the session held (MayRenewFrom: the exchange may
    // already have ended that session for it). Such a request keeps its id
    // and pending entry and goes once those logins are answered, with the
    // session the client holds then (Send). A login of another account ends
    // no session of this one and holds nothing, nor does one whose session
    // the client no longer holds.
    bool HoldsRequestsForLogins() const;

    std::wstring GetWebIndexUrl() const;
    std::wstring GetRiskPageUrl() const;
    // Opens the URL in the user's browser ("open" verb, shown normally)
    // when it is a web address; anything else is logged and ignored.
    static void OpenUrl(const std::wstring& url);
    using UrlOpener = std::function<void(const std::wstring& url)>;
    // Replaces the browser for tests; an empty opener restores the browser.
    static void SetUrlOpener(UrlOpener opener);

    // Whether the shell may open the address: "http://" or "https://" and
    // no control characters or quotation marks. Addresses from the server
    // are opened only then; others are logged and ignored.
    static bool IsWebAddress(const std::wstring& url);

    // ---- the operations. Each takes its arguments and its typed callback,
    // returns the request id at once and calls back later, on the
    // user-interface thread, at most once. Texts go into the form unchanged,
    // integers in decimal, amounts and prices with two decimals, passwords
    // as the service wants them (digest or base64). Lists and records are
    // delivered only on success (empty otherwise) unless a line says so.

    // ---- open endpoints (no session needed)
    int Login(const std::wstring& userName, const std::wstring& password, LoginCallback callback);
    // Calls back with the session token and refresh token, stored in the client on success.
    int Register(const std::wstring& userName, const std::wstring& password, const std::wstring& brokerCode,
                 const std::wstring& mediator, const std::wstring& verifyCode, TokenCallback callback);
    int GetRegisterCode(const std::wstring& phone, ResultCallback callback);
    // "brokerNumber - brokerName" -> broker number.
    int GetBrokerList(TextMapCallback callback);
    // Mediator name -> mediator number.
    int GetMediatorList(const std::wstring& brokerNumber, TextMapCallback callback);
    int GetClientVersion(VersionCallback callback);
    // Quote servers (name -> address) and web-service servers (name -> url).
    int GetConfig(ConfigCallback callback);
    int GetNotices(ItemsCallback<std::list<NoticeItem>> callback);
    int GetBankList(ItemsCallback<std::vector<BankItem>> callback);
    // sendFlag: 1 login password, 2 payment password.
    int SendModifyPwdPhoneCode(int sendFlag, const std::wstring& phone, ResultCallback callback);
    int SmsModifyPwd(const std::wstring& phone, const std::wstring& smsCode, const std::wstring& newPassword,
                     ResultCallback callback);

    // ---- account
    int GetUserInfo(AccountInfoCallback callback);
    // The photos are files; one that cannot be read is sent empty. The two
    // further photo paths are not used.
    int PerfectUserInfo(const std::wstring& realName, const std::wstring& idNo, const std::wstring& bankCode,
                        const std::wstring& bankNo, const std::wstring& idPicturePath,
                        const std::wstring& unusedPicturePath1, const std::wstring& unusedPicturePath2,
                        const std::wstring& bankPicturePath, const std::wstring& branch, const std::wstring& zipCode,
                        const std::wstring& province, const std::wstring& city, const std::wstring& area,
                        const std::wstring& address, const std::wstring& email, const std::wstring& payPassword,
                        ResultCallback callback);
    int PerfectUserInfor(const std::wstring& realName, const std::wstring& idNo, const std::wstring& bankCode,
                         const std::wstring& bankNo, const std::wstring& idPicturePath,
                         const std::wstring& bankPicturePath, const std::wstring& branch, const std::wstring& zipCode,
                         const std::wstring& province, const std::wstring& city, const std::wstring& area,
                         const std::wstring& address, const std::wstring& email, const std::wstring& payPassword,
                         ResultCallback callback);
    // The photo is left out when its file cannot be read.
    int DoUpdateBankCard(const std::wstring& bankCode, const std::wstring& branch, const std::wstring& bankNo,
                         const std::wstring& bankCardPicturePath, ResultCallback callback);
    int ModifyPwd(const std::wstring& oldPassword, const std::wstring& newPassword, ResultCallback callback);
    int ModifyPayPwd(const std::wstring& oldPayPassword, const std::wstring& newPayPassword, ResultCallback callback);
    // sendFlag: 1 login password, 2 payment password.
    int SendLoginModifyPwdSmsCode(int sendFlag, ResultCallback callback);
    int SmsLoginModifyPwd(const std::wstring& smsCode, const std::wstring& newPassword, ResultCallback callback);
    int SmsLoginModifyPayPwd(const std::wstring& smsCode, const std::wstring& newPayPassword,
                             ResultCallback callback);
    int SmsLoginModifyPayPwdByPhone(const std::wstring& phone, const std::wstring& smsCode,
                                    const std::wstring& newPayPassword, ResultCallback callback);
    // Read whatever the code: a failure gives an empty list with its code.
    int GetMyFriends(ItemsCallback<std::list<InviteeInfoItem>> callback);
    // Read whatever the code: a failure gives an empty token with its code.
    int GetMallToken(TextCallback callback);
    int ExchangeGold(double integral, ResultCallback callback);
    int PointExchange(float point, const std::wstring& shopAccount, const std::wstring& payPassword,
                      ResultCallback callback);
    // Read whatever the code: a failure gives an empty list with its code.
    int GetTransactionTips(ItemsCallback<std::list<TransactionTipItem>> callback);

    // ---- trading
    // orderType: 1 buy, 2 sell.
    int Entrust(const std::wstring& collectionCode, int num, double price, int orderType, ResultCallback callback);
    int CancelOrder(const std::wstring& cancelOrderNo, const std::wstring& collectionCode, ResultCallback callback);
    int GetCanCancelOrder(int page, ItemsCallback<std::vector<OrderItem>> callback);
    int GetTodayOrder(int page, ItemsCallback<std::vector<OrderItem>> callback);
    int GetHistoryOrder(const std::wstring& startTime, const std::wstring& endTime, int page,
                        ItemsCallback<std::vector<OrderItem>> callback);
    int GetTodayTransaction(int page, ItemsCallback<std::vector<DealedOrderItem>> callback);
    int GetHistoryTransaction(const std::wstring& startTime, const std::wstring& endTime, int page,
                              ItemsCallback<std::vector<DealedOrderItem>> callback);
    // Calls back only on success: available, total, exchange, locked and
    // withdrawable amounts.
    int GetCash(FundsCallback callback);
    int GetStocks(ItemsCallback<std::vector<StockCollectionItem>> callback);
    int ListEntrust(const std::wstring& collectionCode, int num, double price, int listOrderType, bool anonymous,
                    ResultCallback callback);
    int DelistEntrust(const std::wstring& collectionCode, int num, double price, int listOrderType,
                      const std::wstring& listOrderNo, int realNameType, ResultCallback callback);
    int DelistCancel(const std::wstring& collectionCode, const std::wstring& cancelOrderNo, int listOrderType,
                     ResultCallback callback);

    // ---- funds
    int GetRechargeBankList(ItemsCallback<std::vector<BankCardItem>> callback);
    int DoCash(double amount, const std::wstring& payPassword, ResultCallback callback);
    int DoRecharge(double amount, const std::wstring& payPassword, ResultCallback callback);
    // Calls back with the gateway's page address ("doRechargeUrl").
    int IpsToRecharge(double amount, const std::wstring& payPassword, TextCallback callback);
    // Open the gateway's page in the browser with the signed amount and
    // gateway digest as its query. No request: no id, no callback; 0.
    int OpenGatewayRecharge(const std::wstring& url, double amount, const std::wstring& payPassword);
    int OpenGopayRecharge(double amount, const std::wstring& payPassword);
    // Calls back with the trade number and the transaction time.
    int BaofooDoRecharge(double amount, const std::wstring& payPassword, TokenCallback callback);
    int BaofooDoRechargeConfirm(double amount, const std::wstring& tradeNo, const std::wstring& payPassword,
                                const std::wstring& smsCode, const std::wstring& txnTime, ResultCallback callback);
    // Calls back with the merchant order number and the transaction time.
    int EpayRealNameAuth(const std::wstring& phone, double amount, const std::wstring& payPassword,
                         TokenCallback callback);
    int EpayDoRechargeQianGateWay(const std::wstring& phone, double amount, const std::wstring& merOrderNo,
                                  const std::wstring& payPassword, const std::wstring& smsCode,
                                  const std::wstring& txnTime, ResultCallback callback);
    // The second argument is not sent.
    int EpayNumberPaid(double amount, int unused, const std::wstring& payPassword, ResultCallback callback);
    int GetProvinceList(TextListCallback callback);
    // City name -> city code.
    int GetCityList(const std::wstring& province, TextMapCallback callback);
    int GetRechargeTodayList(int page, ItemsCallback<std::vector<FundFlowItem>> callback);
    int GetCashTodayList(int page, ItemsCallback<std::vector<FundFlowItem>> callback);
    int GetFundList(const std::wstring& startTime, const std::wstring& endTime, int page,
                    ItemsCallback<std::vector<FundFlowItem>> callback);

    // ---- pre-purchase, allotment and delivery
    int ApplyPurchase(const std::wstring& collectionCode, int num, int purchaseType, int releaseId,
                      ResultCallback callback);
    int ApplyPurchaseById(int purchaseId, int type, ResultCallback callback);
    int GetCanPurchaseApplyList(ItemsCallback<std::list<AvailablePurchaseItem>> callback);
    int QueryStocksAssign(const std::wstring& startTime, const std::wstring& endTime, int page,
                          ItemsCallback<std::list<AppliedPurchaseItem>> callback);
    int QueryPurchaseRequestResult(const std::wstring& startTime, const std::wstring& endTime, int page,
                                   ItemsCallback<std::list<PurchaseResultItem>> callback);
    int GetAffirmList(const std::wstring& startTime, const std::wstring& endTime, int page,
                      ItemsCallback<std::list<AffirmListItem>> callback);
    int QueryAffirmList(const std::wstring& startTime, const std::wstring& endTime, int page,
                        ItemsCallback<std::list<AffirmListItem>> callback);
    int DoAffirm(int id, ResultCallback callback);
    int DoAffirmCancel(int id, ResultCallback callback);
    // takeDeliveryType: 1 by mail, 2 pick-up.
    int ApplyExtract(const std::wstring& collectionCode, const std::wstring& contractPhone, int num,
                     const std::wstring& receiptPlace, const std::wstring& takeDeliveryAddress,
                     const std::wstring& takeDeliveryDate, const std::wstring& takeDeliveryMan, int takeDeliveryType,
                     ResultCallback callback);
    // Delivery by mail of the goods of one deal.
    int ApplyExtractByTransaction(const std::wstring& collectionCode, const std::wstring& transactionNo, int num,
                                  const std::wstring& takeDeliveryMan, const std::wstring& contractPhone,
                                  const std::wstring& takeDeliveryAddress, ResultCallback callback);
    int CancelExtractApply(int applyId, ResultCallback callback);
    int GetExtractApplyList(const std::wstring& collectionCode, ItemsCallback<std::vector<DeliveryListItem>> callback);
    int GetExtractAddressList(TextListCallback callback);

    // The server's time text "yyyy-mm-dd hh:mm:ss" as local seconds since
    // 1970; 0 when it cannot be read.
    static int64_t ParseDateTimeText(const std::wstring& text);

    // ---- signing
    // The signed form of the parameters (params may be null) as UTF-8.
    void BuildSignedQuery(const ParameterMap* params, std::string& out) const;
    // The same, and the form as the log shows it (secrets masked, pictures
    // shortened) into logText.
    void BuildSignedQuery(const ParameterMap* params, std::string& out, std::string& logText) const;

    // ---- requests and results
    // A request to a path outside "/api/open/" while the client holds no
    // session is not sent: its callback gets code 0 "通讯错误！" through the
    // result queue and the log says why.
    bool PostAsync(const std::wstring& path, const ParameterMap* params, RawCallback callback);
    bool PostAsyncFullUrl(const std::wstring& url, const ParameterMap* params, RawCallback callback);
    // Performs a job's transfer on the calling thread: fills the reply text
    // and returns the transfer code (0 when the reply text arrived).
    using Transfer = std::function<int(std::string& reply)>;
    // The body of a request's worker thread: logs the request, runs the
    // transfer, logs its outcome and queues the job's one result. Whatever
    // throws on the way, the job still gets exactly one result.
    void SendPostRequest(const RequestJob& job, const Transfer& transfer);
    // Worker side: logs the outcome of a finished transfer (transferCode 0
    // means the reply text arrived) and queues the one result of the job; a
    // result that cannot be built or queued (out of memory, a failing log)
    // is queued as a transfer failure instead.
    void FinishRequest(const RequestJob& job, uint32_t threadId, int transferCode, const std::string& reply);
    // Ends a job whose transfer never ran (no worker could be started) as a
    // transfer failure, with a log line giving the reason. Never throws.
    void FailRequest(const RequestJob& job, const char* reason) noexcept;
    // Any thread: appends a result and tells the result thread. Nothing is
    // queued when it throws.
    void QueueResult(int code, const std::wstring& message, const Json::Value& data, const RawCallback& callback);
    // Takes the oldest result; false when none is queued.
    bool PopResult(QueuedResult& result);
    bool HasQueuedResults();
    // Runs every queued result's callback, oldest first, outside the lock,
    // until the queue is empty. Cheap when nothing is queued, so it may be
    // called at any opportunity (results whose notice a modal loop swallowed
    // are delivered by the next call). A callback that throws, whatever it
    // throws, is logged and the results behind it are still delivered.
    void DispatchResults();
    // The thread that WM_RESTAPI_RESULT is posted to (the user-interface
    // thread, recorded once before the first request).
    void SetResultThread(uint32_t threadId);
    // The overall limits of the requests started from now on.
    void SetRequestTimeLimits(const RequestTimeLimits& limits);
    // Where the client's log lines go (the log file unless replaced).
    void SetLogWriter(LogWriter writer);
    void WriteLog(const std::string& line) const;

    // ---- session state, read directly by the windows
    // Whether a login left both tokens, which the account operations need.
    bool HoldsSession() const { return !oauthToken.empty() && !refreshToken.empty(); }
    // The client while it holds a session, else null.
    static RestApi* SessionInstance()
    {
        RestApi* api = Instance();
        return api != nullptr && api->HoldsSession() ? api : nullptr;
    }

    std::wstring baseUrl;
    std::wstring oauthToken;
    std::wstring refreshToken;
    // The user name of the last login that stored a session; kept, like the
    // account fields, when the session is cleared.
    std::wstring loginUserName;
    std::wstring bussinessAccount;
    std::wstring mobilePhone;
    std::wstring realName;
    bool kanpeki = false;
    bool needRisk = false;
    // The verdict of the last sign-in that stored a session (login or
    // registration): whether it was of another account than the one the
    // client's account fields described before it.
    bool signedInAnotherAccount = false;
    // Request id -> whether its sender still wants the answer.
    std::map<int, bool> pendingRequests;
    int requestSeq = 0;
    SessionLostHandler sessionLostHandler;

private:
    // Takes the next id and records it as wanted.
    int BeginRequest();
    // Numbers the request and posts it with a reply handler that reads the
    // reply into Values (parse), may write the client's fields from a
    // successful reply (store) and hands the values on (deliver); defined
    // in ReplyHandler.h.
    template <class Values>
    int Send(const std::wstring& path, FormMaker form, ReplyPolicy policy,
             std::function<bool(const Json::Value&, Values&)> parse,
             std::function<void(int, const std::wstring&, const Values&)> deliver,
             std::function<void(RestApi&, const Values&)> store = nullptr);
    // A request whose reply carries no data.
    int SendCommand(const std::wstring& path, FormMaker form, ReplyPolicy policy, ResultCallback callback);
    // Opens the gateway page with the signed amount and digest. Signed with
    // the session as a request is, the page is held as one is (PostOrHold)
    // and its query made with the session it opens with.
    void OpenGateway(const std::wstring& url, double amount, const std::wstring& payPassword);
    void OpenSignedPage(const std::wstring& url, const ParameterMap& params);
    void LogCallbackFailure(const char* what) const noexcept;
    // Whether anything may go to the address now: an address outside the
    // open folder (under the base address, when it lies there) only while
    // the client holds a session. Posts and opened
    // pages alike ask here; a refusal is logged as refusal + the address.
    bool MayReach(const std::wstring& url, const char* refusal) const;
    // The last resort of a job whose result could not be queued otherwise.
    void QueueTransportFailure(const RawCallback& callback) noexcept;
    // The login's reply has been handled: sends the requests held for the
    // logins of the account held, then runs what waited for the last login
    // that held. Reached again for the same login, it does nothing.
    void LoginAnswered(int id);
    // The login's reply has been stored or refused: the requests held for
    // the logins of the account held go once none of those holds any more.
    // Runs before the login's sender is called back, so that what the
    // callback sends (the renewal dialog it may run) is not held by its own
    // login.
    void SendRequestsHeldFor(int loginId);
    // Sends what is held once no login out holds it any more.
    void ReleaseHeldRequestsIfNoLoginHolds();
    // Runs what waits for the logins out once none of them holds.
    void RunWaitersIfNoLoginHolds();
    // Whether a payment page may open now: only while a session is held,
    // wherever its address lies; a refusal is logged.
    bool MayOpenSignedPage(const std::wstring& url) const;
    // Posts a request now, or holds it while HoldsRequestsForLogins when it
    // carries the session (its address needs one, or its reply is checked for
    // a lost one). The form is made as the request is posted (MakeFormAndPost),
    // and post makes the reply handler then, so both know the session the
    // request really went out with; refused, it sends nothing and the handler
    // gets a transport failure instead.
    using Post = std::function<void(const ParameterMap* form, bool refused)>;
    void PostOrHold(int id, const std::wstring& path, ReplyPolicy policy, FormMaker form, Post post);
    // Every request's form is made here, from the token the request carries.
    void MakeFormAndPost(const FormMaker& form, const Post& post, bool refused);
    // Sends the held requests (and opens the held pages) in the order they
    // were made; one cancelled meanwhile is dropped with its pending entry,
    // and one released while the client holds no session of the account it
    // was made for (a lock, or a login or registration of another account
    // stored its session) never goes: a page is not opened and a request is
    // refused (RefuseHeldRequest).
    void SendHeldRequests();
    // Whether userName names the account the client's fields describe.
    bool NamesTheAccountHeld(const std::wstring& userName) const;

    // A reply handler tells the callback it runs the session its request
    // went out with, for the time of the call.
    template <class Values>
    friend class ReplyHandler;
    class ReplySessionScope {
    public:
        ReplySessionScope(RestApi& client, const std::wstring& sentSession)
            : client_(client), outer_(std::move(client.sessionOfTheReply_))
        {
            client_.sessionOfTheReply_ = sentSession;
        }
        ~ReplySessionScope() { client_.sessionOfTheReply_ = std::move(outer_); }
        ReplySessionScope(const ReplySessionScope&) = delete;
        ReplySessionScope& operator=(const ReplySessionScope&) = delete;

    private:
        RestApi& client_;
        // The reply whose callback runs a modal loop that delivers this one.
        std::wstring outer_;
    };
    std::wstring sessionOfTheReply_;

    SessionRenewedHandler sessionRenewedHandler_;
    SessionLostAnswerHandler sessionLostAnswerHandler_;
    HeldAtAStoreHandler heldAtAStoreHandler_;
    // The session the last given-up reply renewed, every session the
    // replies renewed in turn up to the one held, and what they stored last.
    std::wstring renewedFrom_;
    std::set<std::wstring> renewedChain_;
    std::wstring renewedTo_;
    // Ids of the logins whose reply has not been handled yet, and of those
    // among them that went out for the account held while it had a session,
    // with that session: which of them still hold is judged from the
    // session held now (HoldsRequestsForLogins), and those that cannot hold
    // any more are dropped as the session changes.
    std::set<int> loginsOut_;
    std::map<int, std::wstring> heldAccountLoginsOut_;
    // A held page has no request id.
    static constexpr int kNoRequest = 0;
    struct HeldRequest {
        int id = kNoRequest;
        std::wstring address;
        // The account the request was made for, and its session then.
        std::wstring account;
        std::wstring session;
        FormMaker form;
        Post post;
    };
    // Dropped with the client: like the results still queued then, their
    // callbacks never run once it is gone.
    std::vector<HeldRequest> heldRequests_;
    std::vector<std::pair<AfterLogins, std::function<void()>>> afterLogins_;
    // A held request released without a session of its account: told of
    // as a lost session, then refused if its sender still wants it.
    void RefuseHeldRequest(const HeldRequest& request);

    std::deque<QueuedResult> resultQueue;
    std::unique_ptr<RequestTransport> transport_;
    std::atomic<uint32_t> resultThread_{0};
    LogWriter logWriter_;
    RequestTimeLimits timeLimits_;
};

} // namespace Networking
