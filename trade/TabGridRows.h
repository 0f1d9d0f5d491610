// The rows of the order panels' tab grid: holdings with their total,
// today's orders and today's deals, as texts per column.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CommodityInfo.h"
#include "networking/DealedOrderItem.h"
#include "networking/OrderItem.h"
#include "networking/StockCollectionItem.h"

namespace Views::Trade {

using GridRowTexts = std::vector<std::wstring>;

struct HoldingRow {
    GridRowTexts cells;
    std::wstring code;  // empty on the total row
};

// Column titles of the three tabs.
const std::vector<std::wstring>& HoldingColumns();
const std::vector<std::wstring>& OrderColumns();
const std::vector<std::wstring>& DealColumns();

// One row per holding, priced from the master list (empty price cells for a
// code it lacks), then the "合计" row: the quantities, and over the priced
// holdings the value, the profit and its ratio to the cost (number × cost
// price), which the row does not show.
std::vector<HoldingRow> HoldingRows(const std::vector<Networking::StockCollectionItem>& holdings,
                                    const std::map<std::wstring, Core::CommodityInfo>& masterList);
GridRowTexts OrderRow(const Networking::OrderItem& order);
GridRowTexts DealRow(const Networking::DealedOrderItem& deal);

// The text colour of a profit cell: red for a gain, green for a loss, 0 or
// a cell without a number ("--"); nothing (the grid's default) for an empty
// cell.
std::optional<uint32_t> ProfitColour(const std::wstring& cell);

}  // namespace Views::Trade
