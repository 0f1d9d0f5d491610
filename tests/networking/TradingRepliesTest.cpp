// The trading records read from fixtures shaped like the service's replies.

#include <gtest/gtest.h>

#include "networking/ReplyEnvelope.h"
#include "networking/TradingReplies.h"

namespace Networking {
namespace {

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// parse failure the test is marked failed, with the text shown, but goes on with whatever value
// holds.
Json::Value Data(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(ParseJsonText(text, value)) << text;
    return value;
}

TEST(OrdersReply, EveryFieldFromItsMemberInListOrder)
{
    std::vector<OrderItem> orders;
    // The first entry gives its numeric fields different values, such as 100 for "number" and 40
    // for "trNumber", or 85.1 for "price" and 85.05 for "trPrice", so that two mixed-up members
    // show. The second has just its number, to show what absent members become.
    ASSERT_TRUE(ParseOrders(Data(R"({"list":[
        {"entrustOrderNo":"WT1","collectionCode":"100001","collectionName":"青花瓶","orderTime":"2024-05-06 10:00:00",
         "frozeAmount":8517.25,"fee":17.05,"number":100,"trNumber":40,"orderType":1,"price":85.1,"status":3,
         "trPrice":85.05},
        {"entrustOrderNo":"WT2"}]})"),
                            orders));
    // Fatal on purpose: the lines below index both entries and would read past the end of a
    // shorter vector.
    ASSERT_EQ(2u, orders.size());
    const OrderItem& order = orders[0];
    EXPECT_EQ(L"WT1", order.entrustOrderNo);
    EXPECT_EQ(L"100001", order.collectionCode);
    EXPECT_EQ(L"青花瓶", order.collectionName);
    EXPECT_EQ(L"2024-05-06 10:00:00", order.orderTime);
    EXPECT_DOUBLE_EQ(8517.25, order.frozeAmount);
    EXPECT_DOUBLE_EQ(17.05, order.fee);
    EXPECT_EQ(100, order.number);
    EXPECT_EQ(40, order.trNumber);
    EXPECT_EQ(1, order.orderType);
    EXPECT_DOUBLE_EQ(85.1, order.price);
    EXPECT_EQ(3, order.status);
    EXPECT_DOUBLE_EQ(85.05, order.trPrice);
    // Missing members read empty.
    EXPECT_EQ(L"WT2", orders[1].entrustOrderNo);
    // An absent number reads as zero and does not make the parse fail, so a reader of the record
    // cannot tell it from a zero that was sent.
    EXPECT_DOUBLE_EQ(0.0, orders[1].trPrice);
    EXPECT_EQ(0, orders[1].status);
}

TEST(DealsReply, DealNumberComesOnlyFromTheServicesSpelling)
{
    std::vector<DealedOrderItem> deals;
    // The entries differ in the spelling of one key: "transcationOrderNo" in the first,
    // "transactionOrderNo" in the second. Correcting the spelling in the parser would lose CJ1.
    ASSERT_TRUE(ParseDeals(Data(R"({"list":[
        {"transcationOrderNo":"CJ1","amount":12900,"number":100,"price":129,"orderNo":"WT2","oppositeOrderNo":"WT9",
         "orderType":2,"time":"10:30:00","transactionFee":25.8,"costPrice":120,"transactionLockAmount":1.5,
         "collectionCode":"100001","collectionName":"青花瓶"},
        {"transactionOrderNo":"CJ2"}]})"),
                           deals));
    ASSERT_EQ(2u, deals.size());
    EXPECT_EQ(L"CJ1", deals[0].transcationOrderNo);
    // The fixture writes this amount as a JSON integer, which must be accepted for a
    // floating-point field.
    EXPECT_DOUBLE_EQ(12900, deals[0].amount);
    EXPECT_EQ(L"WT9", deals[0].oppositeOrderNo);
    EXPECT_EQ(L"WT2", deals[0].orderNo);
    EXPECT_EQ(2, deals[0].orderType);
    EXPECT_EQ(L"10:30:00", deals[0].time);
    EXPECT_DOUBLE_EQ(25.8, deals[0].transactionFee);
    EXPECT_DOUBLE_EQ(120, deals[0].costPrice);
    EXPECT_DOUBLE_EQ(1.5, deals[0].transactionLockAmount);
    // CJ2 came under the other spelling, so it is ignored like an unknown member: the entry is
    // kept and its deal number stays empty.
    EXPECT_EQ(L"", deals[1].transcationOrderNo);
}

