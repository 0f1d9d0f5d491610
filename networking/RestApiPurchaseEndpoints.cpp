// The operations of the primary market and of the physical goods:
// pre-purchase applications and their results, allotments, and deliveries.

#include "LookupReplies.h"
#include "OperationForms.h"
#include "PurchaseReplies.h"
#include "ReplyHandler.h"
#include "RestApi.h"
#include "foundation/Clock.h"

namespace Networking {

// Turns purchase, allotment and delivery calls into web-service requests. Each method gathers its
// arguments, where it has any to send, as texts in a ParameterMap, then makes a single Send or
// SendCommand call with the path, the reply kind and the callback, and returns that call's int.
// Operations that read a list go through Send with a parser that fills it; the others go through
// SendCommand, which takes no parser. The extract paths pass kSessionCheckedReply, the purchase
// and twoLevelRation paths kPlainReply.
int RestApi::ApplyPurchase(const std::wstring& collectionCode, int num, int purchaseType, int releaseId,
                           ResultCallback callback)
{
    // Numbers travel as decimal texts: a num of 3 goes out as "3" and -3 as "-3", because no range
    // is checked here.
    const ParameterMap params{{L"collectionCode", collectionCode},
                              {L"num", std::to_wstring(num)},
                              {L"purchaseType", std::to_wstring(purchaseType)},
                              {L"releaseId", std::to_wstring(releaseId)}};
    return SendCommand(L"/api/common/v1/purchase/apply.html", FixedForm(params), kPlainReply, std::move(callback));
}

// Shares its path with ApplyPurchase but none of its keys, so the form alone sets the two requests
// apart. A change of the path has to be made in both.
int RestApi::ApplyPurchaseById(int purchaseId, int type, ResultCallback callback)
{
    const ParameterMap params{{L"purchaseId", std::to_wstring(purchaseId)}, {L"type", std::to_wstring(type)}};
    return SendCommand(L"/api/common/v1/purchase/apply.html", FixedForm(params), kPlainReply, std::move(callback));
}

// Sends no form, hence the nullptr. The lambda adapts ParseAvailablePurchases, which wants a time
// between its two other arguments, to the parser shape that Send takes.
int RestApi::GetCanPurchaseApplyList(ItemsCallback<std::list<AvailablePurchaseItem>> callback)
{
    // The period texts compare with the time the reply is read.
    const auto parse = [](const Json::Value& data, std::list<AvailablePurchaseItem>& listings) {
        // Reading the clock before Send and capturing it would compare the periods with the time
        // of the request instead.
        return ParseAvailablePurchases(data, pando::Utility::CurrentTime(), listings);
    };
    return Send<std::list<AvailablePurchaseItem>>(L"/api/common/v1/purchase/canPurchaseApplyList.html", nullptr,
                                                  kPlainReply, parse, std::move(callback));
}

// The range texts and the page go to DateRangeForm as they come. The item type has to agree in
// three places: the template argument, the parser and the callback.
int RestApi::QueryStocksAssign(const std::wstring& startTime, const std::wstring& endTime, int page,
                               ItemsCallback<std::list<AppliedPurchaseItem>> callback)
{
    const ParameterMap params = DateRangeForm(startTime, endTime, page);
    return Send<std::list<AppliedPurchaseItem>>(L"/api/common/v1/purchase/stocksAssignQuery.html", FixedForm(params),
                                                kPlainReply, ParseAppliedPurchases, std::move(callback));
}

// Builds the same form as QueryStocksAssign; the path, the item type and the parser differ.
int RestApi::QueryPurchaseRequestResult(const std::wstring& startTime, const std::wstring& endTime, int page,
                                        ItemsCallback<std::list<PurchaseResultItem>> callback)
{
    const ParameterMap params = DateRangeForm(startTime, endTime, page);
    return Send<std::list<PurchaseResultItem>>(L"/api/common/v1/purchase/requestResult.html", FixedForm(params), kPlainReply,
                                               ParsePurchaseResults, std::move(callback));
}

// Shares ParseAffirmList and AffirmListItem with QueryAffirmList, so a change to either reaches
// both lists. Only the path tells the two requests apart.
int RestApi::GetAffirmList(const std::wstring& startTime, const std::wstring& endTime, int page,
                           ItemsCallback<std::list<AffirmListItem>> callback)
{
    const ParameterMap params = DateRangeForm(startTime, endTime, page);
    return Send<std::list<AffirmListItem>>(L"/api/common/v1/twoLevelRation/getAffirmList.html", FixedForm(params),
                                           kPlainReply, ParseAffirmList, std::move(callback));
}

int RestApi::QueryAffirmList(const std::wstring& startTime, const std::wstring& endTime, int page,
                             ItemsCallback<std::list<AffirmListItem>> callback)
{
    const ParameterMap params = DateRangeForm(startTime, endTime, page);
    return Send<std::list<AffirmListItem>>(L"/api/common/v1/twoLevelRation/queryAffirmList.html", FixedForm(params),
                                           kPlainReply, ParseAffirmList, std::move(callback));
}

// Sends the same single-key form as DoAffirmCancel; the path alone decides between confirming and
// cancelling.
int RestApi::DoAffirm(int id, ResultCallback callback)
{
    const ParameterMap params{{L"id", std::to_wstring(id)}};
    return SendCommand(L"/api/common/v1/twoLevelRation/doAffirm.html", FixedForm(params), kPlainReply, std::move(callback));
}

int RestApi::DoAffirmCancel(int id, ResultCallback callback)
{
    const ParameterMap params{{L"id", std::to_wstring(id)}};
    return SendCommand(L"/api/common/v1/twoLevelRation/doAffirmCancel.html", FixedForm(params), kPlainReply,
                       std::move(callback));
}

// MaskingOf finds takeDeliveryMan, takeDeliveryAddress and contractPhone by their exact spelling.
// A key renamed here but not in kMaskedKeys would come back as kShown.
int RestApi::ApplyExtract(const std::wstring& collectionCode, const std::wstring& contractPhone, int num,
                          const std::wstring& receiptPlace, const std::wstring& takeDeliveryAddress,
                          const std::wstring& takeDeliveryDate, const std::wstring& takeDeliveryMan,
                          int takeDeliveryType, ResultCallback callback)
{
    // "contractPhone": the service spells the key so.
    const ParameterMap params{{L"collectionCode", collectionCode},
                              {L"contractPhone", contractPhone},
                              {L"num", std::to_wstring(num)},
                              {L"receiptPlace", receiptPlace},
                              {L"takeDeliveryAddress", takeDeliveryAddress},
                              {L"takeDeliveryDate", takeDeliveryDate},
                              {L"takeDeliveryMan", takeDeliveryMan},
                              {L"takeDeliveryType", std::to_wstring(takeDeliveryType)}};
    return SendCommand(L"/api/common/v1/extract/apply.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

// Posts to the same path as ApplyExtract with the same eight keys plus transactionNo. The texts
// come in another order here: takeDeliveryMan stands before contractPhone, in ApplyExtract after
// it. All are wide strings, so swapped arguments still compile.
int RestApi::ApplyExtractByTransaction(const std::wstring& collectionCode, const std::wstring& transactionNo,
                                       int num, const std::wstring& takeDeliveryMan,
                                       const std::wstring& contractPhone, const std::wstring& takeDeliveryAddress,
                                       ResultCallback callback)
{
    // The place, date and type are no parameters of this method, yet their keys stay in the form
    // with fixed values; the type is "1" on every call.
    const ParameterMap params{{L"collectionCode", collectionCode},
                              {L"transactionNo", transactionNo},
                              {L"num", std::to_wstring(num)},
                              {L"takeDeliveryMan", takeDeliveryMan},
                              {L"contractPhone", contractPhone},
                              {L"takeDeliveryAddress", takeDeliveryAddress},
                              {L"receiptPlace", L""},
                              {L"takeDeliveryDate", L""},
                              {L"takeDeliveryType", L"1"}};
    return SendCommand(L"/api/common/v1/extract/apply.html", FixedForm(params), kSessionCheckedReply, std::move(callback));
}

int RestApi::CancelExtractApply(int applyId, ResultCallback callback)
{
    const ParameterMap params{{L"applyId", std::to_wstring(applyId)}};
    return SendCommand(L"/api/common/v1/extract/applyCancel.html", FixedForm(params), kSessionCheckedReply,
                       std::move(callback));
}

// Takes no page, unlike the date-range queries above: one request covers one collection code, and
// ParseDeliveries fills the whole vector from its reply.
int RestApi::GetExtractApplyList(const std::wstring& collectionCode,
                                 ItemsCallback<std::vector<DeliveryListItem>> callback)
{
    const ParameterMap params{{L"collectionCode", collectionCode}};
    return Send<std::vector<DeliveryListItem>>(L"/api/common/v1/extract/applyList.html", FixedForm(params),
                                               kSessionCheckedReply, ParseDeliveries, std::move(callback));
}

int RestApi::GetExtractAddressList(TextListCallback callback)
{
    return Send<TextList>(L"/api/common/v1/extract/addressList.html", nullptr, kSessionCheckedReply,
                          ParseExtractAddresses, std::move(callback));
}

} // namespace Networking
