// The information panel's fields, book balance, trade rows and the quick
// orders a double-click on a price asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/info/InfoPanelIds.h"
#include "views/info/InfoPanelTexts.h"

namespace {

using namespace Views::InfoPanel;

// kFall also serves for no change at all, as ChangeField(0) and the balance of an empty book show.
// kWhite is for a price equal to its reference, and kGrey for the dash and the time.
const uint32_t kRise = 0x5634FF;
const uint32_t kFall = 0x95FF2C;
const uint32_t kWhite = 0xFFFFFF;
const uint32_t kGrey = 0x999999;

TEST(InfoPanelTextsTest, PricesAgainstThePreviousClose)
{
    // Prices are compared with a small tolerance: 10.000004 counts as equal to 10. A price of
    // 0.00001 or less counts as absent and gives a dash.
    const struct {
        double price;
        ColoredText shown;
    } cases[] = {
        {10.5, {L"10.50", kRise}},
        {9.99, {L"9.99", kFall}},
        {10.000004, {L"10.00", kWhite}},  // an open equal to the previous close
        {0.00001, {L"-", kGrey}},
        {0, {L"-", kGrey}},
        {-3, {L"-", kGrey}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriceField(c.price, 10.0), c.shown) << c.price;
}

TEST(InfoPanelTextsTest, QuoteFields)
{
    EXPECT_EQ(ChangeField(0), (ColoredText{L"0.00", kFall}));
    EXPECT_EQ(ChangeField(0.3), (ColoredText{L"0.30", kRise}));
    // Takes a fraction, so 0.05 reads 5.00%, whereas PercentText below takes a value already in
    // percent.
    EXPECT_EQ(ChangeRatioField(-0.0123), (ColoredText{L"-1.23%", kFall}));
    EXPECT_EQ(ChangeRatioField(0.05), (ColoredText{L"5.00%", kRise}));
    // The unit appears only above 10000. 9999.5 is still written whole and rounds up, and 10000.5
    // is divided by 10000.
    EXPECT_EQ(AmountText(9999.5), L"10000");
    EXPECT_EQ(AmountText(10000), L"10000");
    EXPECT_EQ(AmountText(10000.5), L"1.00万");
    EXPECT_EQ(TenThousandsText(123456789), L"12345.68万");
    EXPECT_EQ(PercentText(1.5), L"1.50%");
    // The master list's limit first; 0 there falls back to the detail's.
    EXPECT_EQ(LimitText(11.0, 12.0), L"11.00");
    EXPECT_EQ(LimitText(0, 12.0), L"12.00");
    // Neither has one: no limit is known.
    EXPECT_EQ(LimitText(0, 0), L"-");
    // Values this close to zero count as no limit, whichever their sign.
    EXPECT_EQ(LimitText(0.000001, -0.000001), L"-");
    EXPECT_EQ(BookVolumeText(0), L"-");
    // Above the signed 32-bit range, so the volume must be printed as unsigned.
    EXPECT_EQ(BookVolumeText(4000000000u), L"4000000000");
}

TEST(InfoPanelTextsTest, BookBalance)
{
    Core::OrderBook book;
    // Asks fill entries 0 to 4, bids 5 to 9.
    book.volume[0] = 30;  // ask 1
    book.volume[5] = 10;  // bid 1
    BookBalance balance = BalanceOf(book);
    // The difference is shown without a sign and the colour tells which side is larger: 30 against
    // 10 gives 20, and 20 of 40 is 50%.
    EXPECT_EQ(balance.difference, (ColoredText{L"20", kFall}));
    EXPECT_EQ(balance.ratio, (ColoredText{L"50.00%", kFall}));

    book.volume[9] = 60;  // bid 5: bids 70 against asks 30
    balance = BalanceOf(book);
    EXPECT_EQ(balance.difference, (ColoredText{L"40", kRise}));
    EXPECT_EQ(balance.ratio, (ColoredText{L"40.00%", kRise}));

    // With no volume the total is zero, and the ratio must come out as 0 instead of a division by
    // it.
    EXPECT_EQ(BalanceOf(Core::OrderBook{}).ratio, (ColoredText{L"0.00%", kFall}));

    // Sums beyond 32 bits.
    Core::OrderBook huge;
    for (int i = 0; i < 5; ++i)
        huge.volume[i + 5] = 4000000000u;
    EXPECT_EQ(BalanceOf(huge).difference.text, L"20000000000");
    EXPECT_EQ(BalanceOf(huge).ratio.text, L"100.00%");
}

TEST(InfoPanelTextsTest, TradeRowsMarkTheMoveAgainstTheOlderTrade)
{
    // Its price equals the previous close passed to TradeRow, so arrow and colour agree in the
    // first three cases. The last has no older trade: no arrow, yet still kFall, as 70.00 is below
    // 71.70.
    const PanelTrade older{1, 36000, 71.70, 5};
    const struct {
        double price;
        const PanelTrade* before;
        std::wstring text;
        uint32_t color;
    } cases[] = {
        {71.80, &older, L"71.80\u25B2", kRise},
        {71.60, &older, L"71.60\u25BC", kFall},
        {71.70, &older, L"71.70\u3000", kWhite},
        {70.00, nullptr, L"70.00\u3000", kFall},
    };
    for (const auto& c : cases) {
        // 45296 is 12 * 3600 + 34 * 60 + 56.
        const TradeRowTexts row = TradeRow(PanelTrade{2, 45296, c.price, 12}, c.before, 71.70);
        EXPECT_EQ(row.price, (ColoredText{c.text, c.color}));
        EXPECT_EQ(row.time, (ColoredText{L"12:34:56", kGrey}));
        EXPECT_EQ(row.volume, (ColoredText{L"12", kRise}));
    }
}

TEST(InfoPanelTextsTest, DoubleClickOnAPrice)
{
    // The ask ids run from the fifth level towards the first, so two past ASK_PRICE_5 is the
    // third.
    const int askThree = IDC_INFO_ASK_PRICE_5 + 2;  // 卖③
    EXPECT_EQ(QuickOrderFor(askThree, L"71.70"), (QuickOrderRequest{true, 71.70}));
    EXPECT_EQ(QuickOrderFor(IDC_INFO_BID_PRICE_1, L"71.60"), (QuickOrderRequest{false, 71.60}));
    EXPECT_EQ(QuickOrderFor(IDC_INFO_LIMIT_UP, L"78.87"), (QuickOrderRequest{true, 78.87}));
    EXPECT_EQ(QuickOrderFor(IDC_INFO_LIMIT_DOWN, L"64.53"), (QuickOrderRequest{false, 64.53}));
    // A price field whose text is no number yields no order.
    EXPECT_FALSE(QuickOrderFor(askThree, L"-"));
    EXPECT_FALSE(QuickOrderFor(askThree, L""));
    EXPECT_FALSE(QuickOrderFor(askThree, L"\u0431"));
    // Numeric texts, but the fields are not prices, so the id alone rules them out.
    EXPECT_FALSE(QuickOrderFor(IDC_INFO_ASK_VOLUME_5, L"300"));
    EXPECT_FALSE(QuickOrderFor(IDC_INFO_CHANGE, L"0.30"));
}

}  // namespace
