// Dialogs::CShortCutBuyDlg: the quick buy dialog "闪电买入" (template
// IDD_QUICK_BUY). Beside the shared order form (CQuickOrderDlg) it shows the
// available funds, asked for at the start and again with "R", and the
// quantity they buy at the price with the commodity's fee rate on top.
#pragma once

#include <string>

#include "trade/dialogs/CQuickOrderDlg.h"

namespace Dialogs {

class CShortCutBuyDlg : public CQuickOrderDlg<CShortCutBuyDlg> {
public:
    enum { IDD = IDD_QUICK_BUY };
    static constexpr Views::Trade::OrderSide kSide = Views::Trade::OrderSide::Buy;
    static constexpr int kOrderType = 1;
    static constexpr COLORREF kLabelColour = Utils::CColorTable::colors[5];
    static constexpr int kNameId = IDC_QUICK_BUY_NAME;
    static constexpr int kLimitId = IDC_QUICK_BUY_LIMIT;
    static constexpr int kPriceSpinId = IDC_QUICK_BUY_PRICE_SPIN;
    static constexpr int kQuantitySpinId = IDC_QUICK_BUY_QUANTITY_SPIN;
    static constexpr int kLabelIds[6] = {IDC_QUICK_BUY_CODE_LABEL,  IDC_QUICK_BUY_NAME_LABEL,
                                         IDC_QUICK_BUY_PRICE_LABEL, IDC_QUICK_BUY_FUNDS_LABEL,
                                         IDC_QUICK_BUY_LIMIT_LABEL, IDC_QUICK_BUY_QUANTITY_LABEL};
    static constexpr int kValueIds[3] = {IDC_QUICK_BUY_NAME, IDC_QUICK_BUY_FUNDS, IDC_QUICK_BUY_LIMIT};

    explicit CShortCutBuyDlg(const std::wstring& commodityCode);

    double funds = 0;
    std::wstring fundsText;
    WTL::CBitmapButton refreshButton;

    // The quantity the funds buy at the price, into quantityLimit.
    void UpdateMaxQuantity();

    BEGIN_MSG_MAP(CShortCutBuyDlg)
        COMMAND_ID_HANDLER_EX(IDC_QUICK_BUY_REFRESH, OnRefreshFunds)
        CHAIN_MSG_MAP(CQuickOrderDlg<CShortCutBuyDlg>)
    END_MSG_MAP()

    // Hooks of CQuickOrderDlg.
    void AttachSideButtons();
    void WriteSideFields(bool& ok);
    bool ReadSideFields();
    int SendQuantityLimitQuery(Networking::RestApi& api);
    void OnQuoteUpdated();
    void OnPriceChanged();

private:
    void OnRefreshFunds(UINT code, int id, HWND control);
    void OnFundsResult(int result, const std::wstring& message, double available, double total, double exchange,
                       double locked, double cashable);
    void UpdateAndShowMaxQuantity();
};

}  // namespace Dialogs
