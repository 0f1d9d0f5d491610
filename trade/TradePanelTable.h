// The ids of the trade window's panels (TradePanelId) and what each id
// shows: its class, dialog template, title and title colour. The trade
// window creates a panel from this table and the factory registered for its
// id (CTradeRootDlg::GetPanel); an id outside the table shows nothing.
//
// Portable: no window code.
#pragma once

#include <cstdint>
#include <span>

namespace Views::Trade {

using TradePanelId = int;

inline constexpr TradePanelId kNoPanel = 0;
inline constexpr TradePanelId kPanelBuy = 11;
inline constexpr TradePanelId kPanelSell = 12;
inline constexpr TradePanelId kPanelCancel = 15;
inline constexpr TradePanelId kPanelListingBuy = 16;
inline constexpr TradePanelId kPanelListingSell = 17;
inline constexpr TradePanelId kPanelDelivery = 20;
inline constexpr TradePanelId kPanelFundsHoldings = 31;
inline constexpr TradePanelId kPanelTodaysOrders = 32;
inline constexpr TradePanelId kPanelTodaysDeals = 33;
inline constexpr TradePanelId kPanelHistoryDeals = 34;
inline constexpr TradePanelId kPanelHistoryOrders = 35;
inline constexpr TradePanelId kPanelBankToExchange = 40;
inline constexpr TradePanelId kPanelDeposit = 41;
inline constexpr TradePanelId kPanelWithdrawal = 42;
inline constexpr TradePanelId kPanelFundFlow = 43;
inline constexpr TradePanelId kPanelAccountInfo = 44;
inline constexpr TradePanelId kPanelPointsToMall = 45;
inline constexpr TradePanelId kPanelPasswordChange = 50;
inline constexpr TradePanelId kPanelPasswordReset = 51;
inline constexpr TradePanelId kPanelBankCard = 52;
inline constexpr TradePanelId kPanelFriends = 53;
inline constexpr TradePanelId kPanelPurchaseApply = 61;
inline constexpr TradePanelId kPanelPurchaseQuery = 62;
inline constexpr TradePanelId kPanelPurchaseResult = 63;
inline constexpr TradePanelId kPanelAffirm = 71;
inline constexpr TradePanelId kPanelAffirmQuery = 72;

// Title colours (entries 5, 7 and 8 of Utils::CColorTable).
inline constexpr uint32_t kTitleRed = 0x5634FF;
inline constexpr uint32_t kTitleGreen = 0x149030;
inline constexpr uint32_t kTitleGrey = 0x999999;

struct TradePanelEntry {
    TradePanelId id;
    const char* className;
    unsigned templateId;
    const wchar_t* title;
    uint32_t titleColour;
};

std::span<const TradePanelEntry> TradePanelTable();

// Null for an id outside the table.
const TradePanelEntry* FindTradePanel(TradePanelId id);

// The ids whose panel needs complete account data: the user is asked to
// complete them first.
bool NeedsCompleteAccountData(TradePanelId id);

}  // namespace Views::Trade
