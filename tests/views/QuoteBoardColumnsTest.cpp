// The quotes board's two column layouts and how a basic (command 2) and a
// five-level (command 16) record fill a row in each: texts and colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TextCut.h"
#include "views/QuoteBoardColumns.h"

namespace {

using Views::GridColumn;
using Views::QuotationGridRow;
using Views::QuoteBoardColumns;

// Checks the cells that the two fill functions write for two records with complementary gaps: one
// has the basic figures but no depth, the other the depth but no last price. Each record goes
// through both layouts, so the tests cover missing fields as well as present ones. A record in its
// own layout is compared cell by cell through ExpectCells, while the crossed pairs are checked at
// chosen columns. The remaining tests cover the column titles and widths, the cutting of long
// texts and the colour tolerance.
constexpr uint32_t kRise = 0x5634FF;
constexpr uint32_t kFall = 0x95FF2C;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x999999;
constexpr uint32_t kFigure = 0xF59D5C;
constexpr uint32_t kName = 0x1CCAF5;

// A basic list record: every field of command 2 set, the depth fields 0.
Core::QuoteRecord BasicRecord()
{
    Core::QuoteRecord q;
    q.code = L"600001";
    q.name = L"山水册页";
    q.changePct = -1.5f;
    q.last = 98.5;
    q.change = -1.5;
    q.bid = 98.4;
    q.ask = 100.0;
    q.average = 101.25;
    q.curVolume = 12;
    // A zero volume is shown as dashes, whereas the zero turnover below is shown as 0.00%.
    q.totalVolume = 0;
    q.turnoverPct = 0.0f;
    q.prevClose = 100.0;
    // Only 0.000001 above the previous close, which is within the tolerance, so the cell is white.
    q.open = 100.000001;
    q.high = 102.0;
    // Shown as dashes but still compared with the previous close, so it gets the falling colour.
    q.low = 0.0;
    // Shown in units of ten thousand: 1234567 / 10000 rounds to 123.46.
    q.amount = 1234567.0;
    q.amplitudePct = 2.0f;
    q.volumeRatio = 1.25f;
    q.totalBidVolume = 7;
    q.totalAskVolume = 8;
    q.stock = 500;
    return q;
}

// A five-level record (command 16): no last price, change or volumes.
Core::QuoteRecord DepthRecord()
{
    Core::QuoteRecord q;
    q.code = L"600002";
    q.name = L"青花瓷瓶";
    q.prevClose = 10.0;
    // One price above the close of 10 and one below it, so both colours appear among the bids.
    q.bidPrice[0] = 10.5;
    q.bidPrice[1] = 9.5;
    q.bidVolume[0] = 3;
    q.askPrice[0] = 10.0;
    // Only the fifth ask volume is set; it must land in cell 22, the last of the four blocks of
    // five that start at cell 3.
    q.askVolume[4] = 9;
    q.avgVolume5d = 40;
    q.limitUp = 11.0;
    q.limitDown = 9.0;
    // Above zero and yet expected in white: turnover is not coloured by its sign.
    q.turnoverPct = 0.5f;
    q.circValue = 2500000.0;
    q.totalValue = 0.0;
    return q;
}

struct Expected {
    std::wstring text;
    uint32_t color;
};

void ExpectCells(const QuotationGridRow& row, const std::vector<Expected>& expected)
{
    // The sizes must match before the loop indexes both lists. A failure here leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(row.cells.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Messages number the columns from 1, while the tests index cells from 0.
        EXPECT_EQ(row.cells[i].text, expected[i].text) << "column " << i + 1;
        EXPECT_EQ(row.cells[i].textColor, expected[i].color) << "column " << i + 1;
        EXPECT_EQ(row.cells[i].format, Views::kGridCellCentred);
        EXPECT_EQ(row.cells[i].backColor, 0u);
    }
}

