/*
 * Defines the titles and widths of the board's columns and converts a quote record into matching
 * cells. Titles and cells are joined by position alone: SetupBasic pairs with FillBasic and
 * SetupDepth with FillDepth, and both pairs begin with the same three leading columns. A column
 * added, removed or moved in one method needs the same change in its partner, or later values
 * appear under the wrong titles.
 */
#include "views/QuoteBoardColumns.h"

namespace Views {

namespace {

constexpr double kEqualWithin = 0.00001;
constexpr int kNarrow = 68;

int32_t Count(uint32_t value)
{
    return static_cast<int32_t>(value);
}

void AddLeadingColumns(std::vector<GridColumn>& columns)
{
    columns.push_back({L"序号", 60});
    columns.push_back({L"代码", 68});
    columns.push_back({L"名称", 160});
}

}  // namespace

// With a reference of 10.00, 10.01 counts as a rise and 9.99 as a fall. The tolerance absorbs
// floating-point noise, so prices that are equal in print do not take a colour. NaN fails both
// comparisons and comes out as unchanged.
uint32_t QuoteBoardColumns::ColorAgainst(double value, double reference)
{
    const double difference = value - reference;
    if (difference > kEqualWithin)
        return kRise;
    if (difference < -kEqualWithin)
        return kFall;
    return kUnchanged;
}

// The groups add up to 3 + 13 + 1 + 5 = 22 columns. The amount stands apart from the loops because
// it needs a wider column.
void QuoteBoardColumns::SetupBasic(std::vector<GridColumn>& columns)
{
    AddLeadingColumns(columns);
    for (const wchar_t* title : {L"涨幅", L"最新", L"涨跌", L"委买价", L"委卖价", L"均价", L"现手", L"总手",
                                 L"换手率", L"昨收", L"开盘", L"最高", L"最低"})
        columns.push_back({title, kNarrow});
    columns.push_back({L"总金额（万）", 88});
    for (const wchar_t* title : {L"振幅", L"量比", L"委买量", L"委卖量", L"库存量"})
        columns.push_back({title, kNarrow});
}

// Gives 3 + 24 + 2 = 29 columns. Each side lists its five prices first and then its five volumes,
// not price and volume in pairs.
void QuoteBoardColumns::SetupDepth(std::vector<GridColumn>& columns)
{
    AddLeadingColumns(columns);
    for (const wchar_t* title : {L"买一价", L"买二价", L"买三价", L"买四价", L"买五价", L"买一量", L"买二量",
                                 L"买三量", L"买四量", L"买五量", L"卖一价", L"卖二价", L"卖三价", L"卖四价",
                                 L"卖五价", L"卖一量", L"卖二量", L"卖三量", L"卖四量", L"卖五量", L"五日均量",
                                 L"涨停", L"跌停", L"换手率"})
        columns.push_back({title, kNarrow});
    columns.push_back({L"流通市值（万）", 100});
    columns.push_back({L"总市值（万）", 100});
}

void QuoteBoardColumns::AddLeadingCells(const Core::QuoteRecord& quote, int index, QuotationGridRow& row)
{
    // Numbering starts at 1 for the reader; a plain index of 0 would be shown as "--" by
    // AddIntCell.
    row.AddIntCell(index + 1, kGrey);
    row.AddTextCell(quote.code, kFigure);
    row.AddTextCell(quote.name, kName);
}

void QuoteBoardColumns::FillBasic(const Core::QuoteRecord& quote, int index, QuotationGridRow& row)
{
    const double close = quote.prevClose;
    AddLeadingCells(quote, index, row);
    row.AddPercentCell(quote.changePct, ColorBySign(quote.changePct));
    row.AddPriceCell(quote.last, ColorAgainst(quote.last, close));
    row.AddPriceCell(quote.change, ColorBySign(quote.change));
    row.AddPriceCell(quote.bid, ColorAgainst(quote.bid, close));
    row.AddPriceCell(quote.ask, ColorAgainst(quote.ask, close));
    row.AddPriceCell(quote.average, ColorAgainst(quote.average, close));
    row.AddIntCell(Count(quote.curVolume), kFigure);
    row.AddIntCell(Count(quote.totalVolume), kFigure);
    row.AddPercentCell(quote.turnoverPct, kUnchanged);
    row.AddPriceCell(close, kUnchanged);
    row.AddPriceCell(quote.open, ColorAgainst(quote.open, close));
    row.AddPriceCell(quote.high, ColorAgainst(quote.high, close));
    row.AddPriceCell(quote.low, ColorAgainst(quote.low, close));
    // The column title gives the unit as ten thousands, so an amount of 12,340,000 is shown as
    // 1234.00.
    row.AddPriceCell(quote.amount / 10000, kFigure);
    row.AddPercentCell(quote.amplitudePct, ColorBySign(quote.amplitudePct));
    row.AddPriceCell(quote.volumeRatio, kGrey);
    row.AddIntCell(Count(quote.totalBidVolume), kFigure);
    row.AddIntCell(Count(quote.totalAskVolume), kFigure);
    row.AddIntCell(Count(quote.stock), kGrey);
}

void QuoteBoardColumns::FillDepth(const Core::QuoteRecord& quote, int index, QuotationGridRow& row)
{
    const double close = quote.prevClose;
    AddLeadingCells(quote, index, row);
    // The four loops follow the title order of SetupDepth: bid prices, bid volumes, ask prices,
    // ask volumes.
    for (double price : quote.bidPrice)
        row.AddPriceCell(price, ColorAgainst(price, close));
    for (uint32_t volume : quote.bidVolume)
        row.AddIntCell(Count(volume), kFigure);
    for (double price : quote.askPrice)
        row.AddPriceCell(price, ColorAgainst(price, close));
    for (uint32_t volume : quote.askVolume)
        row.AddIntCell(Count(volume), kFigure);
    row.AddIntCell(Count(quote.avgVolume5d), kFigure);
    // The limits take fixed colours, with no comparison against the previous close.
    row.AddPriceCell(quote.limitUp, kRise);
    row.AddPriceCell(quote.limitDown, kFall);
    row.AddPercentCell(quote.turnoverPct, kUnchanged);
    row.AddPriceCell(quote.circValue / 10000, kFigure);
    row.AddPriceCell(quote.totalValue / 10000, kFigure);
}

}  // namespace Views
