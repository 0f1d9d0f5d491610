/*
 * Turns reply records into grid texts: for each kind of record one function gives the columns and
 * its partner the cells of one row. The two are tied by position alone, since ShowQueryRows writes
 * cell n into column n, so a column added, removed or moved in one needs the same change in the
 * other. Amounts go through MoneyText, quantities through CountText and coded values through text
 * tables, while the remaining fields are shown as received.
 */
#include "trade/datasource/QueryRows.h"

#include "trade/OrderTextFormat.h"
#include "trade/OrderTexts.h"
#include "trade/datasource/FundFlowTypeTexts.h"

namespace Views::Trade::DataSource {

// The qualified name picks the function of the outer namespace; an unqualified call would find
// this one and recurse without end.
std::wstring MoneyText(double value) { return Views::Trade::MoneyText(value); }

std::wstring CountText(int value) { return std::to_wstring(value); }

const QueryColumns& HistoryDealColumns()
{
    // Built on the first call and then kept, so the returned reference, and a span made from it,
    // stays valid after the call.
    static const QueryColumns columns = {{L"成交时间", 120}, {L"商品代码", 100}, {L"商品名称", 100},
                                         {L"买入成本", 100}, {L"成交价格", 100}, {L"成交数量", 100},
                                         {L"买卖方向", 100}, {L"成交编号", 100}, {L"发生金额", 100},
                                         {L"服务费", 100},   {L"积分", 100}};
    return columns;
}

QueryRow HistoryDealRow(const Networking::DealedOrderItem& deal)
{
    // Eleven cells for the eleven columns. The last, titled "积分", is filled from
    // transactionLockAmount and formatted like the money cells.
    return {deal.time,
            deal.collectionCode,
            deal.collectionName,
            MoneyText(deal.costPrice),
            MoneyText(deal.price),
            CountText(deal.number),
            TextOf(OrderDirectionTexts, deal.orderType),
            deal.transcationOrderNo,
            MoneyText(deal.amount),
            MoneyText(deal.transactionFee),
            MoneyText(deal.transactionLockAmount)};
}

const QueryColumns& HistoryOrderColumns()
{
    static const QueryColumns columns = {{L"订单号", 100},   {L"订单时间", 120}, {L"订单状态", 100},
                                         {L"商品代码", 100}, {L"商品名称", 100}, {L"买卖方向", 100},
                                         {L"下单价格", 100}, {L"下单数量", 100}, {L"冻结金额", 100},
                                         {L"成交价格", 100}, {L"成交数量", 100}, {L"服务费", 100}};
    return columns;
}

QueryRow HistoryOrderRow(const Networking::OrderItem& order)
{
    // price and number fill the order columns, trPrice and trNumber the deal columns "成交价格" and
    // "成交数量". Both pairs pass through the same formatters, so a swap would still compile.
    return {order.entrustOrderNo,
            order.orderTime,
            TextOf(OrderStatusTexts, order.status),
            order.collectionCode,
            order.collectionName,
            TextOf(OrderDirectionTexts, order.orderType),
            MoneyText(order.price),
            CountText(order.number),
            MoneyText(order.frozeAmount),
            MoneyText(order.trPrice),
            CountText(order.trNumber),
            MoneyText(order.fee)};
}

const QueryColumns& AffirmQueryColumns()
{
    static const QueryColumns columns = {{L"商品代码", 100}, {L"商品名称", 100}, {L"配售价格", 100},
                                         {L"配售数量", 100}, {L"配售金额", 100}, {L"手续费", 150},
                                         {L"订单号", 150},   {L"配售时间", 150}, {L"状态", 100}};
    return columns;
}

QueryRow AffirmQueryRow(const Networking::AffirmListItem& allotment)
{
    // The state is the record's own text, not looked up by number as in HistoryOrderRow.
    return {allotment.collectionCode,         allotment.collectionName,     MoneyText(allotment.rationPrice),
            CountText(allotment.rationNum),   MoneyText(allotment.rationAmount), MoneyText(allotment.rationFee),
            allotment.rationNo,               allotment.rationOperateTime,  allotment.affirmStr};
}

const QueryColumns& PurchaseQueryColumns()
{
    static const QueryColumns columns = {{L"商品代码", 100}, {L"商品名称", 100}, {L"预购价格", 100},
                                         {L"预购数量", 100}, {L"冻结金额", 100}, {L"发生时间", 150},
                                         {L"申请号", 100},   {L"状态", 100}};
    return columns;
}

QueryRow PurchaseQueryRow(const Networking::AppliedPurchaseItem& application)
{
    // "冻结金额" shows frozeAmount as received; it is not computed from price and quantity.
    return {application.collectionCode,          application.collectionName,
            MoneyText(application.purchasePrice), CountText(application.purchaseNum),
            MoneyText(application.frozeAmount),   application.purchaseTime,
            application.purchaseNo,               application.statusText};
}

const QueryColumns& PurchaseResultColumns()
{
    static const QueryColumns columns = {{L"商品代码", 100}, {L"商品名称", 100}, {L"成交价格", 100},
                                         {L"成交数量", 100}, {L"成交金额", 100}, {L"手续费", 100},
                                         {L"发生时间", 150}};
    return columns;
}

QueryRow PurchaseResultRow(const Networking::PurchaseResultItem& result)
{
    // The quantity comes from transactionNum, where PurchaseQueryRow shows purchaseNum; the price
    // is purchasePrice in both, though titled "成交价格" here.
    return {result.collectionCode,
            result.collectionName,
            MoneyText(result.purchasePrice),
            CountText(result.transactionNum),
            MoneyText(result.transactionAmount),
            MoneyText(result.transactionFee),
            result.purchaseTime};
}

const QueryColumns& FundFlowColumns()
{
    static const QueryColumns columns = {
        {L"交易时间", 150}, {L"订单号", 120}, {L"发生金额", 100}, {L"交易类型", 100}, {L"交易状态", 100}};
    return columns;
}

QueryRow FundFlowRow(const Networking::FundFlowItem& movement)
{
    // Type 1 reads "入金", 2 reads "出金" and 0 reads "--"; the state is the record's own text.
    return {movement.addTime, movement.orderNo, MoneyText(movement.amount), FundFlowTypeText(movement.type),
            movement.statusStr};
}

}  // namespace Views::Trade::DataSource
