/*
 * Converts holdings, orders and deals into rows of display texts whose positions match the column
 * titles returned here. HoldingRows makes one pass that fills a row per holding and adds up the
 * totals, which become the last row. Orders and deals are converted one at a time, without totals.
 * ProfitColour works from the finished cell text and not from the number behind it, so the grid
 * needs to keep only texts.
 */
#include "trade/TabGridRows.h"

#include <cstdint>
#include <cwchar>

#include "trade/OrderEntryCheck.h"
#include "trade/OrderTextFormat.h"
#include "trade/OrderTexts.h"
#include "ui/CColorTable.h"

namespace Views::Trade {

namespace {

// Cell indexes in the order of the HoldingColumns titles; the two must change together. The last
// enumerator counts the columns (9) and sizes each row.
enum HoldingColumn { kCode, kName, kNumber, kAvailable, kCost, kLast, kValue, kProfit, kProfitRatio, kHoldingColumns };

std::wstring RatioText(double profit, double cost)
{
    // The guard keeps a zero, near-zero or negative cost from being used as divisor.
    return cost > kPriceTolerance ? MoneyText(profit * 100 / cost) : L"--";
}

}  // namespace

const std::vector<std::wstring>& HoldingColumns()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::wstring> columns = {L"商品代码", L"商品名称", L"商品数量", L"可卖数量", L"成本价",
                                                      L"最新价",   L"市值",     L"买卖盈亏", L"盈亏比例（%）"};
    return columns;
}

const std::vector<std::wstring>& OrderColumns()
{
    static const std::vector<std::wstring> columns = {L"订单号",   L"订单时间", L"订单状态", L"商品代码",
                                                      L"商品名称", L"买卖方向", L"下单价格", L"下单数量",
                                                      L"冻结金额", L"成交价格", L"服务费"};
    return columns;
}

const std::vector<std::wstring>& DealColumns()
{
    static const std::vector<std::wstring> columns = {L"成交时间", L"商品代码", L"商品名称", L"成交价格", L"成交数量",
                                                      L"买卖方向", L"成交编号", L"发生金额", L"服务费"};
    return columns;
}

std::vector<HoldingRow> HoldingRows(const std::vector<Networking::StockCollectionItem>& holdings,
                                    const std::map<std::wstring, Core::CommodityInfo>& masterList)
{
    std::vector<HoldingRow> rows;
    rows.reserve(holdings.size() + 1);
    // Wide enough for any number of 32-bit quantities a reply may hold.
    int64_t number = 0;
    int64_t available = 0;
    double value = 0;
    double cost = 0;
    for (const Networking::StockCollectionItem& item : holdings) {
        // All cells start empty, so those not filled below stay blank and the row still has its
        // full width.
        HoldingRow row{GridRowTexts(kHoldingColumns), item.collectionCode};
        row.cells[kCode] = item.collectionCode;
        row.cells[kName] = item.collectionName;
        row.cells[kNumber] = std::to_wstring(item.number);
        row.cells[kAvailable] = std::to_wstring(item.availableNumber);
        row.cells[kCost] = MoneyText(item.costPrice);
        number += item.number;
        available += item.availableNumber;
        const auto listed = masterList.find(item.collectionCode);
        // A holding without a listed price still counts in both quantities, but adds to neither
        // value nor cost; adding just its cost would show up as a loss in the total.
        if (listed != masterList.end()) {
            const double last = listed->second.lastPrice();
            const double profit = (last - item.costPrice) * item.number;
            row.cells[kLast] = MoneyText(last);
            row.cells[kValue] = MoneyText(last * item.number);
            row.cells[kProfit] = MoneyText(profit);
            // Per-unit figures are enough because the quantity cancels out: cost 10 and last 12
            // give 20.00 for any number held.
            row.cells[kProfitRatio] = RatioText(last - item.costPrice, item.costPrice);
            value += last * item.number;
            cost += item.number * item.costPrice;
        }
        rows.push_back(std::move(row));
    }
    HoldingRow total{GridRowTexts(kHoldingColumns), {}};
    total.cells[kCode] = L"合计";
    total.cells[kNumber] = std::to_wstring(number);
    total.cells[kAvailable] = std::to_wstring(available);
    // With nothing priced, value and ratio show "--" while the profit shows "0.00". For 100 units
    // bought at 10 and now at 12, the row shows 1200.00, 200.00 and 20.00.
    total.cells[kValue] = value > kPriceTolerance ? MoneyText(value) : L"--";
    total.cells[kProfit] = MoneyText(value - cost);
    total.cells[kProfitRatio] = RatioText(value - cost, cost);
    rows.push_back(std::move(total));
    return rows;
}

GridRowTexts OrderRow(const Networking::OrderItem& order)
{
    // A deal price within the tolerance of 0 on either side means no deal price to show, so the
    // cell gets "--" and not "0.00".
    const bool dealt = order.trPrice > kPriceTolerance || order.trPrice < -kPriceTolerance;
    return {order.entrustOrderNo,
            order.orderTime,
            OrderStatusText(order.status),
            order.collectionCode,
            order.collectionName,
            OrderDirectionText(order.orderType),
            MoneyText(order.price),
            std::to_wstring(order.number),
            MoneyText(order.frozeAmount),
            dealt ? MoneyText(order.trPrice) : L"--",
            MoneyText(order.fee)};
}

GridRowTexts DealRow(const Networking::DealedOrderItem& deal)
{
    // Positional, like OrderRow: the sequence must stay that of the DealColumns titles.
    return {deal.time,
            deal.collectionCode,
            deal.collectionName,
            MoneyText(deal.price),
            std::to_wstring(deal.number),
            OrderDirectionText(deal.orderType),
            deal.transcationOrderNo,
            MoneyText(deal.amount),
            MoneyText(deal.transactionFee)};
}

std::optional<uint32_t> ProfitColour(const std::wstring& cell)
{
    // A cell without a number ("--") reads as 0, drawn like a loss.
    if (cell.empty())
        return std::nullopt;
    // The rounded text decides: a profit of 0.004 is shown as "0.00" and so gets the colour of a
    // loss.
    const double value = std::wcstod(cell.c_str(), nullptr);
    return value > 0 ? Utils::CColorTable::colors[5] : Utils::CColorTable::colors[7];
}

}  // namespace Views::Trade
