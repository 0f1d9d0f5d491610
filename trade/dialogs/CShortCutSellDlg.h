// Dialogs::CShortCutSellDlg: the quick sell dialog "闪电卖出" (template
// IDD_QUICK_SELL). Beside the shared order form (CQuickOrderDlg) it shows
// the sellable quantity of the user's holding with the dialog's code, asked
// for at the start.
#pragma once

#include <string>
#include <vector>

#include "networking/StockCollectionItem.h"
#include "trade/dialogs/CQuickOrderDlg.h"

namespace Dialogs {

class CShortCutSellDlg : public CQuickOrderDlg<CShortCutSellDlg> {
public:
    enum { IDD = IDD_QUICK_SELL };
    static constexpr Views::Trade::OrderSide kSide = Views::Trade::OrderSide::Sell;
    static constexpr int kOrderType = 2;
    static constexpr COLORREF kLabelColour = Utils::CColorTable::colors[7];
    static constexpr int kNameId = IDC_QUICK_SELL_NAME;
    static constexpr int kLimitId = IDC_QUICK_SELL_LIMIT;
    static constexpr int kPriceSpinId = IDC_QUICK_SELL_PRICE_SPIN;
    static constexpr int kQuantitySpinId = IDC_QUICK_SELL_QUANTITY_SPIN;
    static constexpr int kLabelIds[5] = {IDC_QUICK_SELL_CODE_LABEL, IDC_QUICK_SELL_NAME_LABEL,
                                         IDC_QUICK_SELL_PRICE_LABEL, IDC_QUICK_SELL_LIMIT_LABEL,
                                         IDC_QUICK_SELL_QUANTITY_LABEL};
    static constexpr int kValueIds[2] = {IDC_QUICK_SELL_NAME, IDC_QUICK_SELL_LIMIT};

    explicit CShortCutSellDlg(const std::wstring& commodityCode);

    // Hooks of CQuickOrderDlg.
    void AttachSideButtons() {}
    void WriteSideFields(bool&) {}
    bool ReadSideFields() { return true; }
    int SendQuantityLimitQuery(Networking::RestApi& api);
    void OnQuoteUpdated() {}
    void OnPriceChanged() {}

private:
    void OnHoldingsResult(int result, const std::wstring& message,
                          const std::vector<Networking::StockCollectionItem>& holdings);
};

}  // namespace Dialogs
