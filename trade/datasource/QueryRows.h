// What the date-range queries and today's transfers show of each record:
// the columns (title and width in pixels) and the texts of one row. Plain
// data, so the formats can be checked without a window.
#pragma once

#include <string>
#include <vector>

#include "networking/AffirmListItem.h"
#include "networking/AppliedPurchaseItem.h"
#include "networking/DealedOrderItem.h"
#include "networking/FundFlowItem.h"
#include "networking/OrderItem.h"
#include "networking/PurchaseResultItem.h"

namespace Views::Trade::DataSource {

struct QueryColumn {
    const wchar_t* title;
    int width;
};

using QueryColumns = std::vector<QueryColumn>;
using QueryRow = std::vector<std::wstring>;

// Money and prices with two decimals, no thousands separators.
std::wstring MoneyText(double value);
std::wstring CountText(int value);

const QueryColumns& HistoryDealColumns();
QueryRow HistoryDealRow(const Networking::DealedOrderItem& deal);

const QueryColumns& HistoryOrderColumns();
QueryRow HistoryOrderRow(const Networking::OrderItem& order);

const QueryColumns& AffirmQueryColumns();
QueryRow AffirmQueryRow(const Networking::AffirmListItem& allotment);

const QueryColumns& PurchaseQueryColumns();
QueryRow PurchaseQueryRow(const Networking::AppliedPurchaseItem& application);

const QueryColumns& PurchaseResultColumns();
QueryRow PurchaseResultRow(const Networking::PurchaseResultItem& result);

// The fund flow; today's deposits and withdrawals use the same columns.
const QueryColumns& FundFlowColumns();
QueryRow FundFlowRow(const Networking::FundFlowItem& movement);

}  // namespace Views::Trade::DataSource
