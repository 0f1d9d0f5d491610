/*
 * Keeps the buyable quantity of the quick order form in step with the funds and the price, which
 * arrive at different times. The cash reply, a new quote and a changed price can all lead to
 * UpdateAndShowMaxQuantity, which first recomputes quantityLimit and then writes it to the form.
 */
#include "trade/dialogs/CShortCutBuyDlg.h"

#include "trade/OrderTextFormat.h"

namespace Dialogs {

CShortCutBuyDlg::CShortCutBuyDlg(const std::wstring& commodityCode) : CQuickOrderDlg(commodityCode) {}

void CShortCutBuyDlg::UpdateMaxQuantity()
{
    const Core::CommodityInfo* info = model != nullptr ? model->FindCommodity(code) : nullptr;
    // A missing model or an unknown code counts as a fee rate of 0.
    quantityLimit = Views::Trade::PurchasableQuantity(funds, price, info != nullptr ? info->feeRate : 0);
}

void CShortCutBuyDlg::AttachSideButtons()
{
    Utils::SkinBitmapButton(refreshButton, Item(IDC_QUICK_BUY_REFRESH), IDB_REFRESH_SMALL, 20, 20);
}

void CShortCutBuyDlg::WriteSideFields(bool& ok)
{
    ok = DDX_Text(IDC_QUICK_BUY_FUNDS, fundsText, FALSE) != FALSE;
}

bool CShortCutBuyDlg::ReadSideFields()
{
    return DDX_Text(IDC_QUICK_BUY_FUNDS, fundsText, TRUE) != FALSE;
}

int CShortCutBuyDlg::SendQuantityLimitQuery(Networking::RestApi& api)
{
    return api.GetCash(WhileAlive(&CShortCutBuyDlg::OnFundsResult));
}

void CShortCutBuyDlg::OnQuoteUpdated()
{
    if (quantityLimit <= 0)
        UpdateAndShowMaxQuantity();
}

void CShortCutBuyDlg::OnPriceChanged()
{
    // A price within the tolerance of zero counts as not entered, so the last limit stays.
    if (price > Views::Trade::kPriceTolerance)
        UpdateAndShowMaxQuantity();
}

void CShortCutBuyDlg::OnRefreshFunds(UINT, int, HWND)
{
    AskQuantityLimit();
}

void CShortCutBuyDlg::OnFundsResult(int result, const std::wstring&, double available, double, double, double,
                                    double)
{
    // A failed query keeps the earlier funds and their text.
    if (result != RESCODE_SUCCESS)
        return;
    funds = available;
    fundsText = Views::Trade::MoneyText(funds);
    // Without a window the text just waits in fundsText for WriteSideFields.
    if (HasWindow())
        DDX_Text(IDC_QUICK_BUY_FUNDS, fundsText, FALSE);
    if (quantityLimit <= 0)
        UpdateAndShowMaxQuantity();
}

void CShortCutBuyDlg::UpdateAndShowMaxQuantity()
{
    UpdateMaxQuantity();
    WriteQuantityLimit();
}

}  // namespace Dialogs
