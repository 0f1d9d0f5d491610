#pragma once
// The client's single market-data model (Core::MarketDataModel) with its
// observer, the controller part of the main window. The observer is a
// template parameter so that the notifications are plain calls and tests can
// record them; Core::NullMarketDataObserver lists what an observer offers.
// Every notification is sent only when an observer is set.
//
// The model also owns the quote connection (Core::QuoteConnection): the
// observer hears OnConnected(model) when a connection is up,
// OnConnectionError(model, code, text) when an attempt failed or the
// connection was lost, and OnDisconnected(model) after the polite close.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CMVEClientHandler.h"
#include "ChartUpdateKind.h"
#include "CommodityNotice.h"
#include "ListedOrdersPage.h"
#include "MarketDataModel.h"
#include "QuoteConnection.h"
#include "foundation/Singleton.h"

namespace Core {

template <class Observer>
class ClientCore : public pando::Utility::Singleton<ClientCore<Observer>>, public MarketDataModel {
public:
    ClientCore() = default;
    ~ClientCore() override = default;

    void SetObserver(Observer* observer) { observer_ = observer; }
    Observer* GetObserver() const { return observer_; }

    // A new handler of the quote socket's frames; the socket takes ownership
    // when it is pushed on its handler stack (one per connection).
    Networking::MVEConnectionHandler* NewConnectionHandler()
    {
        return new Networking::CMVEClientHandler<ClientCore>(*this);
    }

    void NotifyCategoriesChanged()
    {
        if (observer_)
            observer_->OnCategoriesChanged();
    }

    // After merging a quote list: the whole grid when the model held no row
    // before the merge (the first reply for another category or custom
    // group), otherwise the rows merged, even when that is every row, so
    // that the board keeps its selection and scrolling.
    void NotifyQuotesChanged(const std::vector<int>& rows)
    {
        const bool heldNoRow = QuoteListNumber() != notifiedQuoteList_ || notifiedQuoteCount_ == 0;
        notifiedQuoteList_ = QuoteListNumber();
        notifiedQuoteCount_ = QuoteCount();
        if (!observer_)
            return;
        if (heldNoRow)
            observer_->OnQuotesReset();
        else
            observer_->OnQuotesChanged(rows);
    }

    void NotifyCommodityDataUpdated(ChartUpdateKind kind)
    {
        if (observer_)
            observer_->OnCommodityDataUpdated(currentCommodity, kind);
    }

    void NotifyCommodityDataReset(ChartUpdateKind kind)
    {
        if (observer_)
            observer_->OnCommodityDataReset(currentCommodity, kind);
    }

    void NotifyCommodityQuoteUpdated()
    {
        if (observer_)
            observer_->OnCommodityQuoteUpdated(currentCommodity);
    }

    // The notifications of one frame about the current commodity, in order.
    void NotifyCommodity(const CommodityNotices& notices)
    {
        for (const CommodityNotice& notice : notices) {
            switch (notice.type) {
            case CommodityNotice::Type::Updated:
                NotifyCommodityDataUpdated(notice.kind);
                break;
            case CommodityNotice::Type::Reset:
                NotifyCommodityDataReset(notice.kind);
                break;
            case CommodityNotice::Type::QuoteUpdated:
                NotifyCommodityQuoteUpdated();
                break;
            }
        }
    }

    void NotifyMarketSummary()
    {
        if (observer_)
            observer_->OnTurnover(static_cast<uint64_t>(marketSummary.volume), marketSummary.turnoverAmount / 10000);
    }

    void NotifyVersionInfo(const std::wstring& downloadUrl, const std::wstring& minVersion,
                           const std::wstring& latestVersion)
    {
        if (observer_)
            observer_->OnVersionInfo(downloadUrl, minVersion, latestVersion);
    }

    // Replaces the listed-orders page; no window shows it.
    void SetListedOrders(ListedOrdersPage page) { listedOrders = std::move(page); }

    // ---- the quote connection
    // Connects with a new frame handler on the socket. The lines queued
    // before are dropped with the old socket's buffers, and the old
    // connection's answers never come: no bar request is owed any more.
    void ConnectQuoteServer(const std::string& host, int port)
    {
        std::unique_ptr<pando::Network::ConnectionHandlerBase> handler(NewConnectionHandler());
        if (std::optional<QuoteConnection::Failure> failure = quoteConnection_.Open(host, port, std::move(handler))) {
            NotifyConnectionError(*failure);
            return;
        }
        currentCommodity.ForgetBarRequests();
        if (observer_)
            observer_->OnConnected(*this);
    }

    // Receives what arrived, gives up waiting for a category list overdue,
    // sends what is queued and keeps the heartbeat;
    // nothing while not connected. A loss is reported before the rest of
    // the poll runs on whatever connection the observer's handling left.
    // A poll asked for from inside a poll does nothing: a frame's handler may
    // show a modal prompt whose loop ticks a dialog's pump, and a nested poll
    // would run further frames' handlers inside the unfinished one (a second
    // upgrade prompt over the first).
    void Poll()
    {
        if (polling_ || !quoteConnection_.IsConnected())
            return;
        struct Running {
            bool& flag;
            ~Running() { flag = false; }
        } running{polling_};
        polling_ = true;
        if (std::optional<QuoteConnection::Failure> failure = quoteConnection_.ReceiveAvailable())
            NotifyConnectionError(*failure);
        if (quoteConnection_.IsConnected())
            StopWaitingForOverdueCategories();
        if (std::optional<QuoteConnection::Failure> failure = quoteConnection_.SendPending())
            NotifyConnectionError(*failure);
        quoteConnection_.KeepAlive();
    }

    // Sends "quit" and closes the connection.
    void DisconnectQuoteServer()
    {
        quoteConnection_.Close();
        if (observer_)
            observer_->OnDisconnected(*this);
    }

    bool IsQuoteConnected() const { return quoteConnection_.IsConnected(); }
    QuoteConnection& Connection() { return quoteConnection_; }

private:
    void NotifyConnectionError(const QuoteConnection::Failure& failure)
    {
        if (observer_)
            observer_->OnConnectionError(*this, failure.code, failure.text);
    }

    Observer* observer_ = nullptr;
    bool polling_ = false;
    // The rows held after the last quote notification, and under which
    // number of the model's row list.
    uint64_t notifiedQuoteList_ = 0;
    int notifiedQuoteCount_ = 0;
    QuoteConnection quoteConnection_{QuoteSocket(), serverClock};
};

} // namespace Core
