// The quotes board and its category bar in a hidden window, over a model of
// their own: the lines the tabs and category clicks queue, the category
// buttons after each list, opening a row in the chart window's page and the
// row commands.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/MarketDataModel.h"
#include "views/CClientRootDlg.h"
#include "tests/core/QueuedLines.h"

namespace {

using Strings = std::vector<std::string>;
using Views::CClientRootDlg;
using Views::Bars::CQuotationCategoryDlg;

// An invisible top-level parent for the board. It lacks WS_VISIBLE and is never shown, so child
// windows can be created, laid out and sent messages without anything appearing on the desktop.
class HostWindow {
public:
    HostWindow()
    {
        // STATIC is a system window class, so nothing has to be registered first. A popup without
        // a border has a client area as large as the window, here the 1200 by 700 that Open gives
        // the board.
        handle = ::CreateWindowExW(0, L"STATIC", L"board test host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1200, 700,
                                   nullptr, nullptr, nullptr, nullptr);
    }
    // DestroyWindow also destroys child windows still alive, so the host has to outlive the board
    // that sits in it.
    ~HostWindow() { ::DestroyWindow(handle); }
    // A copy would hold the same handle and destroy the window a second time.
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND handle = nullptr;
};

// Writes the calls it gets into its owner's journal instead of one of its own, so a test can
// compare the order of calls across the owner and the page in a single list.
class FakeChart : public Views::ChartWindowPage {
public:
    explicit FakeChart(Strings& journal) : journal_(journal) {}
    HWND GetHwnd() override { return nullptr; }
    void DestroyPage() override {}
    void OnKeyDown(UINT, UINT, UINT) override {}
    void RecordPage(int page) override { journal_.push_back("record " + std::to_string(page)); }
    void SwitchMode(int page) override { journal_.push_back("switch " + std::to_string(page)); }
    // Narrows the code one character at a time, which keeps it intact for ASCII codes such as A1.
    void OpenQuickBuy(const Core::CommodityInfo& info, double) override
    {
        journal_.push_back("quickBuy " + std::string(info.code.begin(), info.code.end()));
    }
    void OpenQuickSell(const Core::CommodityInfo&, double) override { journal_.push_back("quickSell"); }

private:
    // A reference into the owner, so the journal must live longer than the page.
    Strings& journal_;
};

class FakeOwner : public Views::QuotesBoardOwner {
public:
    // Declared before the pages, which refer to it, so that it is destroyed after them.
    Strings journal;
    std::vector<std::unique_ptr<Utils::WindowStackWnd>> pages;
    bool boardGone = false;

    // The board counts as the bottom page without being in the list: an empty list gives 1, one
    // open chart gives 2.
    unsigned PageCount() override { return static_cast<unsigned>(pages.size()) + 1; }
    // Needs a page in the list, since pop_back on an empty vector is undefined; that is the case
    // when PageCount is above 1.
    void PopAndDeleteTopPage() override
    {
        journal.push_back("pop");
        pages.pop_back();
    }
    // Records the call and takes no ownership: CreateChartWindow has already stored the page, so
    // PageCount rises at creation and not here.
    void PushPage(Utils::WindowStackWnd*) override { journal.push_back("push"); }
    Views::ChartWindowPage* CreateChartWindow(HWND) override
    {
        journal.push_back("create chart");
        pages.push_back(std::make_unique<FakeChart>(journal));
        // The cast holds because the last page is the FakeChart just added. The pointer stays good
        // when the vector grows, as the page itself lives on the heap; the caller must not delete
        // it.
        return static_cast<Views::ChartWindowPage*>(pages.back().get());
    }
    void EnableCommodityButtons(bool enable) override { journal.push_back(enable ? "enable" : "disable"); }
    void EnableBackButton() override { journal.push_back("back"); }
    void OnQuotesBoardGone(CClientRootDlg*) override { boardGone = true; }
};

// The previous close is fixed at 10, so the prices used below give a rise (12) and a fall (8 or
// 5).
Core::QuoteRecord Quote(const std::wstring& code, double last)
{
    Core::QuoteRecord quote;
    quote.code = code;
    quote.name = L"藏品" + code;
    quote.last = last;
    quote.prevClose = 10;
    return quote;
}

class QuotesBoardTest : public ::testing::Test {
protected:
    // The categories go into the model before Create, because creating the board already builds
    // the buttons and queues the request for the first category. A failed ASSERT here leaves this
    // helper but not the test that called it.
    void Open(const std::vector<Core::CategoryRecord>& categories)
    {
        model.categories = categories;
        board = std::make_unique<CClientRootDlg>(&owner, &model);
        ASSERT_NE(board->Create(host.handle), nullptr);
        board->MoveWindow(0, 0, 1200, 700);
    }

