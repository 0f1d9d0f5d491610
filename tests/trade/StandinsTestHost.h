// What the trade tests against both stand-ins share: a client of the
// stand-in web service with a session of the demo account, the market-data
// model connected to the stand-in exchange with its master list, the test's
// thread as the user-interface thread of both, a visible host window for
// the panels and dialogs, and a recorder of the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "tests/core/MarketDataStandin.h"
#include "tests/networking/StandinControl.h"
#include "tests/trade/DialogItems.h"
#include "tests/trade/StandinsPump.h"
#include "tests/trade/WebStandinTools.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade::Testing {

class StandinsTestHost : public ::testing::Test {
protected:
    using Model = Core::ClientCore<Core::NullMarketDataObserver>;

    static constexpr char kEntrustPath[] = "/api/common/v1/trade/entrust.html";

    // Whether the tests need the exchange open: order entry refuses a
    // closed market.
    enum class Hours { Any, Trading };

    StandinsTestHost(int hostWidth, int hostHeight, Hours hours)
        : client_(web_.BaseUrl(), std::make_unique<Networking::CurlTransport>()),
          pump_(client_, [this] { model_.Poll(); }),
          boxes_([this](const ATL::MessageBoxRequest& request) {
              boxes.push_back(request);
              return (request.type & MB_YESNO) == MB_YESNO ? yesNoAnswer : IDOK;
          }),
          hostWidth_(hostWidth),
          hostHeight_(hostHeight),
          hours_(hours)
    {
    }

    void SetUp() override
    {
        if (!web_.Running() || !market_.Running())
            GTEST_SKIP() << "needs both stand-ins (run_with.py --webservice --marketdata)";
        web_.Reset();
        if (hours_ == Hours::Trading)
            OpenTheExchange();
        SignIn(web_, client_);
        ASSERT_NO_FATAL_FAILURE(ConnectTheQuotes());
        host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, hostWidth_,
                                  hostHeight_, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, host_);
    }

    void TearDown() override
    {
        if (host_ != nullptr)
            ::DestroyWindow(host_);
    }

    // Runs the window messages, the web-service results and the quote
    // connection until the condition holds (false after the limit).
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return pump_.PumpUntil(done, limit);
    }

    // The chart window shows the code: the model's current commodity, its
    // data asked for.
    void ShowInChart(const std::wstring& code)
    {
        model_.RequestCommodityData(code, CommodityDataKind::Detail, 0, -1);
        model_.RequestCommodityData(code, CommodityDataKind::OrderBook, 0, -1);
    }

    // Both packets of the current commodity arrived.
    bool HoldsData() const
    {
        return model_.currentCommodity.GetLastUpdate("exchangeInfo") > 0 &&
               model_.currentCommodity.GetLastUpdate("orderSummary") > 0;
    }

    std::vector<Json::Value> FormsTo(const std::string& path) { return FormsSentTo(web_, path); }

    // The order forms the web service received, oldest first.
    std::vector<Json::Value> Entrusts() { return FormsTo(kEntrustPath); }

    // The web service answers every order with the code and message.
    void RefuseOrders(int code, const std::string& message)
    {
        Json::Value rule;
        rule["path"] = kEntrustPath;
        rule["action"] = "json";
        rule["value"]["resCode"] = code;
        rule["value"]["resMsg"] = message;
        web_.Rule(rule);
    }

    // Exactly one order form arrived: the code, the number, the side ("1"
    // buys, "2" sells) and the price with two decimals.
    void ExpectOneEntrust(const std::string& code, const std::string& number, const std::string& side, double price)
    {
        const std::vector<Json::Value> entrusts = Entrusts();
        ASSERT_EQ(1u, entrusts.size());
        EXPECT_EQ(code, entrusts[0]["collectionCode"].asString());
        EXPECT_EQ(number, entrusts[0]["num"].asString());
        EXPECT_EQ(side, entrusts[0]["orderType"].asString());
        char expectedPrice[32];
        std::snprintf(expectedPrice, sizeof expectedPrice, "%.2f", price);
        EXPECT_EQ(expectedPrice, entrusts[0]["price"].asString());
    }

    void Hold(const std::string& path, const std::string& gate) { HoldReplies(web_, path, gate); }

    Networking::Testing::StandinControl web_;
    MarketDataTesting::MarketDataStandin market_;
    Model model_;
    Networking::RestApi client_;
    HWND host_ = nullptr;
    std::vector<ATL::MessageBoxRequest> boxes;
    // What a yes/no box answers; any other box answers IDOK.
    int yesNoAnswer = IDYES;

private:
    void OpenTheExchange()
    {
        Json::Value trading;
        trading["text"] = "trading";
        market_.Control("time", trading);
    }

    // Connected, with the master list (and the server's time when the
    // exchange must be open).
    void ConnectTheQuotes()
    {
        model_.ConnectQuoteServer("127.0.0.1", market_.Port());
        ASSERT_TRUE(model_.IsQuoteConnected());
        if (hours_ == Hours::Trading)
            model_.SendServerTime();
        model_.RequestIndex();
        ASSERT_TRUE(PumpUntil([this] { return !model_.commodities.empty() && InTheRightHours(); }))
            << "server time " << model_.GetServerTimeText() << ", " << model_.tradingSessions.size() << " sessions";
    }

    bool InTheRightHours() const { return hours_ == Hours::Any || model_.IsTradingTime(); }

    StandinsPump pump_;
    ATL::ScopedMessageBoxHandler boxes_;
    int hostWidth_;
    int hostHeight_;
    Hours hours_;
};

}  // namespace Views::Trade::Testing
