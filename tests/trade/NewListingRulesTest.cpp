// The pre-purchase maximum and checks, the delivery checks, the count of an
// allotment batch and the rows of the three panels, on plain data.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "trade/NewListingRules.h"

namespace Views::Trade {
namespace {

// The fee ratio is a percentage on top of the price: 0.5 on 10.00 makes a unit cost 10.05. A bound
// of 0 sets no limit. Times and status keep their defaults, so a test that looks at them must fill
// them in.
Networking::AvailablePurchaseItem Good(double price, double feeRatio, int numMin, int numMax)
{
    Networking::AvailablePurchaseItem item;
    item.collectionCode = L"100101";
    item.collectionQuoteName = L"清乾隆粉彩瓷盘";
    item.purchasePrice = price;
    item.purchaseFeeRatio = feeRatio;
    item.purchaseNumMin = numMin;
    item.purchaseNumMax = numMax;
    return item;
}

// The expected value is funds / (price x (1 + feeRatio / 100)), cut down to a whole number and
// then limited by numMax when that is positive. With no usable price the text is "--" rather than
// a number, so callers must not parse it blindly.
TEST(PurchaseMaximum, FundsOverPriceWithFeeCappedByTheGoodsMaximum)
{
    struct Case {
        double funds;
        double price;
        double feeRatio;
        int numMax;
        const wchar_t* shown;
    };
    // Price and funds count as rounded to cents. That is why 110.004 over 1.104 gives 110.00 /
    // 1.10 = 100, where the raw values would give 99, and why a price of 0.00001 counts as no
    // price at all.
    const std::vector<Case> cases = {
        {1000.00, 10.00, 0.5, 0, L"99"},    // 1000 / 10.05 = 99.5...
        {1000.00, 10.00, 0.5, 50, L"50"},   // capped
        {1000.00, 10.00, 0.5, 120, L"99"},  // a cap above the funds' maximum
        {1000.00, 10.00, 0.5, -5, L"99"},   // a negative cap caps nothing, as in the check
        {0.0, 10.00, 0.5, 0, L"0"},
        {1000.00, 0.0, 0.5, 0, L"--"},      // no price: no quotient
        {1000.00, 0.00001, 0.0, 0, L"--"},
        {1000.00, -3.0, 0.0, 0, L"--"},
        {1e300, 0.01, 0.0, 0, L"2147483647"},  // saturates
        {3e9, 1.0, 0.0, 0, L"2147483647"},     // just beyond the range
        {1e300, 0.01, 0.0, 70, L"70"},
        {-1e300, 0.01, 0.0, 0, L"-2147483648"},
        // Funds that pay a whole number exactly, though the quotient lands a
        // hair below it.
        {110.00, 1.10, 0.0, 0, L"100"},
        {109.99, 1.10, 0.0, 0, L"99"},
        {111.10, 1.10, 1.0, 0, L"100"},   // 100 x 1.111
        {111.09, 1.10, 1.0, 0, L"99"},
        {1015.05, 20.10, 1.0, 0, L"50"},  // 50 x 20.301
        {502.50, 10.00, 0.5, 0, L"50"},
        // The price and the funds as the labels show them.
        {110.004, 1.104, 0.0, 0, L"100"},
    };
    for (const Case& c : cases) {
        // The minimum stays 0 because the maximum is reported even when it lies below what a
        // purchase must reach; these cases vary price, fee, funds and cap.
        const auto good = Good(c.price, c.feeRatio, 0, c.numMax);
        EXPECT_EQ(PurchaseMaximumText(&good, c.funds), c.shown) << c.funds << " " << c.price << " " << c.numMax;
    }
    EXPECT_EQ(PurchaseMaximumText(nullptr, 1000.0), L"--");
}

// What the form shows as the maximum, "预购" takes; one more it refuses.
TEST(PurchaseMaximum, IsTheLargestQuantityTheCheckAccepts)
{
    for (double price : {0.01, 0.98, 1.10, 2.99, 10.00, 12.33, 20.10, 265.50}) {
        for (double feeRatio : {0.0, 0.15, 0.3, 0.5, 1.0, 2.5}) {
            for (double funds : {0.0, 0.97, 1.11, 110.00, 111.10, 1000.00, 1015.05, 20301.00, 33000000.00}) {
                SCOPED_TRACE(testing::Message() << funds << " at " << price << " fee " << feeRatio);
                // Both bounds are 0, so the funds alone decide. A maximum of 0 is then still an
                // acceptable quantity, which the rows with funds of 0.0 rely on.
                const auto good = Good(price, feeRatio, 0, 0);
                // std::stoi throws on "--", so every price in the grid has to be at least one
                // cent.
                const int maximum = std::stoi(PurchaseMaximumText(&good, funds));
                EXPECT_EQ(nullptr, CheckPurchaseApplication(&good, maximum, price, funds));
                // 33000000.00 at 0.01 pays for more than INT_MAX units, so the maximum saturates
                // there. Adding one would overflow a signed int, and no larger quantity exists to
                // be refused.
                if (maximum < INT_MAX) {
                    EXPECT_STREQ(L"账户余额不足", CheckPurchaseApplication(&good, maximum + 1, price, funds));
                }
            }
        }
    }
}

TEST(PurchaseApplication, RefusesInOrder)
{
    const auto open = Good(10.00, 0.5, 10, 50);
    const auto unbounded = Good(10.00, 0.5, 0, 0);
    // In doubles 1.10 x 100 comes out slightly above 110, so a plain comparison would refuse funds
    // of exactly 110.00. The cases on this item pin the exact result.
    const auto cheap = Good(1.10, 0.0, 0, 0);
    const auto cheapWithFee = Good(1.10, 1.0, 0, 0);
    struct Case {
        // Points at the locals above, which therefore have to outlive the table; null stands for
        // no selection.
        const Networking::AvailablePurchaseItem* item;
        int quantity;
        double funds;
        const wchar_t* refusal;
    };
    const std::vector<Case> cases = {
        {nullptr, 20, 1000.0, L"请选择要申购的藏品"},
        {&open, 9, 1000.0, L"请填写有效的申购数量"},
        {&open, 60, 1000.0, L"请填写有效的申购数量"},  // over the cap of 50
        {&open, 50, 1000.0, nullptr},
        {&open, 10, 1000.0, nullptr},
        {&open, 50, 502.49, L"账户余额不足"},  // 50 x 10.05 = 502.50
        {&open, 50, 502.50, nullptr},
        {&unbounded, 0, 0.0, nullptr},  // bounds 0: a quantity of 0 costs nothing and goes out
        {&unbounded, 100000, 1e12, nullptr},
        {&unbounded, -1, 1000.0, L"请填写有效的申购数量"},
        // Whole cents: what the funds pay exactly passes.
        {&cheap, 100, 110.00, nullptr},
        {&cheap, 100, 109.99, L"账户余额不足"},
        {&cheap, 101, 110.00, L"账户余额不足"},
        {&cheapWithFee, 100, 111.10, nullptr},  // 100 x 1.111
        {&cheapWithFee, 100, 111.09, L"账户余额不足"},
        {&cheapWithFee, 1, 1.12, nullptr},  // 1.111: the fee's fraction counts
        {&cheapWithFee, 1, 1.11, L"账户余额不足"},
    };
    for (const Case& c : cases) {
        // The check takes the price separately from the item. The null case has no item to read it
        // from, so it passes an arbitrary 10.00.
        const double price = c.item != nullptr ? c.item->purchasePrice : 10.00;
        const wchar_t* refusal = CheckPurchaseApplication(c.item, c.quantity, price, c.funds);
        // Comparing the raw pointers would compare addresses, not texts, and a std::wstring can't
        // be built from null. Acceptance is therefore mapped to "(none)" on both sides.
        EXPECT_EQ(refusal == nullptr ? std::wstring(L"(none)") : std::wstring(refusal),
                  c.refusal == nullptr ? std::wstring(L"(none)") : std::wstring(c.refusal))
            << c.quantity << " " << c.funds;
    }
}

// A form that passes as it stands, with the quantity equal to the holding, the highest allowed.
// Place stays unset, so switching the type to pick-up is enough to provoke a refusal.
DeliveryForm MailForm()
{
    DeliveryForm form;
    form.code = L"100005";
    form.holdingText = L"10";
    form.quantity = 10;
    form.address = L"北京市朝阳区建国路88号";
    form.phone = L"13800138000";
    form.consignee = L"张三";
    form.date = L"2026/12/15";
    form.deliveryType = kDeliveryByMail;
    return form;
}

TEST(DeliveryApplication, RefusesInOrder)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything. Most cases
        // spoil a single field, which ties the refusal to it; the one with a blank code and a
        // quantity of 0 shows that the code is checked first.
        void (*change)(DeliveryForm&);
        const wchar_t* refusal;
    };
    const std::vector<Case> cases = {
        {"complete mail form", [](DeliveryForm&) {}, nullptr},
        {"blank code", [](DeliveryForm& f) { f.code = L" \t "; }, L"请填写藏品代码"},
        {"blank code before quantity", [](DeliveryForm& f) { f.code = L""; f.quantity = 0; }, L"请填写藏品代码"},
        {"11 of 10", [](DeliveryForm& f) { f.quantity = 11; }, L"请填写有效提货数量"},
        {"0", [](DeliveryForm& f) { f.quantity = 0; }, L"请填写有效提货数量"},
        {"no holding yet", [](DeliveryForm& f) { f.holdingText = L""; f.quantity = 1; }, L"请填写有效提货数量"},
        {"holding not a number", [](DeliveryForm& f) { f.holdingText = L"--"; f.quantity = 1; },
         L"请填写有效提货数量"},
        {"no address", [](DeliveryForm& f) { f.address = L"  "; }, L"请填写邮寄地址"},
        {"no phone", [](DeliveryForm& f) { f.phone = L""; }, L"请填写联系电话"},
        {"no consignee", [](DeliveryForm& f) { f.consignee = L""; }, L"请填写收货人"},
        {"pick-up, no place, mail fields full",
         [](DeliveryForm& f) { f.deliveryType = kDeliveryPickUp; }, L"请选择提货地点"},
        {"pick-up with a place, mail fields empty",
         [](DeliveryForm& f) {
             f.deliveryType = kDeliveryPickUp;
             f.place = L"北京市东城区交易中心一号库";
             f.address = f.phone = f.consignee = L"";
         },
         nullptr},
        {"any other type is a pick-up", [](DeliveryForm& f) { f.deliveryType = 7; }, L"请选择提货地点"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh form, because both the change and the check write to it.
        DeliveryForm form = MailForm();
        c.change(form);
        const wchar_t* refusal = CheckDeliveryApplication(form);
        EXPECT_EQ(refusal == nullptr ? std::wstring(L"(none)") : std::wstring(refusal),
                  c.refusal == nullptr ? std::wstring(L"(none)") : std::wstring(c.refusal))
            << c.what;
    }
}

// The check takes the form by reference and writes the cleaned values back, so the caller must
// send the form after the check, not a copy made before it.
TEST(DeliveryApplication, TrimsTheTextsAndNamesTheType)
{
    DeliveryForm form = MailForm();
    form.code = L" 100005\t";
    form.consignee = L"  张三 ";
    form.date = L" 2026/12/15 ";
    // Type 0 is normalised to kDeliveryPickUp, which makes the place below a required field.
    form.deliveryType = 0;
    form.place = L" 一号库 ";
    EXPECT_EQ(CheckDeliveryApplication(form), nullptr);
    EXPECT_EQ(form.code, L"100005");
    EXPECT_EQ(form.consignee, L"张三");
    EXPECT_EQ(form.date, L"2026/12/15");
    EXPECT_EQ(form.place, L"一号库");
    EXPECT_EQ(form.deliveryType, kDeliveryPickUp);
}

// The whole text, apart from outer blanks, must be a number that fits an int; otherwise the
// holding is 0. "12abc" is not read as 12, and 99999999999 does not saturate. With a holding of 0,
// every quantity from 1 up is refused.
TEST(DeliveryApplication, HoldingTexts)
{
    const std::vector<std::pair<std::wstring, int>> cases = {
        {L"10", 10}, {L"", 0}, {L"--", 0}, {L"12abc", 0}, {L"99999999999", 0}, {L" 7 ", 7}, {L"-3", -3}};
    for (const auto& [text, holding] : cases)
        EXPECT_EQ(HoldingOfText(text), holding) << std::string(text.begin(), text.end());
}

// Start sets the number of replies awaited and ReplyArrived counts down, returning true just once,
// on the step from 1 to 0. The caller can hang its reload on that result.
TEST(AllotmentBatchTest, FinishesOnTheLastReplyOnly)
{
    AllotmentBatch batch;
    EXPECT_FALSE(batch.ReplyArrived());  // no batch: a stray reply finishes nothing
    batch.Start(3);
    EXPECT_TRUE(batch.Running());
    EXPECT_FALSE(batch.ReplyArrived());
    EXPECT_FALSE(batch.ReplyArrived());
    EXPECT_EQ(batch.Pending(), 1);
    EXPECT_TRUE(batch.ReplyArrived());
    EXPECT_FALSE(batch.Running());
    EXPECT_FALSE(batch.ReplyArrived());  // a late reply does not reload again

    batch.Start(2);
    EXPECT_FALSE(batch.ReplyArrived());
    // One reply of the earlier batch is still open here. If Start added to the count, 2 would be
    // pending and the next reply would return false.
    batch.Start(1);  // a new batch replaces the count
    EXPECT_TRUE(batch.ReplyArrived());
    batch.Start(0);
    EXPECT_FALSE(batch.Running());
}

// The cells are compared by position, so reordering the columns means changing these arrays too.
// Money shows two decimals and quantities none.
TEST(NewListingRows, CellsInColumnOrder)
{
    // A minimum of 0 is displayed as "不限", while the maximum of 1000 appears as a number. The fee
    // ratio has no cell in this row.
    auto good = Good(15.0, 0.05, 0, 1000);
    good.purchaseStartTime = L"2026-12-11 09:00:00";
    good.purchaseEndTime = L"2026-12-14 15:00:00";
    good.statusText = kPurchaseOpenStatus;
    const std::array<std::wstring, 8> purchase = {L"100101", L"清乾隆粉彩瓷盘", L"15.00", L"2026-12-11 09:00:00",
                                                  L"2026-12-14 15:00:00", L"不限", L"1000", L"申购中"};
    EXPECT_EQ(PurchaseRowCells(good), purchase);

    Networking::AffirmListItem allotment;
    allotment.collectionCode = L"100006";
    allotment.collectionName = L"李可染牧牛图";
    allotment.rationPrice = 39.69;
    allotment.rationNum = 20;
    allotment.rationAmount = 793.8;
    allotment.rationFee = 0.4;
    allotment.rationNo = L"PS00000001";
    allotment.rationOperateTime = L"2026-12-11 10:00:00";
    allotment.affirmStr = L"待确认";
    const std::array<std::wstring, 9> affirm = {L"100006", L"李可染牧牛图", L"39.69", L"20", L"793.80",
                                                L"0.40", L"PS00000001", L"2026-12-11 10:00:00", L"待确认"};
    EXPECT_EQ(AffirmRowCells(allotment), affirm);

    Networking::DeliveryListItem delivery;
    delivery.extractNo = L"TH00000001";
    delivery.extractType = 1;
    delivery.extractNumber = 100;
    // Differs from extractNumber, so cell 4 would read "0" if it were filled from the wrong field.
    delivery.outStockNumber = 0;
    EXPECT_EQ(DeliveryRowCells(delivery)[8], L"邮寄");
    EXPECT_EQ(DeliveryRowCells(delivery)[4], L"100");
    delivery.extractType = 2;
    EXPECT_EQ(DeliveryRowCells(delivery)[8], L"自提");
    // Type 0 reads as pick-up, the same rule the delivery check applies to types other than mail.
    delivery.extractType = 0;
    EXPECT_EQ(DeliveryRowCells(delivery)[8], L"自提");
}

}  // namespace
}  // namespace Views::Trade