TEST(QuoteBoardColumns, TheLayoutsHave22And29ColumnsWithTheirTitlesAndWidths)
{
    std::vector<GridColumn> basic;
    QuoteBoardColumns::SetupBasic(basic);
    ASSERT_EQ(basic.size(), 22u);
    EXPECT_EQ(basic[0], (GridColumn{L"序号", 60}));
    EXPECT_EQ(basic[2], (GridColumn{L"名称", 160}));
    EXPECT_EQ(basic[3], (GridColumn{L"涨幅", 68}));
    EXPECT_EQ(basic[16], (GridColumn{L"总金额（万）", 88}));
    EXPECT_EQ(basic[21], (GridColumn{L"库存量", 68}));

    std::vector<GridColumn> depth;
    QuoteBoardColumns::SetupDepth(depth);
    ASSERT_EQ(depth.size(), 29u);
    EXPECT_EQ(depth[3], (GridColumn{L"买一价", 68}));
    EXPECT_EQ(depth[12], (GridColumn{L"买五量", 68}));
    // Bid prices take cells 3 to 7 and bid volumes 8 to 12, so the asks start at 13.
    EXPECT_EQ(depth[13], (GridColumn{L"卖一价", 68}));
    EXPECT_EQ(depth[23], (GridColumn{L"五日均量", 68}));
    EXPECT_EQ(depth[27], (GridColumn{L"流通市值（万）", 100}));
    EXPECT_EQ(depth[28], (GridColumn{L"总市值（万）", 100}));
}

TEST(QuoteBoardColumns, ABasicRecordInTheBasicLayout)
{
    QuotationGridRow row;
    // The row index counts from 0 and the first cell from 1, so 4 is shown as 5.
    QuoteBoardColumns::FillBasic(BasicRecord(), 4, row);
    ExpectCells(row, {{L"5", kGrey},          {L"600001", kFigure}, {L"山水册页", kName},
                      {L"-1.50%", kFall},     {L"98.50", kFall},    {L"-1.50", kFall},
                      {L"98.40", kFall},      {L"100.00", kWhite},  {L"101.25", kRise},
                      {L"12", kFigure},       {L"--", kFigure},     {L"0.00%", kWhite},
                      {L"100.00", kWhite},    {L"100.00", kWhite},  {L"102.00", kRise},
                      {L"--", kFall},         {L"123.46", kFigure}, {L"2.00%", kRise},
                      {L"1.25", kGrey},       {L"7", kFigure},      {L"8", kFigure},
                      {L"500", kGrey}});
}

TEST(QuoteBoardColumns, ADepthRecordInTheBasicLayoutShowsDashesForItsMissingFields)
{
    QuotationGridRow row;
    QuoteBoardColumns::FillBasic(DepthRecord(), 0, row);
    ASSERT_EQ(row.cells.size(), 22u);
    // The record sets no change, and a percentage of 0 is written out in white, unlike a price of
    // 0.
    EXPECT_EQ(row.cells[3].text, L"0.00%");
    EXPECT_EQ(row.cells[3].textColor, kWhite);
    EXPECT_EQ(row.cells[4].text, L"--");
    EXPECT_EQ(row.cells[4].textColor, kFall);  // 0 against a close of 10
    EXPECT_EQ(row.cells[9].text, L"--");
    // The previous close, which this record does carry, so the cell is not dashed.
    EXPECT_EQ(row.cells[12].text, L"10.00");
}

TEST(QuoteBoardColumns, ADepthRecordInTheDepthLayout)
{
    QuotationGridRow row;
    QuoteBoardColumns::FillDepth(DepthRecord(), 0, row);
    ExpectCells(row, {{L"1", kGrey},       {L"600002", kFigure}, {L"青花瓷瓶", kName},
                      {L"10.50", kRise},   {L"9.50", kFall},     {L"--", kFall},
                      {L"--", kFall},      {L"--", kFall},       {L"3", kFigure},
                      {L"--", kFigure},    {L"--", kFigure},     {L"--", kFigure},
                      {L"--", kFigure},    {L"10.00", kWhite},   {L"--", kFall},
                      {L"--", kFall},      {L"--", kFall},       {L"--", kFall},
                      {L"--", kFigure},    {L"--", kFigure},     {L"--", kFigure},
                      {L"--", kFigure},    {L"9", kFigure},      {L"40", kFigure},
                      {L"11.00", kRise},   {L"9.00", kFall},     {L"0.50%", kWhite},
                      {L"250.00", kFigure}, {L"--", kFigure}});
}

