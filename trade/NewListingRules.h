// Rules of the pre-purchase, allotment and delivery panels on plain data:
// the largest quantity an investor may apply for, the checks before an
// application or a delivery is sent, the count of a batch of allotment
// replies and the texts of the three panels' rows.
#pragma once

#include <array>
#include <string>

#include "networking/AffirmListItem.h"
#include "networking/AvailablePurchaseItem.h"
#include "networking/DeliveryListItem.h"

namespace Views::Trade {

// The status text of a good open for applications.
inline constexpr const wchar_t* kPurchaseOpenStatus = L"申购中";

// The largest quantity that the application check accepts for the funds at
// the good's price plus the fee (ratio in percent), capped by the good's
// maximum when it has one (not 0); "--" for an unknown good or a price of
// 0.00001 or less. Quotients beyond the 32-bit range saturate.
std::wstring PurchaseMaximumText(const Networking::AvailablePurchaseItem* item, double funds);

// The first refusal of a pre-purchase application, or null: no good chosen,
// a quantity outside the good's bounds (a bound below 1 does not count as
// an upper bound), a cost above the funds. Price and funds as shown, in
// whole cents; the fee's fractions of a cent count.
const wchar_t* CheckPurchaseApplication(const Networking::AvailablePurchaseItem* item, int quantity, double price,
                                        double funds);

// Delivery by mail or pick-up, as the web service codes it.
inline constexpr int kDeliveryByMail = 1;
inline constexpr int kDeliveryPickUp = 2;

// What a delivery application sends, as the form holds it.
struct DeliveryForm {
    std::wstring code;
    std::wstring phone;
    std::wstring place;
    std::wstring address;
    std::wstring date;
    std::wstring consignee;
    std::wstring holdingText;
    int quantity = 0;
    int deliveryType = kDeliveryByMail;
};

// Trims the form's texts, makes any type other than mail a pick-up, and
// returns the first refusal or null.
const wchar_t* CheckDeliveryApplication(DeliveryForm& form);

// The holding label's text as a number: 0 when it is empty or not a
// decimal integer.
int HoldingOfText(const std::wstring& text);

// Removes white space at both ends.
std::wstring TrimWhiteSpace(const std::wstring& text);

// The replies still expected from a batch of allotment decisions, started
// from what the batch's sends returned (SendBatch, BatchSends.h).
class AllotmentBatch {
public:
    // A batch of `count` requests will be answered (replacing any earlier
    // one).
    void Start(int count) { pending_ = count > 0 ? count : 0; }
    // One reply came back; true when it was the batch's last. Replies
    // beyond the batch count for nothing.
    bool ReplyArrived();
    bool Running() const { return pending_ > 0; }
    int Pending() const { return pending_; }

private:
    int pending_ = 0;
};

// The texts of a row of each panel's grid, in column order.
std::array<std::wstring, 8> PurchaseRowCells(const Networking::AvailablePurchaseItem& item);
std::array<std::wstring, 9> AffirmRowCells(const Networking::AffirmListItem& item);
std::array<std::wstring, 13> DeliveryRowCells(const Networking::DeliveryListItem& item);

}  // namespace Views::Trade
