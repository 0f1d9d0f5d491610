#pragma once
// The trading records: orders, deals, holdings, fund movements, banks, bank
// cards and deliverable deals. Each parser reads the reply data ("resData")
// and appends one record per element of its list, in order; a missing or
// null list gives no records. It returns false when a member has a type that
// does not fit (the records are then not to be used). An element whose
// "collectionCode" is past Core::kCodeLimit is read and then dropped.

#include <list>
#include <vector>

#include <json/json.h>

#include "BankCardItem.h"
#include "BankItem.h"
#include "DealedOrderItem.h"
#include "FundFlowItem.h"
#include "OrderItem.h"
#include "StockCollectionItem.h"
#include "TransactionTipItem.h"

namespace Networking {

bool ParseOrders(const Json::Value& data, std::vector<OrderItem>& orders);
bool ParseDeals(const Json::Value& data, std::vector<DealedOrderItem>& deals);
bool ParseHoldings(const Json::Value& data, std::vector<StockCollectionItem>& holdings);
bool ParseFundFlows(const Json::Value& data, std::vector<FundFlowItem>& flows);
bool ParseBanks(const Json::Value& data, std::vector<BankItem>& banks);
bool ParseBankCards(const Json::Value& data, std::vector<BankCardItem>& cards);
// The list is "transactionInfo".
bool ParseTransactionTips(const Json::Value& data, std::list<TransactionTipItem>& tips);

} // namespace Networking
