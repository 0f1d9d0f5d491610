/*
 * Names the first empty receiver field and formats a deal's row, without state.
 */
#include "trade/DeliveryReminderRules.h"

#include "trade/OrderTextFormat.h"

namespace Views::Trade {

std::wstring MissingReceiverField(const DeliveryReceiver& receiver)
{
    // Only emptiness is tested: a field holding nothing but blanks counts as filled.
    if (receiver.address.empty())
        return L"请填写收货地址";
    if (receiver.receiver.empty())
        return L"请填写收件人";
    if (receiver.phone.empty())
        return L"请填写联系电话";
    return {};
}

std::array<std::wstring, 6> DeliveryRowTexts(const Networking::TransactionTipItem& deal, int deliverable)
{
    return {deal.collectionCode,        MoneyText(deal.price),    std::to_wstring(deal.number),
            std::to_wstring(deliverable), MoneyText(deal.amount), L"提货"};
}

}  // namespace Views::Trade
