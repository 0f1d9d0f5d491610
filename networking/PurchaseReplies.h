#pragma once
// The pre-purchase and allotment records: listings open for applications,
// the user's applications and their ballot results, and second-stage
// allotments. Each parser reads the reply data ("resData") and appends one
// record per element of "list", in order; it returns false when a member has
// a type that does not fit (the records are then not to be used). An
// element whose "collectionCode" is past Core::kCodeLimit is read and then
// dropped.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include <json/json.h>

#include "AffirmListItem.h"
#include "AppliedPurchaseItem.h"
#include "AvailablePurchaseItem.h"
#include "PurchaseResultItem.h"

namespace Networking {

// A server time "yyyy-mm-dd hh:mm:ss" (read like "%d-%d-%d %d:%d:%d", text
// after the seconds ignored) as seconds since 1970, taken as local time
// without daylight saving; 0 for a text that is not such a time or cannot
// be converted (noted on the standard error stream).
int64_t ParseDateTimeText(std::wstring_view text);

// The entry of PurchaseStatusTexts for an application's or result's status:
// "" for 0, "已报", "中签", "扣款成功", "扣款失败", "未中签", "已撤" for 1 to 6,
// and "" for any value outside the table.
std::wstring PurchaseStatusText(int status);

// "未开始" while the start lies after now, "申购中" until the end has passed
// (an end equal to now still counts), then "已结束"; times in seconds since 1970.
std::wstring PurchasePeriodText(int64_t start, int64_t end, int64_t now);

// now: the current time in seconds since 1970, taken once for the reply.
bool ParseAvailablePurchases(const Json::Value& data, int64_t now, std::list<AvailablePurchaseItem>& listings);
bool ParseAppliedPurchases(const Json::Value& data, std::list<AppliedPurchaseItem>& applications);
bool ParsePurchaseResults(const Json::Value& data, std::list<PurchaseResultItem>& results);
bool ParseAffirmList(const Json::Value& data, std::list<AffirmListItem>& allotments);

} // namespace Networking
