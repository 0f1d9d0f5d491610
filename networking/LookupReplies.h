#pragma once
// The delivery applications, the user's friends, the notices and the lookup
// lists (provinces, cities, pick-up addresses, brokers and mediators). Each
// parser reads the reply data ("resData"), element by element of "list";
// it returns false when a member has a type that does not fit (the values
// are then not to be used). The few members that servers send in more than
// one form are read leniently and never fail a reply.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <json/json.h>

#include "DeliveryListItem.h"
#include "InviteeInfoItem.h"
#include "NoticeItem.h"

namespace Networking {

using TextList = std::vector<std::wstring>;
using TextMap = std::map<std::wstring, std::wstring>;

// The integer a number stream reads from the start of the text: blanks and
// a sign allowed, up to the first character that is not a digit; 0 when the
// text does not begin with a number, the nearest 32-bit value beyond range.
int LeadingInteger(std::wstring_view text);
// The decimal number at the start of the text; 0 when it does not begin
// with a finite number.
double LeadingNumber(std::wstring_view text);

// "extractType": a number or a text of digits.
int ExtractTypeOf(const Json::Value& value);
// "moneyCount": a number or a text holding one; a negative number and
// anything else read 0.
double MoneyCountOf(const Json::Value& value);
// "registerTime": milliseconds since 1970 as the local date "%Y.%m.%d"
// (missing or null is 1970). A negative or non-numeric time, or one after
// the year 3000, gives the empty text.
std::wstring RegisterDateOf(const Json::Value& value);

// An element whose "collectionCode" is past Core::kCodeLimit is read and then
// dropped.
bool ParseDeliveries(const Json::Value& data, std::vector<DeliveryListItem>& deliveries);
bool ParseFriends(const Json::Value& data, std::list<InviteeInfoItem>& friends);
bool ParseNotices(const Json::Value& data, std::list<NoticeItem>& notices);
// "province" of each element.
bool ParseProvinces(const Json::Value& data, TextList& provinces);
// "address" of each element.
bool ParseExtractAddresses(const Json::Value& data, TextList& addresses);
// "cityName" -> "cityCode"; the first element with a name wins.
bool ParseCities(const Json::Value& data, TextMap& cities);
// "mediatorName" -> "mediatorNo"; the last element with a name wins.
bool ParseMediators(const Json::Value& data, TextMap& mediators);
// "brokerNumber - brokerName" -> "brokerNumber"; the last element with a key wins.
bool ParseBrokers(const Json::Value& data, TextMap& brokers);

} // namespace Networking