TEST(FundFlowsReply, StatusIsTextWhetherNumberOrText)
{
    std::vector<FundFlowItem> flows;
    // "status" is a number in the first entry and text in the second. Both must parse, unlike the
    // order fields, where text in place of a number fails the whole reply.
    ASSERT_TRUE(ParseFundFlows(Data(R"({"list":[
        {"status":2,"statusStr":"成功","type":1,"amount":20000.5,"orderNo":"CZ1","addTime":"2024-05-06 09:00:00"},
        {"status":"处理中"}]})"),
                               flows));
    ASSERT_EQ(2u, flows.size());
    // The JSON number 2 is turned into its decimal text; the text status of the second entry is
    // taken over as it stands.
    EXPECT_EQ(L"2", flows[0].status);
    EXPECT_EQ(L"成功", flows[0].statusStr);
    EXPECT_EQ(1, flows[0].type);
    EXPECT_DOUBLE_EQ(20000.5, flows[0].amount);
    EXPECT_EQ(L"CZ1", flows[0].orderNo);
    EXPECT_EQ(L"2024-05-06 09:00:00", flows[0].addTime);
    EXPECT_EQ(L"处理中", flows[1].status);
}

TEST(HoldingsBanksAndCards, FieldsFromTheirMembers)
{
    std::vector<StockCollectionItem> holdings;
    ASSERT_TRUE(ParseHoldings(
        Data(R"({"list":[{"collectionCode":"100001","collectionName":"青花瓶","availableNumber":300,"costPrice":120.5,"number":500}]})"),
        holdings));
    ASSERT_EQ(1u, holdings.size());
    // The available and the total number differ, 300 against 500, so that reading one in place of
    // the other is noticed.
    EXPECT_EQ(300, holdings[0].availableNumber);
    EXPECT_EQ(500, holdings[0].number);
    EXPECT_DOUBLE_EQ(120.5, holdings[0].costPrice);

    std::vector<BankItem> banks;
    ASSERT_TRUE(ParseBanks(Data(R"({"list":[{"bankCode":"ICBC","bankName":"中国工商银行"}]})"), banks));
    ASSERT_EQ(1u, banks.size());
    EXPECT_EQ(L"中国工商银行", banks[0].bankName);

    std::vector<BankCardItem> cards;
    ASSERT_TRUE(ParseBankCards(Data(R"({"list":[{"bankCode":"CMB","bankName":"招商银行","bankNo":"6225880112345678"}]})"),
                               cards));
    ASSERT_EQ(1u, cards.size());
    EXPECT_EQ(L"6225880112345678", cards[0].bankNo);
}

TEST(TransactionTipsReply, ReadsTheTransactionInfoList)
{
    std::list<TransactionTipItem> tips;
    // The "list" array is a decoy. A parser that followed the other replies would return X from
    // it, and one that joined both arrays would return two tips.
    ASSERT_TRUE(ParseTransactionTips(Data(R"({"list":[{"transactionNo":"X"}],"transactionInfo":[
        {"transactionNo":"CJ1","collectionCode":"100003","amount":66000,"price":330,"number":200}]})"),
                                     tips));
    // One tip, and its number is CJ1: the entry came from "transactionInfo" alone.
    ASSERT_EQ(1u, tips.size());
    EXPECT_EQ(L"CJ1", tips.front().transactionNo);
    EXPECT_EQ(L"100003", tips.front().collectionCode);
    EXPECT_DOUBLE_EQ(66000, tips.front().amount);
    EXPECT_DOUBLE_EQ(330, tips.front().price);
    EXPECT_EQ(200, tips.front().number);
}

TEST(ListReplies, MissingOrNullListIsEmptyAndWrongTypesFail)
{
    // Three ways for a reply to hold no records: the data is null, the member is absent, or the
    // member is null. All are a success with nothing in it, not an error.
    for (const char* text : {"null", "{}", R"({"list":null})"}) {
        std::vector<OrderItem> orders;
        EXPECT_TRUE(ParseOrders(Data(text), orders)) << text;
        EXPECT_TRUE(orders.empty());
    }
    // In turn: an object in place of the array, a word for a number, an array for an entry, a
    // numeric-looking text for a price, and a bare array without the enclosing object. "1.5" in
    // quotes fails too, so text is not converted to a number here.
    for (const char* text : {R"({"list":{"a":1}})", R"({"list":[{"number":"many"}]})", R"({"list":[[1]]})",
                             R"({"list":[{"price":"1.5"}]})", R"([{"entrustOrderNo":"WT1"}])"}) {
        // A new vector for each text keeps the cases apart. Just the return value is checked, so
        // what a failed parse leaves in the vector is not settled here.
        std::vector<OrderItem> orders;
        EXPECT_FALSE(ParseOrders(Data(text), orders)) << text;
    }
}

} // namespace
} // namespace Networking
