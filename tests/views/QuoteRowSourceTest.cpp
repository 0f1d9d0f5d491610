// The quotes grid over the model's quote rows: rows are looked up by index at
// every use, so a partial update that appends past the rows' capacity (and
// moves every record) leaves the rows on screen and their commands sound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MarketDataModel.h"
#include "views/QuotationGridRows.h"
#include "views/QuoteRowSource.h"

namespace {

Core::QuoteRecord Quote(int number)
{
    Core::QuoteRecord quote;
    quote.code = L"C" + std::to_wstring(number);
    quote.name = L"藏品" + std::to_wstring(number);
    quote.last = number;
    quote.prevClose = number;
    return quote;
}

class QuoteRowSourceTest : public ::testing::Test {
protected:
    QuoteRowSourceTest()
    {
        for (int i = 0; i < 3; ++i)
            model.MergeQuote(Quote(i));
        grid.SetSource(&source);
        grid.Resize(800, 10 * 30);
        grid.Reset();
    }

    // Appends rows until the records must have moved; returns their indices.
    std::vector<int> AppendPastCapacity()
    {
        std::vector<int> appended;
        const size_t capacity = model.Quotes().capacity();
        for (int number = model.QuoteCount(); static_cast<size_t>(model.QuoteCount()) <= capacity; ++number)
            appended.push_back(model.MergeQuote(Quote(number)));
        return appended;
    }

    Core::MarketDataModel model;
    Views::QuoteRowSource source{&model};
    Views::QuotationGridRows grid;
};

TEST_F(QuoteRowSourceTest, AddingAnUntouchedRowAfterTheRecordsMovedStoresThatRowsCode)
{
    grid.SelectRow(1);
    const Core::QuoteRecord* before = &model.QuoteAt(1);
    grid.OnRowsChanged(AppendPastCapacity());
    ASSERT_NE(before, &model.QuoteAt(1));  // the records did move

    const Views::QuotationGridRow* selected = grid.SelectedVisibleRow();
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(source.AddToCustomList(selected->index));
    EXPECT_EQ(model.customLists[Views::QuoteRowSource::kCustomGroup], (std::set<std::wstring>{L"C1"}));
    EXPECT_EQ(grid.VisibleRow(1)->cells.at(1).text, L"C1");
    EXPECT_EQ(grid.RowCount(), model.QuoteCount());
    EXPECT_EQ(grid.VisibleRow(3)->cells.at(1).text, L"C3");  // appended rows are shown
}

TEST_F(QuoteRowSourceTest, ARowBeyondTheListHasNoRecordAndNoCommand)
{
    EXPECT_EQ(source.RecordAt(3), nullptr);
    EXPECT_EQ(source.RecordAt(-1), nullptr);
    EXPECT_FALSE(source.AddToCustomList(3));
    EXPECT_TRUE(model.customLists.empty());
    Views::QuotationGridRow row;
    EXPECT_FALSE(source.FillRow(3, row));
    EXPECT_TRUE(row.cells.empty());
}

TEST_F(QuoteRowSourceTest, TheLayoutDecidesTheColumnsAndCells)
{
    std::vector<Views::GridColumn> columns;
    source.layout = Views::QuoteRowSource::Layout::Depth;
    source.SetupColumns(columns);
    EXPECT_EQ(columns.size(), 29u);
    Views::QuotationGridRow row;
    EXPECT_TRUE(source.FillRow(0, row));
    EXPECT_EQ(row.cells.size(), 29u);

    source.layout = Views::QuoteRowSource::Layout::None;
    columns.clear();
    source.SetupColumns(columns);
    EXPECT_TRUE(columns.empty());
    Views::QuotationGridRow empty;
    EXPECT_TRUE(source.FillRow(0, empty));
    EXPECT_TRUE(empty.cells.empty());
}

}  // namespace
