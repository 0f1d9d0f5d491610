// The delivery reminder's rules: the order of the receiver checks and the
// texts of a deal's row.

#include <gtest/gtest.h>

#include "trade/DeliveryReminderRules.h"

namespace Views::Trade {
namespace {

TEST(DeliveryReminderRules, FirstMissingFieldInOrderAddressReceiverPhone)
{
    struct Case {
        DeliveryReceiver form;
        const wchar_t* refusal;
    };
    // Only the first gap is named, so an empty form asks for the address alone. An empty text
    // means that the form is complete.
    const Case cases[] = {
        {{L"", L"", L""}, L"请填写收货地址"},
        {{L"", L"张三", L"13800138000"}, L"请填写收货地址"},
        {{L"北京", L"", L""}, L"请填写收件人"},
        {{L"北京", L"", L"13800138000"}, L"请填写收件人"},
        {{L"北京", L"张三", L""}, L"请填写联系电话"},
        {{L"北京", L"张三", L"13800138000"}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refusal);
        EXPECT_EQ(c.refusal, MissingReceiverField(c.form));
    }
}

TEST(DeliveryReminderRules, RowTexts)
{
    Networking::TransactionTipItem deal;
    deal.transactionNo = L"CJ1";
    deal.collectionCode = L"100001";
    // Price and amount are written with two decimals, 12.5 as 12.50, while quantities stay whole.
    deal.price = 12.5;
    deal.number = 30;
    deal.amount = 375;
    const std::array<std::wstring, 6> expected = {L"100001", L"12.50", L"30", L"30", L"375.00", L"提货"};
    EXPECT_EQ(expected, DeliveryRowTexts(deal, 30));
    // The fourth text comes from the second argument, not from the deal: with 0 passed it reads 0
    // although the deal's number is still 30.
    EXPECT_EQ(L"0", DeliveryRowTexts(deal, 0)[3]);
}

}  // namespace
}  // namespace Views::Trade
