/*
 * Reads the lists of trading and banking replies into records that are appended to the caller's
 * container. The parsers share one pattern: a reader over the data, a callback run for each list
 * element, and one check for failure after the whole list. Orders, deals, holdings and tips also
 * pass their collection code through a CodeBound object kept for that kind of reply, and the
 * record just added is taken back when the code is refused. The containers are not cleared first,
 * so records from earlier calls stay in front.
 */
#include "TradingReplies.h"

#include "JsonFields.h"
#include "core/CodeBound.h"

namespace Networking {
namespace {

// One object per kind of reply, each with the name of its reply. They live at namespace scope, so
// whatever they hold carries over from one call of a parser to the next.
Core::CodeBound g_orderCodes("Orders reply");
Core::CodeBound g_dealCodes("Deals reply");
Core::CodeBound g_holdingCodes("Holdings reply");
Core::CodeBound g_tipCodes("Transaction tips reply");

} // namespace

bool ParseOrders(const Json::Value& data, std::vector<OrderItem>& orders)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        // The record is added first and filled in place through the reference. The reference holds
        // only until the vector changes again, so nothing may be added to orders while the element
        // is being read.
        OrderItem& order = orders.emplace_back();
        order.entrustOrderNo = element.Text("entrustOrderNo");
        order.collectionCode = element.Text("collectionCode");
        order.collectionName = element.Text("collectionName");
        order.orderTime = element.Text("orderTime");
        order.frozeAmount = element.Real("frozeAmount");
        order.fee = element.Real("fee");
        order.number = element.Int("number");
        order.trNumber = element.Int("trNumber");
        order.orderType = element.Int("orderType");
        order.price = element.Real("price");
        order.status = element.Int("status");
        order.trPrice = element.Real("trPrice");
        // Stands last because pop_back destroys the record that order refers to. It removes
        // exactly this element, as the record was added at the end by this same call. For codes
        // kept, refused, kept, the vector gains the first and third records in that order.
        if (!g_orderCodes.Keeps(order.collectionCode))
            orders.pop_back();
    });
    return !fields.Failed();
}

bool ParseDeals(const Json::Value& data, std::vector<DealedOrderItem>& deals)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        DealedOrderItem& deal = deals.emplace_back();
        deal.amount = element.Real("amount");
        deal.collectionCode = element.Text("collectionCode");
        deal.collectionName = element.Text("collectionName");
        deal.number = element.Int("number");
        deal.oppositeOrderNo = element.Text("oppositeOrderNo");
        deal.orderNo = element.Text("orderNo");
        deal.orderType = element.Int("orderType");
        deal.price = element.Real("price");
        deal.time = element.Text("time");
        deal.transactionFee = element.Real("transactionFee");
        deal.transcationOrderNo = element.Text("transcationOrderNo");
        deal.costPrice = element.Real("costPrice");
        deal.transactionLockAmount = element.Real("transactionLockAmount");
        // Only the deal's own collectionCode decides; a refused deal leaves no gap or placeholder,
        // so positions in the vector need not match positions in the reply's list.
        if (!g_dealCodes.Keeps(deal.collectionCode))
            deals.pop_back();
    });
    return !fields.Failed();
}

bool ParseHoldings(const Json::Value& data, std::vector<StockCollectionItem>& holdings)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        StockCollectionItem& holding = holdings.emplace_back();
        holding.collectionCode = element.Text("collectionCode");
        holding.collectionName = element.Text("collectionName");
        holding.availableNumber = element.Int("availableNumber");
        holding.costPrice = element.Real("costPrice");
        holding.number = element.Int("number");
        // The same take-back as for orders: holding must not be used after this check.
        if (!g_holdingCodes.Keeps(holding.collectionCode))
            holdings.pop_back();
    });
    return !fields.Failed();
}

bool ParseFundFlows(const Json::Value& data, std::vector<FundFlowItem>& flows)
{
    const JsonFields fields(data);
    // Room for the records already present plus the new ones, since the parser appends: 20 flows
    // held and 10 in the list reserve 30. No record is dropped here, so the count matches what the
    // loop adds.
    flows.reserve(flows.size() + fields.Count("list"));
    fields.ForEach("list", [&](const JsonFields& element) {
        FundFlowItem& flow = flows.emplace_back();
        flow.addTime = element.Text("addTime");
        flow.amount = element.Real("amount");
        flow.orderNo = element.Text("orderNo");
        flow.status = element.Text("status");
        flow.statusStr = element.Text("statusStr");
        flow.type = element.Int("type");
    });
    return !fields.Failed();
}

bool ParseBanks(const Json::Value& data, std::vector<BankItem>& banks)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        // The values fill BankItem by position, so their order here must follow the order of its
        // members; both are texts, and a swap would still compile.
        banks.push_back({element.Text("bankCode"), element.Text("bankName")});
    });
    return !fields.Failed();
}

bool ParseBankCards(const Json::Value& data, std::vector<BankCardItem>& cards)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        // Filled by position as well: code, name, number. All three are texts, so reordering the
        // members of BankCardItem would silently mix them up.
        cards.push_back({element.Text("bankCode"), element.Text("bankName"), element.Text("bankNo")});
    });
    return !fields.Failed();
}

bool ParseTransactionTips(const Json::Value& data, std::list<TransactionTipItem>& tips)
{
    const JsonFields fields(data);
    fields.ForEach("transactionInfo", [&](const JsonFields& element) {
        // tips is a std::list, so adding or removing a record leaves references to the others
        // valid; only the one taken back below becomes unusable.
        TransactionTipItem& tip = tips.emplace_back();
        tip.transactionNo = element.Text("transactionNo");
        tip.collectionCode = element.Text("collectionCode");
        tip.amount = element.Real("amount");
        tip.price = element.Real("price");
        tip.number = element.Int("number");
        if (!g_tipCodes.Keeps(tip.collectionCode))
            tips.pop_back();
    });
    return !fields.Failed();
}

} // namespace Networking
