// The operations that place and cancel orders and read the user's orders,
// deals, funds and holdings.

#include "FormEncoding.h"
#include "OperationForms.h"
#include "ReplyHandler.h"
#include "RestApi.h"
#include "SessionReplies.h"
#include "TradingReplies.h"

namespace Networking {

// Places and cancels orders and reads orders, deals, funds and holdings through the web service.
// The methods that change something build a ParameterMap and pass it to SendCommand; the reading
// ones call Send with a parser for the reply, and take their form from PageForm or DateRangeForm
// or send none. The int of that call is returned as it is. Replies are handled as
// kSessionCheckedReply except in GetCash, which uses kFundsReply and also reshapes the result for
// its callback.
int RestApi::Entrust(const std::wstring& collectionCode, int num, double price, int orderType,
                     ResultCallback callback)
{
    // The price goes through FormatAmount, as in ListEntrust and DelistEntrust, so the three forms
    // write prices alike. std::to_wstring would turn 12.5 into "12.500000".
    const ParameterMap params{{L"collectionCode", collectionCode},
                              {L"num", std::to_wstring(num)},
                              {L"price", FormatAmount(price)},
                              {L"orderType", std::to_wstring(orderType)}};
    return SendCommand(L"/api/common/v1/trade/entrust.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

// DelistCancel takes the same two texts in the opposite order, collection code first; the compiler
// does not notice a swap.
int RestApi::CancelOrder(const std::wstring& cancelOrderNo, const std::wstring& collectionCode,
                         ResultCallback callback)
{
    const ParameterMap params{{L"cancelOrderNo", cancelOrderNo}, {L"collectionCode", collectionCode}};
    return SendCommand(L"/api/common/v1/trade/cancel.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

// One call asks for one page. ParseOrders also serves GetTodayOrder and GetHistoryOrder, so a
// change to it affects all three lists.
int RestApi::GetCanCancelOrder(int page, ItemsCallback<std::vector<OrderItem>> callback)
{
    const ParameterMap params = PageForm(page);
    return Send<std::vector<OrderItem>>(L"/api/common/v1/trade/canCancelOrder.html", FixedForm(params), kSessionCheckedReply,
                                        ParseOrders, std::move(callback));
}

int RestApi::GetTodayOrder(int page, ItemsCallback<std::vector<OrderItem>> callback)
{
    const ParameterMap params = PageForm(page);
    return Send<std::vector<OrderItem>>(L"/api/common/v1/trade/todayOrder.html", FixedForm(params), kSessionCheckedReply,
                                        ParseOrders, std::move(callback));
}

int RestApi::GetHistoryOrder(const std::wstring& startTime, const std::wstring& endTime, int page,
                             ItemsCallback<std::vector<OrderItem>> callback)
{
    const ParameterMap params = DateRangeForm(startTime, endTime, page);
    return Send<std::vector<OrderItem>>(L"/api/common/v1/trade/historyOrder.html", FixedForm(params), kSessionCheckedReply,
                                        ParseOrders, std::move(callback));
}

int RestApi::GetTodayTransaction(int page, ItemsCallback<std::vector<DealedOrderItem>> callback)
{
    const ParameterMap params = PageForm(page);
    // "transcation": the service spells the path so.
    return Send<std::vector<DealedOrderItem>>(L"/api/common/v1/transcation/todayOrder.html", FixedForm(params),
                                              kSessionCheckedReply, ParseDeals, std::move(callback));
}

// The path carries the same "transcation" spelling as GetTodayTransaction, and ParseDeals reads
// both replies.
int RestApi::GetHistoryTransaction(const std::wstring& startTime, const std::wstring& endTime, int page,
                                   ItemsCallback<std::vector<DealedOrderItem>> callback)
{
    const ParameterMap params = DateRangeForm(startTime, endTime, page);
    return Send<std::vector<DealedOrderItem>>(L"/api/common/v1/transcation/historyOrder.html", FixedForm(params),
                                              kSessionCheckedReply, ParseDeals, std::move(callback));
}

// Send delivers one FundsInfo, while the callback takes five separate amounts; a lambda in between
// unpacks them.
int RestApi::GetCash(FundsCallback callback)
{
    // Stays empty when the caller gave no callback. Wrapping an empty callback would make deliver
    // look set and then call through to nothing.
    ReplyHandler<FundsInfo>::Deliver deliver;
    if (callback) {
        // The callback is captured by value, so the lambda does not depend on this method's
        // parameter after the return. The code is not looked at here: the amounts are passed on
        // after a failure too, and the receiver has to check for RESCODE_SUCCESS before using
        // them.
        deliver = [callback](int code, const std::wstring& message, const FundsInfo& funds) {
            callback(code, message, funds.availableAmount, funds.totalAmount, funds.exchangeAmount, funds.lockAmount,
                     funds.cashableAmount);
        };
    }
    return Send<FundsInfo>(L"/api/common/v1/account/cash.html", nullptr, kFundsReply, ParseFunds, deliver);
}

int RestApi::GetStocks(ItemsCallback<std::vector<StockCollectionItem>> callback)
{
    return Send<std::vector<StockCollectionItem>>(L"/api/common/v1/account/stocks.html", nullptr,
                                                  kSessionCheckedReply, ParseHoldings, std::move(callback));
}

// The flag becomes a code under realNameType: true sends "2", false sends "1".
int RestApi::ListEntrust(const std::wstring& collectionCode, int num, double price, int listOrderType,
                         bool anonymous, ResultCallback callback)
{
    const ParameterMap params{{L"collectionCode", collectionCode},
                              {L"num", std::to_wstring(num)},
                              {L"price", FormatAmount(price)},
                              {L"listOrderType", std::to_wstring(listOrderType)},
                              {L"realNameType", anonymous ? L"2" : L"1"}};
    return SendCommand(L"/api/common/v1/trade/listEntrust.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

// Here realNameType is already the code and is sent unchanged, so a caller passes 2 for what
// ListEntrust expresses as anonymous = true. listOrderNo is the one key that ListEntrust does not
// send.
int RestApi::DelistEntrust(const std::wstring& collectionCode, int num, double price, int listOrderType,
                           const std::wstring& listOrderNo, int realNameType, ResultCallback callback)
{
    const ParameterMap params{{L"collectionCode", collectionCode},
                              {L"num", std::to_wstring(num)},
                              {L"price", FormatAmount(price)},
                              {L"listOrderType", std::to_wstring(listOrderType)},
                              {L"listOrderNo", listOrderNo},
                              {L"realNameType", std::to_wstring(realNameType)}};
    return SendCommand(L"/api/common/v1/trade/delistEntrust.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

// Needs listOrderType besides the two texts that CancelOrder sends, and uses a path of its own.
int RestApi::DelistCancel(const std::wstring& collectionCode, const std::wstring& cancelOrderNo, int listOrderType,
                          ResultCallback callback)
{
    const ParameterMap params{{L"collectionCode", collectionCode},
                              {L"cancelOrderNo", cancelOrderNo},
                              {L"listOrderType", std::to_wstring(listOrderType)}};
    return SendCommand(L"/api/common/v1/trade/delistCancel.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

} // namespace Networking
