// The quick buy and sell dialogs run modally for real, with the market-data
// model connected to the stand-in exchange and the web service client
// talking to the stand-in web service. A script on a thread timer plays the
// user (and the chart window, which passes every notification on to
// UpdateQuote); message boxes go through the window layer's seam.

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/trade/StandinsTestHost.h"
#include "tests/trade/TimerScript.h"
#include "trade/OrderTextFormat.h"
#include "trade/dialogs/CShortCutBuyDlg.h"
#include "trade/dialogs/CShortCutSellDlg.h"

namespace Dialogs {
namespace {

using Views::Trade::Testing::Click;
using Views::Trade::Testing::Text;

class QuickOrderDialogs : public Views::Trade::Testing::StandinsTestHost {
protected:
    QuickOrderDialogs() : StandinsTestHost(400, 300, Hours::Trading) {}

    template <class Dialog>
    static std::vector<std::wstring> PriceRows(Dialog& dialog)
    {
        return Views::Trade::Testing::ComboItems(dialog.m_hWnd, IDC_QUICK_PRICE);
    }

    // Runs the dialog modally over the host window with the script.
    template <class Dialog>
    INT_PTR Run(Dialog& dialog, std::vector<std::function<bool()>> steps)
    {
        dialog.model = &model_;
        Views::Trade::Testing::TimerScript script(&dialog.m_hWnd, std::move(steps), std::chrono::milliseconds(50));
        const INT_PTR result = dialog.DoModal(host_);
        EXPECT_TRUE(script.Finished()) << "the dialog ended before its script";
        return result;
    }
};

std::wstring Money(double value)
{
    return Views::Trade::MoneyText(value);
}

// Opened by the board before the data: the first data fill the list and
// propose the first ask; later changes reach the limits and the name only.
TEST_F(QuickOrderDialogs, OpenedBeforeTheDataFillsOnceAtTheFirstData)
{
    ShowInChart(L"100001");
    ASSERT_FALSE(HoldsData());
    CShortCutBuyDlg dialog(L"100001");
    std::vector<std::wstring> rowsAtFirstData;
    std::wstring priceAtFirstData;
    const INT_PTR result = Run(dialog, {
        [&] {
            EXPECT_EQ(L"100001", Text(dialog, IDC_QUICK_CODE));
            EXPECT_EQ(L"0.00", Text(dialog, IDC_QUICK_PRICE));
            EXPECT_EQ(L"0", Text(dialog, IDC_QUICK_BUY_LIMIT));
            EXPECT_TRUE(PriceRows(dialog).empty());
            EXPECT_EQ(0, dialog.limitUp);
            // The focus is in the quantity box (its edit field) while the
            // dialog is active: another test program's window on the shared
            // display may have taken the activation, and the dialog gives its
            // focus back when it is active again.
            if (::GetForegroundWindow() != dialog.m_hWnd)
                ::SetForegroundWindow(dialog.m_hWnd);
            HWND quantityBox = ::GetDlgItem(dialog.m_hWnd, IDC_QUICK_QUANTITY);
            EXPECT_TRUE(::GetFocus() == quantityBox || ::GetParent(::GetFocus()) == quantityBox);
            return true;
        },
        [&] {
            dialog.UpdateQuote();  // as the chart window passes each notification on
            if (!HoldsData() || dialog.funds <= 0)
                return false;
            rowsAtFirstData = PriceRows(dialog);
            priceAtFirstData = Text(dialog, IDC_QUICK_PRICE);
            return true;
        },
        [&] {
            Core::CommodityData& data = model_.currentCommodity;
            data.name = L"改名的藏品";
            data.detail.limitUp += 1;
            data.detail.last += 0.5;
            data.orderBook.price[0] += 0.3;
            dialog.UpdateQuote();
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, result);
    const Core::CommodityData& data = model_.currentCommodity;
    ASSERT_EQ(17u, rowsAtFirstData.size());
    EXPECT_EQ(L"最新价: " + Money(data.detail.last - 0.5), rowsAtFirstData[0]);
    EXPECT_EQ(L"卖一价: " + Money(data.orderBook.price[0] - 0.3), rowsAtFirstData[5]);
    EXPECT_EQ(Money(data.orderBook.price[0] - 0.3), priceAtFirstData) << "the first ask";
    EXPECT_EQ(data.detail.limitUp, dialog.limitUp);
    EXPECT_EQ(L"改名的藏品", dialog.name);
    EXPECT_GT(dialog.quantityLimit, 0);
    EXPECT_EQ(Money(data.orderBook.price[0] - 0.3), Money(dialog.price));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Entrusts().empty());
}

// The user types a price before the first data: they fill the list under
// the text, which keeps its caret, and propose no price.
// Gives the focus back to an edit where the user is typing, with the caret
// where it was (the combo box selects its whole text when it takes focus).
void KeepTypingIn(HWND edit)
{
    if (::GetFocus() == edit)
        return;
    const std::pair<DWORD, DWORD> caret = Views::Trade::Testing::Selection(edit);
    ::SetForegroundWindow(::GetAncestor(edit, GA_ROOT));
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, caret.first, static_cast<LPARAM>(caret.second));
}

TEST_F(QuickOrderDialogs, APriceTypedBeforeTheFirstDataStays)
{
    ShowInChart(L"100001");
    ASSERT_FALSE(HoldsData());
    CShortCutBuyDlg dialog(L"100001");
    HWND edit = nullptr;
    std::wstring typedAtFirstData;
    std::pair<DWORD, DWORD> caretAtFirstData;
    size_t rows = 0;
    std::wstring typedAtTheEnd;
    Run(dialog, {
        [&] {
            edit = Views::Trade::Testing::ComboEdit(::GetDlgItem(dialog.m_hWnd, IDC_QUICK_PRICE));
            ::SetFocus(edit);
            ::SendMessageW(edit, EM_SETSEL, 0, -1);
            Views::Trade::Testing::TypeKeys(edit, L"12.");
            return true;
        },
        [&] {
            // Test programs run side by side on one display: another one's
            // window may have taken the focus since the keys were typed.
            KeepTypingIn(edit);
            dialog.UpdateQuote();  // as the chart window passes each notification on
            if (!HoldsData() || PriceRows(dialog).empty())
                return false;
            typedAtFirstData = Text(dialog, IDC_QUICK_PRICE);
            caretAtFirstData = Views::Trade::Testing::Selection(edit);
            Views::Trade::Testing::TypeKeys(edit, L"3");
            KeepTypingIn(edit);
            dialog.UpdateQuote();
            rows = PriceRows(dialog).size();
            typedAtTheEnd = Text(dialog, IDC_QUICK_PRICE);
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(L"12.", typedAtFirstData);
    EXPECT_EQ(std::make_pair(DWORD(3), DWORD(3)), caretAtFirstData);
    EXPECT_EQ(17u, rows);
    EXPECT_EQ(L"12.3", typedAtTheEnd);
    EXPECT_DOUBLE_EQ(12.3, dialog.price);
}

// Snapshots of the controls taken while the dialog runs.
struct Shown {
    std::vector<std::wstring> rows;
    std::wstring name, price, limit;
};

TEST_F(QuickOrderDialogs, LaterUpdatesKeepTheRowsAndThePrice)
{
    ShowInChart(L"100001");
    ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    CShortCutSellDlg dialog(L"100001");
    Shown before, after;
    Run(dialog, {
        [&] {
            if (dialog.quantityLimit == 0)
                return false;
            before = {PriceRows(dialog), Text(dialog, IDC_QUICK_SELL_NAME), Text(dialog, IDC_QUICK_PRICE),
                      Text(dialog, IDC_QUICK_SELL_LIMIT)};
            Core::CommodityData& data = model_.currentCommodity;
            data.name = L"改名的藏品";
            data.detail.limitDown -= 1;
            data.detail.last += 0.5;
            data.orderBook.price[5] += 0.2;
            dialog.UpdateQuote();
            after = {PriceRows(dialog), Text(dialog, IDC_QUICK_SELL_NAME), Text(dialog, IDC_QUICK_PRICE),
                     Text(dialog, IDC_QUICK_SELL_LIMIT)};
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    ASSERT_EQ(17u, before.rows.size());
    EXPECT_EQ(before.rows, after.rows);
    EXPECT_EQ(Money(model_.currentCommodity.orderBook.price[5] - 0.2), before.price) << "the first bid";
    EXPECT_EQ(before.price, after.price);
    EXPECT_EQ(L"齐白石虾图", before.name);
    EXPECT_EQ(L"改名的藏品", after.name);
    EXPECT_EQ(model_.currentCommodity.detail.limitDown, dialog.limitDown);
    EXPECT_EQ(L"500", before.limit) << "the holding's available number";
}

TEST_F(QuickOrderDialogs, SuggestedPriceOutsideTheLimitsIsKept)
{
    ShowInChart(L"100001");
    ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    const double suggested = model_.currentCommodity.detail.limitUp + 5;
    CShortCutBuyDlg dialog(L"100001");
    dialog.price = suggested;
    std::wstring shown;
    size_t rows = 0;
    Run(dialog, {
        [&] {
            if (dialog.funds <= 0)
                return false;
            rows = PriceRows(dialog).size();
            shown = Text(dialog, IDC_QUICK_PRICE);
            // "下单" refuses it, and sends nothing.
            ::SetDlgItemTextW(dialog.m_hWnd, IDC_QUICK_QUANTITY, L"1");
            Click(dialog, IDOK);
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(17u, rows);
    EXPECT_EQ(Money(suggested), shown);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"委托价格不能高于涨停价", boxes[0].text);
    EXPECT_EQ(L"", boxes[0].caption);
    EXPECT_TRUE(Entrusts().empty());
}

// One click on an arrow of an up-down control, as the mouse makes it.
void ClickArrow(HWND spin, bool up)
{
    RECT client{};
    ::GetClientRect(spin, &client);
    const int y = up ? client.bottom / 4 : client.bottom * 3 / 4;
    const LPARAM point = MAKELPARAM(client.right / 2, y);
    ::SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessageW(spin, WM_LBUTTONUP, 0, point);
}

// On a good with a tick of 0.50 the arrows step a tick from a price off
// the grid to the grid, and "下单" takes what they give.
TEST_F(QuickOrderDialogs, PriceArrowsGivePricesTheCheckTakes)
{
    ShowInChart(L"200003");
    ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    const Core::CommodityDetail& detail = model_.currentCommodity.detail;
    ASSERT_DOUBLE_EQ(0.50, detail.tickSize());
    const double base = detail.prevClose;
    ASSERT_GT(detail.limitUp, base + 1.00);
    CShortCutBuyDlg dialog(L"200003");
    dialog.price = base + 0.01;  // a suggested price off the grid
    std::vector<std::wstring> shown;
    const INT_PTR result = Run(dialog, {
        [&] {
            if (dialog.funds <= 0)
                return false;
            HWND spin = ::GetDlgItem(dialog.m_hWnd, IDC_QUICK_BUY_PRICE_SPIN);
            for (bool up : {true, true, false, false}) {
                ClickArrow(spin, up);
                shown.push_back(Text(dialog, IDC_QUICK_PRICE));
            }
            ::SetDlgItemTextW(dialog.m_hWnd, IDC_QUICK_QUANTITY, L"1");
            Click(dialog, IDOK);
            return true;
        },
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<std::wstring>{Money(base + 0.50), Money(base + 1.00), Money(base + 0.50), Money(base)}),
              shown);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"下单成功", boxes[0].caption) << boxes[0].text;
    ASSERT_NO_FATAL_FAILURE(ExpectOneEntrust("200003", "1", "1", base));
}

TEST_F(QuickOrderDialogs, OneOrderItsResultAndTheEnd)
{
    ShowInChart(L"100001");
    ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    CShortCutBuyDlg dialog(L"100001");
    double price = 0;
    const INT_PTR result = Run(dialog, {
        [&] {
            if (dialog.funds <= 0)
                return false;
            price = dialog.price;
            ::SetDlgItemTextW(dialog.m_hWnd, IDC_QUICK_QUANTITY, L"5");
            Click(dialog, IDOK);
            // Enter again while the order is outstanding sends nothing more.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK)));
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_QUICK_PRICE)));
            Click(dialog, IDOK);
            return true;
        },
    });
    EXPECT_EQ(IDOK, result);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"下单成功", boxes[0].caption);
    ASSERT_NO_FATAL_FAILURE(ExpectOneEntrust("100001", "5", "1", price));
}

TEST_F(QuickOrderDialogs, RefusedOrderEndsTheDialogToo)
{
    ShowInChart(L"100001");
    ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    RefuseOrders(0x1001, "委托失败：休市");
    CShortCutSellDlg dialog(L"100001");
    const INT_PTR result = Run(dialog, {
        [&] {
            if (dialog.quantityLimit == 0)
                return false;
            ::SetDlgItemTextW(dialog.m_hWnd, IDC_QUICK_QUANTITY, L"10");
            Click(dialog, IDOK);
            return true;
        },
    });
    EXPECT_EQ(IDOK, result);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"下单失败", boxes[0].caption);
    EXPECT_EQ(L"委托失败：休市", boxes[0].text);
    ASSERT_EQ(1u, Entrusts().size());
    EXPECT_EQ("2", Entrusts()[0]["orderType"].asString());
}

// Esc while the order is held: the dialog ends with IDCANCEL at once, the
// reply released later is dropped, and the one order stays the only one.
TEST_F(QuickOrderDialogs, EscWhileTheOrderIsHeldDropsItsReply)
{
    ShowInChart(L"100001");
    ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    Hold(kEntrustPath, "order");
    CShortCutBuyDlg dialog(L"100001");
    const INT_PTR result = Run(dialog, {
        [&] {
            if (dialog.funds <= 0)
                return false;
            ::SetDlgItemTextW(dialog.m_hWnd, IDC_QUICK_QUANTITY, L"5");
            Click(dialog, IDOK);
            return true;
        },
        [&] { return Entrusts().size() == 1; },
        [&] {
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, result);
    web_.Release("order");
    PumpUntil([] { return false; }, std::chrono::milliseconds(1500));
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(1u, Entrusts().size());
}


// Left open across the trade window's lock (a session-lost reply delivered
// by the dialog's pump clears the web service client's session): the buy
// dialog's "R" asks no funds, and "下单" of either dialog sends no order but
// ends the dialog saying so, for its opener to bring up the lock.
TEST_F(QuickOrderDialogs, LeftOpenAcrossALockTheyAskNothingAndPlaceNoOrder)
{
    ShowInChart(L"100001");
    ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    CShortCutBuyDlg buy(L"100001");
    CShortCutSellDlg sell(L"100001");
    struct Case {
        const char* side;
        std::function<INT_PTR()> run;
    };
    std::size_t sent = 0;
    auto lockAndOrder = [&](HWND dialog) {
        client_.ClearSession();
        sent = web_.Requests().size();
        if (dialog == buy.m_hWnd)
            Click(dialog, IDC_QUICK_BUY_REFRESH);
        ::SetDlgItemTextW(dialog, IDC_QUICK_QUANTITY, L"5");
        Click(dialog, IDOK);
    };
    const Case cases[] = {
        {"buy",
         [&] {
             return Run(buy, {[&] {
                            if (buy.funds <= 0)
                                return false;
                            lockAndOrder(buy.m_hWnd);
                            return true;
                        }});
         }},
        {"sell",
         [&] {
             return Run(sell, {[&] {
                            if (sell.quantityLimit == 0)
                                return false;
                            lockAndOrder(sell.m_hWnd);
                            return true;
                        }});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Views::Trade::Testing::SignIn(web_, client_);
        boxes.clear();
        EXPECT_EQ(CShortCutBuyDlg::kClosedWithoutSession, c.run()) << "the opener brings up the lock";
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        EXPECT_EQ(sent, web_.Requests().size()) << "nothing sent without the session";
        EXPECT_TRUE(Entrusts().empty());
        EXPECT_TRUE(boxes.empty());
    }
}

}  // namespace
}  // namespace Dialogs