TEST(QuoteBoardColumns, ABasicRecordInTheDepthLayoutKeepsItsLeadingColumns)
{
    QuotationGridRow row;
    QuoteBoardColumns::FillDepth(BasicRecord(), 9, row);
    ASSERT_EQ(row.cells.size(), 29u);
    EXPECT_EQ(row.cells[0].text, L"10");
    EXPECT_EQ(row.cells[1].text, L"600001");
    // The depth layout reads the five-level bid prices; the record's single bid of 98.4 does not
    // stand in for them.
    EXPECT_EQ(row.cells[3].text, L"--");
    EXPECT_EQ(row.cells[24].text, L"--");
    // The upper limit keeps the rising colour even when missing; compared with the close of 100, a
    // 0 would have the falling one.
    EXPECT_EQ(row.cells[24].textColor, kRise);
}

// A frame's name or code past the bound reaches the board's cells cut, in
// either layout; one at the bound is shown whole.
TEST(QuoteBoardColumns, AnOutsideNameOrCodePastTheBoundIsShownCut)
{
    const size_t limit = pando::Utility::kShownTextLimit;
    const struct {
        const char* layout;
        void (*fill)(const Core::QuoteRecord&, int, QuotationGridRow&);
    } layouts[] = {{"basic", &QuoteBoardColumns::FillBasic}, {"depth", &QuoteBoardColumns::FillDepth}};
    for (const auto& layout : layouts) {
        // The longest text shown whole, the shortest that is cut, and one far beyond the bound.
        for (const size_t length : {limit, limit + 1, size_t{96 * 1024}}) {
            Core::QuoteRecord quote = BasicRecord();
            quote.code = std::wstring(length, L'6');
            quote.name = std::wstring(length, L'\u753B');
            QuotationGridRow row;
            layout.fill(quote, 0, row);
            ASSERT_GE(row.cells.size(), 3u) << layout.layout;
            // Cell 1 holds the code and cell 2 the name; both follow the same bound.
            for (size_t cell : {size_t{1}, size_t{2}}) {
                const std::wstring& text = row.cells[cell].text;
                const std::wstring& whole = cell == 1 ? quote.code : quote.name;
                if (length <= limit) {
                    EXPECT_EQ(text, whole) << layout.layout << " cell " << cell;
                    continue;
                }
                // The mark counts towards the bound: limit - 1 characters of the original are kept
                // and the mark is the last one.
                ASSERT_EQ(text.size(), limit) << layout.layout << " cell " << cell << " length " << length;
                EXPECT_EQ(text.back(), pando::Utility::kCutMark) << layout.layout << " cell " << cell;
                EXPECT_EQ(text.substr(0, limit - 1), whole.substr(0, limit - 1)) << layout.layout;
            }
        }
    }
}

TEST(QuoteBoardColumns, ColoursCompareWithinATolerance)
{
    // A difference of 0.00002 is coloured and one of 0.000005 is not, so the threshold lies
    // between them, on the falling side as well.
    EXPECT_EQ(QuoteBoardColumns::ColorAgainst(10.00002, 10.0), kRise);
    EXPECT_EQ(QuoteBoardColumns::ColorAgainst(10.000005, 10.0), kWhite);
    EXPECT_EQ(QuoteBoardColumns::ColorAgainst(9.99998, 10.0), kFall);
    EXPECT_EQ(QuoteBoardColumns::ColorBySign(-0.000001), kWhite);
}

}  // namespace