    // Taking the lines also removes them from the socket's output buffer, so each call yields what
    // was queued since the last one. Tests call it without using the result to drop the lines of
    // their setup.
    Strings TakeLines()
    {
        return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer());
    }

    // SendMessage returns after the button has notified its parent, so the effects of the click
    // can be checked on the next line.
    void Click(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

    // Presses and releases the mouse over a row on screen.
    void ClickRow(int index)
    {
        const Views::QuotationGridRow* row = board->grid.rows.VisibleRow(index);
        ASSERT_NE(row, nullptr);
        // The point is in the grid's client coordinates: 120 pixels into the row and halfway down
        // it. A row with top 30 and bottom 60 would be hit at y 45.
        const LPARAM point = MAKELPARAM(row->rect.left + 120, (row->rect.top + row->rect.bottom) / 2);
        ::SendMessageW(board->grid.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(board->grid.m_hWnd, WM_LBUTTONUP, 0, point);
    }

    // Two rows on the grid, laid out as after the first reply of a list.
    void ShowTwoRows()
    {
        // Merging changes the model alone; the reset afterwards makes the grid take up the rows
        // and drops any selection.
        model.MergeQuote(Quote(L"A1", 12));
        model.MergeQuote(Quote(L"B2", 8));
        board->ResetGrid();
    }

    // Members are destroyed in reverse order, so the board goes first, while the owner and model
    // it points to and its parent window still exist. Keep the board last.
    HostWindow host;
    Core::MarketDataModel model;
    FakeOwner owner;
    std::unique_ptr<CClientRootDlg> board;
};

TEST_F(QuotesBoardTest, TabsRequestTheShownCategoryInTheirLayout)
{
    Open({{L"书画", 5}, {L"自选", 0}});
    EXPECT_EQ(TakeLines(), (Strings{"collection 5"}));
    EXPECT_EQ(board->grid.rows.ColumnCount(), 22);

    Click(board->m_hWnd, CClientRootDlg::kDepthTabId);
    EXPECT_EQ(TakeLines(), (Strings{"collection_ex 5"}));
    EXPECT_EQ(board->grid.rows.ColumnCount(), 29);
    Click(board->m_hWnd, CClientRootDlg::kDepthTabId);  // already shown
    EXPECT_TRUE(TakeLines().empty());

    // The settings tab does not become the active tab, so the click on the quotes tab that follows
    // is a real switch away from depth and queues a request.
    Click(board->m_hWnd, CClientRootDlg::kSettingsTabId);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(board->activeTab, CClientRootDlg::kDepthTab);

    Click(board->m_hWnd, CClientRootDlg::kQuotesTabId);
    EXPECT_EQ(TakeLines(), (Strings{"collection 5"}));
    EXPECT_EQ(board->grid.rows.ColumnCount(), 22);
}

// Before the first category list nothing is shown and nothing is asked, yet
// each tab lays the grid out with its own columns.
TEST_F(QuotesBoardTest, BeforeTheFirstCategoryListTabsStillChangeTheColumns)
{
    Open({});
    EXPECT_EQ(board->grid.rows.ColumnCount(), 22);

    // Depth comes first because the quotes layout is already shown after Open; in this order both
    // clicks are real switches.
    for (const auto& [tab, columns] :
         {std::pair{CClientRootDlg::kDepthTabId, 29}, std::pair{CClientRootDlg::kQuotesTabId, 22}}) {
        Click(board->m_hWnd, tab);
        EXPECT_EQ(board->grid.rows.ColumnCount(), columns) << tab;
        EXPECT_TRUE(TakeLines().empty()) << tab;
    }
}

TEST_F(QuotesBoardTest, ATabSwitchInTheWatchListKeepsTheWatchListInTheNewLayout)
{
    Open({{L"书画", 5}, {L"自选", 0}});
    model.customLists[1] = {L"A1"};
    TakeLines();
    board->ShowCustomCategory();
    EXPECT_EQ(board->categoryBar.selectedId, Views::Bars::kCustomButtonId);
    EXPECT_EQ(TakeLines(), (Strings{"collection 0"}));

    // The watch list is requested as category 0 and narrowed by the model's filter, so a tab
    // switch has to keep the group and the filter as well as the lit button.
    for (const auto& [tab, line] : {std::pair{CClientRootDlg::kDepthTabId, "collection_ex 0"},
                                    std::pair{CClientRootDlg::kQuotesTabId, "collection 0"}}) {
        Click(board->m_hWnd, tab);
        EXPECT_EQ(TakeLines(), (Strings{line}));
        EXPECT_EQ(model.CustomGroup(), 1) << line;
        // Stops the test before the null filter would be dereferenced on the next line.
        ASSERT_NE(model.QuoteFilter(), nullptr) << line;
        EXPECT_EQ(*model.QuoteFilter(), (std::set<std::wstring>{L"A1"})) << line;
        EXPECT_EQ(board->categoryBar.selectedId, Views::Bars::kCustomButtonId) << line;
    }
}

TEST_F(QuotesBoardTest, CategoryButtonsAreLaidOutByIdAndTheFirstOfTheListIsSelected)
{
    Open({{L"三", 3}, {L"一", 1}, {L"七", 7}});
    CQuotationCategoryDlg& bar = board->categoryBar;
    // A button's id is 8192 plus its category id, so 3, 1 and 7 give 8195, 8193 and 8199. They are
    // sorted by id with the watch list's 1034 last, while the selection follows the list's own
    // order and falls on 8195.
    EXPECT_EQ(bar.LayoutOrder(), (std::vector<int>{8193, 8195, 8199, 1034}));
    EXPECT_EQ(bar.selectedId, 8195);
    EXPECT_EQ(TakeLines(), (Strings{"collection 3"}));
    // The expected left edge of the next button: 0, 110, 220 and 330, without gaps. The rectangles
    // arrive in screen coordinates and are mapped to the bar before they are compared.
    int x = 0;
    for (int id : bar.LayoutOrder()) {
        RECT rect{};
        HWND button = ::GetDlgItem(bar.m_hWnd, id);
        ::GetWindowRect(button, &rect);
        ::MapWindowPoints(nullptr, bar.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, x) << id;
        EXPECT_EQ(rect.right - rect.left, 110) << id;
        EXPECT_EQ(rect.bottom - rect.top, 30) << id;
        x += 110;
    }
    wchar_t text[16] = {};
    ::GetWindowTextW(::GetDlgItem(bar.m_hWnd, 8199), text, 16);
    EXPECT_EQ(std::wstring(text), L"七");

    Click(bar.m_hWnd, 8195);  // selected already
    EXPECT_TRUE(TakeLines().empty());
    Click(bar.m_hWnd, 8199);
    EXPECT_EQ(TakeLines(), (Strings{"collection 7"}));
    EXPECT_EQ(bar.selectedId, 8199);
}

TEST_F(QuotesBoardTest, ANewCategoryListLeavesNoButtonOfTheOldOne)
{
    Open({{L"三", 3}, {L"一", 1}, {L"七", 7}});
    CQuotationCategoryDlg& bar = board->categoryBar;
    // The handle is kept because a failed lookup by id after the rebuild would not tell whether
    // the old window was destroyed or merely lost its id.
    HWND oldSeven = ::GetDlgItem(bar.m_hWnd, 8199);
    // Moves the selection to the watch list, so the rebuild is seen to bring it back to the first
    // category of the new list.
    board->ShowCustomCategory();
    TakeLines();

    model.categories = {{L"一", 1}};
    board->RebuildCategoryButtons();
    EXPECT_FALSE(::IsWindow(oldSeven));
    EXPECT_EQ(::GetDlgItem(bar.m_hWnd, 8199), nullptr);
    EXPECT_EQ(::GetDlgItem(bar.m_hWnd, 8195), nullptr);
    EXPECT_EQ(bar.LayoutOrder(), (std::vector<int>{8193, 1034}));
    EXPECT_EQ(bar.selectedId, 8193);
    EXPECT_EQ(TakeLines(), (Strings{"collection 1"}));

    // With no category left, nothing is selected and nothing is requested, but the watch list
    // button remains.
    model.categories.clear();
    board->RebuildCategoryButtons();
    EXPECT_EQ(bar.LayoutOrder(), (std::vector<int>{1034}));
    EXPECT_EQ(bar.selectedId, 0);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_NE(::GetDlgItem(bar.m_hWnd, 1034), nullptr);
}

// Every category is a window of the bar, created and laid out on this
// thread: a list from the exchange past the model's bound makes no more.
TEST_F(QuotesBoardTest, ACategoryListPastTheBoundMakesNoMoreButtonsThanTheBound)
{
    Open({});
    CQuotationCategoryDlg& bar = board->categoryBar;
    constexpr std::size_t kBound = Core::MarketDataModel::kCategoryLimit;
    std::vector<Core::CategoryRecord> list;
    // The inclusive end makes one entry more than the bound, with ids from 1 to the bound plus 1,
    // so exactly one has to be dropped.
    for (std::size_t i = 0; i <= kBound; ++i)
        list.push_back({L"类别" + std::to_wstring(i), static_cast<uint32_t>(i + 1)});

    // Goes through ReplaceCategories, which applies the bound; assigning the member directly, as
    // other tests do, would bypass it.
    model.ReplaceCategories(list);
    board->RebuildCategoryButtons();

    int children = 0;
    ::EnumChildWindows(
        bar.m_hWnd,
        [](HWND, LPARAM count) {
            // The counter travels as the callback's LPARAM since a capturing lambda cannot become
            // a Windows callback. Returning TRUE continues the enumeration.
            ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children, static_cast<int>(kBound) + 1);  // and "自选"
    // The watch list button is not in this container, hence one less than the count of child
    // windows.
    EXPECT_EQ(bar.buttons.size(), kBound);
    EXPECT_EQ(bar.selectedId, Views::Bars::kCategoryButtonBase + 1);
}

TEST_F(QuotesBoardTest, OpeningARowRequestsItsDataAndStartsTheChartOnTheModePage)
{
    // Named differently from the quote row, which is called 藏品A1, so the name checked below can
    // only have come from the master list.
    model.commodities[L"A1"] = Core::CommodityInfo{L"A1", L"山水", L"", 0, 0, 0, 0, 0};
    Open({{L"书画", 5}});
    model.MergeQuote(Quote(L"A1", 12));
    model.MergeQuote(Quote(L"B2", 8));
    board->ResetGrid();
    TakeLines();

    // The start mode is stored even when no chart can be opened; it goes back to 0 once one opens.
    board->OpenSelectedCommodity(CClientRootDlg::kTextPage);  // nothing selected
    EXPECT_TRUE(owner.journal.empty());
    EXPECT_EQ(board->startMode, CClientRootDlg::kTextPage);

    board->grid.rows.SelectRow(1);  // B2: not in the master list
    board->OpenSelectedCommodity(CClientRootDlg::kKLine);
    EXPECT_TRUE(owner.journal.empty());
    EXPECT_EQ(board->startMode, CClientRootDlg::kKLine);

    board->grid.rows.SelectRow(0);
    board->OpenSelectedCommodity(CClientRootDlg::kKLine);
    // The page is created and pushed before it is told its mode, and the owner's buttons are
    // enabled last.
    EXPECT_EQ(owner.journal,
              (Strings{"create chart", "push", "record 1", "switch 1", "enable", "back"}));
    EXPECT_EQ(TakeLines(), (Strings{"commodity A1 4 0 -1", "commodity A1 5 0 -1", "commodity A1 3 0 -1",
                                    "commodity A1 2 0 -1"}));
    EXPECT_EQ(board->startMode, 0);
    EXPECT_EQ(model.currentCommodity.code, L"A1");
    EXPECT_EQ(model.currentCommodity.name, L"山水");

    owner.journal.clear();
    board->OpenCommodityWithQuickBuy();
    // The earlier opening put the start mode back to 0, so this chart starts on page 0, and the
    // quick buy opens after the mode is set.
    EXPECT_EQ(owner.journal, (Strings{"create chart", "push", "record 0", "switch 0", "quickBuy A1", "enable", "back"}));
}

TEST_F(QuotesBoardTest, ChangedRowsRepaintOnScreenAndAddToCustomTakesTheSelectedRowsCode)
{
    Open({{L"书画", 5}});
    model.MergeQuote(Quote(L"A1", 12));
    model.MergeQuote(Quote(L"B2", 8));
    board->ResetGrid();
    board->grid.rows.SelectRow(1);

    const size_t capacity = model.Quotes().capacity();
    // Each code N0, N1 and so on is new, so each merge adds a row until the count exceeds the old
    // capacity and the vector must reallocate. With a capacity of 2, a single row would do.
    std::vector<int> appended;
    for (int n = 0; static_cast<size_t>(model.QuoteCount()) <= capacity; ++n)
        appended.push_back(model.MergeQuote(Quote(L"N" + std::to_wstring(n), 5)));
    board->OnQuotesChanged(appended);
    EXPECT_EQ(board->grid.rows.RowCount(), model.QuoteCount());

    ::SendMessageW(board->grid.m_hWnd, WM_COMMAND, ID_LIST_ADD_CUSTOM, 0);
    EXPECT_EQ(model.customLists[1], (std::set<std::wstring>{L"B2"}));
    ::SendMessageW(board->grid.m_hWnd, WM_COMMAND, ID_LIST_ADD_CUSTOM, 0);
    // Sending the command again leaves the code in the list, so it adds and does not toggle.
    EXPECT_EQ(model.customLists[1], (std::set<std::wstring>{L"B2"}));
}

TEST_F(QuotesBoardTest, ASelectionTellsTheOwnerWhetherARowIsChosen)
{
    Open({{L"书画", 5}});
    model.MergeQuote(Quote(L"A1", 12));
    model.MergeQuote(Quote(L"B2", 8));
    board->ResetGrid();
    // Selecting through the rows object does not notify the owner, so the single journal entry
    // expected below comes from the first key press; the second finds no further row and reports
    // nothing.
    board->grid.rows.SelectRow(0);
    board->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(board->grid.rows.SelectedRow(), 1);
    board->OnKeyDown(VK_DOWN, 1, 0);  // the last row
    EXPECT_EQ(owner.journal, (Strings{"enable"}));
}

// The tool bar's commodity buttons act on the board's selected row: every
// reset of the shown board's grid leaves none, and says so.
TEST_F(QuotesBoardTest, EveryGridResetOnTheShownBoardDisablesTheCommodityButtonsUntilARowIsSelected)
{
    Open({{L"书画", 5}, {L"瓷器", 6}});
    board->ShowWindow(SW_SHOW);
    CQuotationCategoryDlg& bar = board->categoryBar;
    // The causes run in this order on one board and each inherits the state left by the one
    // before. The category click therefore picks whichever of 8197 and 8198 is not selected, as
    // clicking the selected button does nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> causes = {
        {"the first reply of a list", [&] { board->ResetGrid(); }},
        {"a category button", [&] { Click(bar.m_hWnd, bar.selectedId == 8198 ? 8197 : 8198); }},
        {"the watch list", [&] { board->ShowCustomCategory(); }},
        {"a new category list", [&] { board->RebuildCategoryButtons(); }},
        {"the depth tab", [&] { Click(board->m_hWnd, CClientRootDlg::kDepthTabId); }},
        {"the home category", [&] { board->SelectHomeCategory(); }},
    };
    // Added to the model after Open, so the bar gets its button when the rebuild among the causes
    // runs.
    model.categories.push_back({L"全部", 0});
    for (const auto& [name, cause] : causes) {
        ShowTwoRows();
        ClickRow(1);
        // Looks at the last entry because the reset in ShowTwoRows has already written a disable
        // before the click.
        ASSERT_EQ(owner.journal.back(), "enable") << name;
        owner.journal.clear();

        cause();

        // Compares the whole journal, so a cause that reported the lost selection twice would fail
        // too.
        EXPECT_EQ(owner.journal, Strings{"disable"}) << name;
        EXPECT_EQ(board->grid.rows.SelectedRow(), -1) << name;
    }
}

// Behind the chart page the buttons act on the chart's commodity; the board
// shown again sets them from its own selection.
TEST_F(QuotesBoardTest, BehindAnotherPageAResetLeavesTheButtonsAndTheBoardShownAgainSetsThem)
{
    Open({{L"书画", 5}, {L"瓷器", 6}});
    board->ShowWindow(SW_SHOW);
    ShowTwoRows();
    ClickRow(1);

    board->ShowWindow(SW_HIDE);  // a page pushed over it
    owner.journal.clear();
    board->ShowWindow(SW_SHOW);  // and popped
    EXPECT_EQ(owner.journal, Strings{"enable"}) << "the selection kept";

    board->ShowWindow(SW_HIDE);
    owner.journal.clear();
    board->ResetGrid();
    // 8198 is category 6 while category 5 is selected, so this is a real switch that resets the
    // grid, like the calls before and after it.
    Click(board->categoryBar.m_hWnd, 8198);
    board->RebuildCategoryButtons();
    EXPECT_TRUE(owner.journal.empty());
    board->ShowWindow(SW_SHOW);
    // Three resets while hidden lead to one report when the board is shown, taken from the
    // selection as it is then.
    EXPECT_EQ(owner.journal, Strings{"disable"});
}

TEST_F(QuotesBoardTest, TheBoardLetsTheControllerGoWhenItsPageIsDestroyed)
{
    Open({{L"书画", 5}});
    // DestroyPage ends the window but not the object, which the fixture still owns, so its handle
    // can be read afterwards.
    board->DestroyPage();
    EXPECT_TRUE(owner.boardGone);
    EXPECT_EQ(board->m_hWnd, nullptr);
}

}  // namespace
