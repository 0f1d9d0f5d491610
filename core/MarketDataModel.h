#pragma once
// The client's market data, without the observer: categories, the quote rows
// of the selected category or custom group, the master list of listed goods,
// the current commodity, the server clock and trading calendar, the custom
// watch lists, the market summary, the listed-orders page and the login
// session, plus the quote socket whose output buffer collects the command
// lines for the next poll. Core::ClientCore adds the observer on top.
//
// Rows of the quotes board are addressed by index: a merge may reallocate
// the rows, so nobody keeps a pointer or reference to a row across one. The
// current category is kept by id, because command 1 replaces the list.
//
// User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CategoryRecord.h"
#include "CommodityData.h"
#include "CommodityDataKind.h"
#include "CommodityInfo.h"
#include "CustomLists.h"
#include "ListedOrdersPage.h"
#include "MarketSummary.h"
#include "QuoteRecord.h"
#include "QuoteRowKeys.h"
#include "SeriesCalendar.h"
#include "ServerClock.h"
#include "TradingSession.h"
#include "foundation/TCPSocket.h"

namespace Core {

class MarketDataModel {
public:
    using Socket = pando::Socket::TCPSocket;

    MarketDataModel();
    MarketDataModel(const MarketDataModel&) = delete;
    MarketDataModel& operator=(const MarketDataModel&) = delete;

    Socket& QuoteSocket() { return socket_; }

    // Quote rows, in arrival order.
    // Overwrites the row of the record's code, or appends one; returns its index.
    int MergeQuote(const QuoteRecord& record);
    // The same for a record read off the wire whose code and name are still
    // the bytes received (record.code and record.name are not read): the
    // row is found by the bytes, tried first at `hint`, and the name turned
    // into text only when its bytes changed. The row ends as MergeQuote
    // would leave it with the text of the bytes.
    int MergeQuoteBytes(std::string_view code, std::string_view name, const QuoteRecord& record, int hint);
    int QuoteCount() const { return static_cast<int>(quotes_.size()); }
    const QuoteRecord& QuoteAt(int row) const { return quotes_.at(static_cast<size_t>(row)); }
    const std::vector<QuoteRecord>& Quotes() const { return quotes_; }
    // The row of a code, or -1.
    int FindQuoteRow(const std::wstring& code) const;
    // Counts the times the rows were cleared (another category or custom
    // group): rows merged under the same number add to what was held.
    uint64_t QuoteListNumber() const { return quoteListNumber_; }

    // Categories and custom groups.
    // The element of the category list with the current id, or null.
    const CategoryRecord* CurrentCategory() const;
    // Show a category in the basic ("collection") or five-level
    // ("collection_ex") layout; the rows are kept when it is the category
    // shown already and no custom group is selected.
    void SelectCategory(int id);
    void SelectCategoryDepth(int id);
    // Show a custom group (category id 0); incoming rows are then filtered
    // by the group's codes.
    void SelectCustomGroup(int group);
    void SelectCustomGroupDepth(int group);
    // Changes the current category only; nothing is cleared or sent.
    void SetCurrentCategory(int id);
    // Asks again for the rows of the category or custom group chosen last,
    // in the same layout, keeping the rows and the group's filter (after a
    // reconnection); false when nothing was chosen yet. Held like any
    // subscription while the category list is asked for.
    bool RenewSubscription();
    // 0 when no custom group is selected.
    int CustomGroup() const { return customGroup_; }
    // The codes incoming quote rows must have, or null when no custom group
    // is selected (an unknown group gets an empty set).
    const std::set<std::wstring>* QuoteFilter();

    // Master list.
    const CommodityInfo* FindCommodity(const std::wstring& code) const;
    // Appends, in code order, every entry whose code contains the text, up
    // to `limit` entries.
    void FindCommoditiesByCode(const std::wstring& text, std::vector<const CommodityInfo*>& found,
                               std::size_t limit = SIZE_MAX) const;

