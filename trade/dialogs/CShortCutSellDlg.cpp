/*
 * Fills the sell form's quantity limit from the holdings reply, which is searched for the dialog's
 * own code.
 */
#include "trade/dialogs/CShortCutSellDlg.h"

#include <optional>

namespace Dialogs {

CShortCutSellDlg::CShortCutSellDlg(const std::wstring& commodityCode) : CQuickOrderDlg(commodityCode) {}

// The sellable quantity follows the holdings.
int CShortCutSellDlg::SendQuantityLimitQuery(Networking::RestApi& api)
{
    return api.GetStocks(WhileAlive(&CShortCutSellDlg::OnHoldingsResult));
}

void CShortCutSellDlg::OnHoldingsResult(int result, const std::wstring&,
                                        const std::vector<Networking::StockCollectionItem>& holdings)
{
    if (result != RESCODE_SUCCESS)
        return;
    // The limit shown changes only if the holdings yield a quantity for the code; a failed query
    // leaves it alone too.
    if (const std::optional<int> sellable = Views::Trade::SellableQuantityOf(holdings, code)) {
        quantityLimit = *sellable;
        WriteQuantityLimit();
    }
}

}  // namespace Dialogs
