// Views::Trade::CTradeTradeOutPanel<Owner>: the sell panel (template 285,
// title "卖出" in green). Its quantity limit is the sellable quantity of the
// code shown, from the holdings: asked for at most every 5000 ms, otherwise
// read from the tab grid's holdings cache. The number belongs to its code:
// another code starts at 0, a holdings reply without the code gives 0, and a
// miss in the cache never overwrites a number found for the same code.
#pragma once

#include "trade/panels/CTradeOrderPanel.h"

namespace Views::Trade {

// Derived: the listing panel that builds on this one (void for none).
template <class Owner, class Derived = void>
class CTradeTradeOutPanel : public CTradeOrderPanel<MostDerivedPanel<Derived, CTradeTradeOutPanel<Owner, Derived>>, Owner> {
public:
    using Base = CTradeOrderPanel<MostDerivedPanel<Derived, CTradeTradeOutPanel<Owner, Derived>>, Owner>;
    enum { IDD = IDD_SELL_PANEL };

    static constexpr OrderSide kSide = OrderSide::Sell;
    static constexpr int kOrderType = 2;
    static constexpr const wchar_t* kTitle = L"卖出";
    static constexpr COLORREF kTitleColour = Utils::CColorTable::colors[7];
    static constexpr COLORREF kLabelColour = Utils::CColorTable::colors[7];
    static constexpr int kFrameId = IDC_SELL_FRAME;
    static constexpr int kNameId = IDC_SELL_NAME;
    static constexpr int kLimitId = IDC_SELL_LIMIT;
    static constexpr int kSubmitId = IDC_SELL_SUBMIT;
    static constexpr int kRefreshId = IDC_SELL_REFRESH;
    static constexpr int kPriceSpinId = IDC_SELL_PRICE_SPIN;
    static constexpr int kQuantitySpinId = IDC_SELL_QUANTITY_SPIN;
    static constexpr int kBookPlaceId = IDC_SELL_BOOK_PLACE;
    static constexpr int kLabelIds[5] = {IDC_SELL_CODE_LABEL, IDC_SELL_NAME_LABEL, IDC_SELL_PRICE_LABEL,
                                         IDC_SELL_LIMIT_LABEL, IDC_SELL_QUANTITY_LABEL};
    static constexpr int kValueIds[2] = {IDC_SELL_NAME, IDC_SELL_LIMIT};

    // The tab is asked each time the form is shown (OnShown), the first
    // time included.
    explicit CTradeTradeOutPanel(Owner* owner) : Base(owner) { this->tabGrid.asksWhenCreated = false; }

    int64_t lastHoldingsRequest = 0;
    // The code whose sellable quantity quantityLimit holds.
    std::wstring limitCode;

    // The sellable quantity of the code in the code box.
    void RefreshSellable()
    {
        this->code = this->ControlText(IDC_ORDER_CODE);
        if (this->code.empty())
            return;
        const int64_t now = pando::Utility::GetMilliseconds();
        if (now - lastHoldingsRequest < kHoldingsReloadLimitMs) {
            TakeFromCache();
            return;
        }
        Networking::RestApi* api = this->sessionGate.Client();
        if (api == nullptr)
            return;
        lastHoldingsRequest = now;
        std::weak_ptr<int> alive = this->Alive();
        const std::wstring asked = this->code;
        const int stamp = this->Figures().Ask();
        this->TrackQuery(api->GetStocks([this, alive, asked, stamp](int result, const std::wstring&,
                                                                    const std::vector<Networking::StockCollectionItem>& items) {
            // Around an order the holding changes: its reply deducts it.
            if (alive.expired() || asked != this->code || !this->Figures().Fresh(stamp))
                return;
            if (result != RESCODE_SUCCESS) {
                TakeFromCache();
                return;
            }
            int sellable = 0;
            for (const Networking::StockCollectionItem& item : items) {
                if (item.collectionCode == asked) {
                    sellable = item.availableNumber;
                    break;
                }
            }
            SetSellable(sellable);
        }));
    }

    // Another account: its sellable quantity, 0 until it is known (and for
    // a code it does not hold); asked at once, whenever the last request was.
    void OnAccountChanged() override
    {
        lastHoldingsRequest = pando::Utility::GetMilliseconds() - kHoldingsReloadLimitMs;
        // Hidden, the form reloads its tab when it is shown (OnShown).
        if (::IsWindowVisible(this->Wnd()))
            Base::Reload();
        else
            Base::Refresh();
        RefreshSellable();
    }

    // Hooks of CTradeOrderPanel.
    void ExchangeSideFields(BOOL, bool& ok) { ok = true; }
    void RefreshQuantityLimit() { RefreshSellable(); }
    // Past the limit on holdings requests: the answer did not count.
    void AskLimitAgain()
    {
        lastHoldingsRequest = 0;
        RefreshSellable();
    }
    void UpdateQuantityLimitOnRefresh() { TakeFromCache(); }
    void OnPriceChanged() {}
    void DeductOrder(const OrderEntryForm& placed)
    {
        if (limitCode != placed.code)
            return;
        this->quantityLimit -= placed.quantity;
        this->WriteQuantityLimit();
        soldCode_ = placed.code;
        soldAtGeneration_ = this->tabGrid.holdingsGeneration;
    }
    void OnCodeTaken()
    {
        if (limitCode != this->code)
            SetSellable(0);
    }
    void OnShown() { this->tabGrid.ReloadSelectedTab(); }
    void AddSideAccountControls(std::vector<AccountControl>&) {}
    // The 0 the limit reads belongs to the code in the box: a miss in the
    // new account's cache leaves it.
    void ForgetSideAccountState() { limitCode = this->code; }

private:
    // The code of the last sale deducted locally and the holdings cache it
    // was deducted from.
    std::wstring soldCode_;
    int soldAtGeneration_ = -1;

    void SetSellable(int sellable)
    {
        limitCode = this->code;
        this->quantityLimit = sellable;
        this->WriteQuantityLimit();
    }

    void TakeFromCache()
    {
        // The cache from before a sale would undo its deduction.
        if (this->code == soldCode_ && this->tabGrid.holdingsGeneration == soldAtGeneration_)
            return;
        if (const Networking::StockCollectionItem* holding = this->tabGrid.FindHolding(this->code))
            SetSellable(holding->availableNumber);
        else if (limitCode != this->code)
            SetSellable(0);
    }
};

}  // namespace Views::Trade