    // Requests, queued for the next poll. Another code than the current one
    // first resets the current commodity.
    void RequestCommodityData(const std::wstring& code, CommodityDataKind kind, int start, int count);
    // Until the list asked for is in, a subscription is held, not sent: the
    // list's arrival moves the board to its first category, and the rows
    // answering a subscription sent before it would be merged into that
    // category's.
    void RequestCategories();
    // The category list received; a subscription held meanwhile waits for
    // SendHeldSubscription. A list longer than kCategoryLimit keeps its first
    // kCategoryLimit categories, in the order received, and says so in the log.
    void ReplaceCategories(std::vector<CategoryRecord> list);
    // The most categories kept: each one is a 110-pixel button of the quotes
    // board's category bar, a window created and laid out on this thread.
    // Exchanges send a handful to some tens; 256 buttons are already some
    // fifteen screens wide, while a frame's bound in bytes allows millions.
    static constexpr std::size_t kCategoryLimit = 256;
    // After the windows heard of a new list: a subscription held meanwhile
    // that no selection replaced (no board, an empty list) is sent now.
    void SendHeldSubscription();
    // How long the list asked for is waited for. A server that does not send
    // it again after a reconnection would otherwise leave the board's rows
    // frozen and every category chosen empty.
    static constexpr int64_t kCategoryListWaitMs = 5000;
    // Checked on every poll: once kCategoryListWaitMs have passed since the
    // list was asked for and it has not come, it is no longer waited for and
    // a subscription held is sent. Nothing else that arrives meanwhile (the
    // server time, the summary, the frames sent on connection) releases it.
    void StopWaitingForOverdueCategories();
    void RequestIndex();
    // "servertime " with the computer clock in seconds.
    void SendServerTime();
    void RequestAvailableBuyOrders(const std::wstring& code, int first, int count);
    void RequestAvailableSellOrders(const std::wstring& code, int first, int count);

    // Server clock and trading calendar.
    void SetServerTime(int64_t seconds);
    int64_t GetServerTime() const { return serverClock.NowSeconds(); }
    int64_t GetServerTimeMilliseconds() const { return serverClock.NowMilliseconds(); }
    std::string GetServerTimeText() const;
    int64_t GetTradingDayClose() const;
    bool IsInTradingSession(int64_t secondOfDay) const;
    bool IsSessionStart(int64_t secondOfDay) const;
    bool IsTradingTime() const;

    // Custom lists in "custom.lst" of the profile's data folder.
    void LoadCustomItems();
    void SaveCustomItems();
    // Adds a code to a group (from 1 on) and saves.
    void AddCustomItem(int group, const std::wstring& code);
    static std::string CustomListPath();

    std::map<std::wstring, CommodityInfo> commodities; // the master list, by code
    std::vector<CategoryRecord> categories;            // in the order received
    CommodityData currentCommodity;
    std::vector<TradingSession> tradingSessions;
    std::set<int64_t> closedDates;                     // YYYYMMDD
    CustomLists customLists;
    MarketSummary marketSummary;
    ListedOrdersPage listedOrders;
    ServerClock serverClock;
    std::wstring loginAccount;
    std::wstring oauthToken;
    std::wstring refreshToken;

private:
    // What the current commodity's bars are keyed and padded by.
    SeriesCalendar seriesCalendar_{tradingSessions, closedDates, serverClock};

    void ClearQuotes();
    void ChooseCategory(int id, bool depthLayout);
    void ChooseCustomGroup(int group, bool depthLayout);
    void Subscribe(int id, bool depthLayout);
    void SendSubscription();

    Socket socket_;
    std::vector<QuoteRecord> quotes_;
    std::map<std::wstring, int> quoteIndex_;
    uint64_t quoteListNumber_ = 0;
    QuoteRowKeys quoteRowKeys_;
    std::optional<uint32_t> currentCategoryId_;
    int customGroup_ = 0;
    struct Subscription {
        int id = 0;
        bool depthLayout = false;
    };
    std::optional<Subscription> subscription_; // the last one chosen
    bool subscriptionHeld_ = false;             // chosen, not sent yet
    bool categoriesAsked_ = false;              // the list is not in yet
    int64_t categoriesAskedAtMs_ = 0;
};

} // namespace Core
