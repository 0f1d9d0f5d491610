// Views::Trade::CTradeDeliveryPanel: the trade panel of delivery
// applications ("提货申请"). On the left the application form: a code
// completed with the code picker (a known code, picked or typed, asks for
// the holding, which no other code's figure stands in for meanwhile), the
// quantity, delivery by mail (address, telephone, consignee) or pick-up (a
// place of the exchange's list) and the date; on the right the query of the
// investor's applications by code, with the cancellation of one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "networking/DeliveryListItem.h"
#include "networking/StockCollectionItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/NewListingRules.h"
#include "trade/panels/CTradePurchaseApplyPanel.h"
#include "trade/panels/NewListingPanelIds.h"
#include "trade/panels/OrderPanelOwner.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

class CTradeDeliveryPanel : public ATL::CDialogImpl<CTradeDeliveryPanel>,
                            public WTL::CWinDataExchange<CTradeDeliveryPanel>,
                            public Utils::CComponentDialog<CTradeDeliveryPanel, kNewListingPanelBackground>,
                            public Utils::CColorTable,
                            public CTradePanel<CTradeDeliveryPanel>,
                            public CTradePanelLock<CTradeDeliveryPanel, 2> {
public:
    enum { IDD = IDD_DELIVERY_PANEL };
    static constexpr int kFormGroup = 0;
    static constexpr int kQueryGroup = 1;

    // The form's code, and the last code taken from the picker for either box.
    ATL::CStringW code;
    ATL::CStringW holdingsText;
    int quantity = 0;
    ATL::CStringW address;
    ATL::CStringW phone;
    ATL::CStringW consignee;
    ATL::CStringW queryCode;
    // The pick-up place chosen, whole; its static shows it.
    ATL::CStringW place;
    HWND datePicker = nullptr;
    HWND placeCombo = nullptr;
    int deliveryType = kDeliveryByMail;
    CGridCtrl grid;

    // The owner gives the market-data model whose master list tells the
    // known codes.
    explicit CTradeDeliveryPanel(OrderPanelOwner& owner);
    ~CTradeDeliveryPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    // Showing and the refresh button leave the form and the query as they are.
    // Another account: the applications listed go, and the holding of the
    // code typed is asked again.
    void OnAccountChanged() override;
    // The previous account's list asked for is withdrawn: the query buttons
    // come back at once.
    void CancelAccountQueries() override;
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    // "持仓量" of the code in the box: emptied at once, filled by a
    // successful reply for that same code only.
    void RequestHoldings();
    void OnHoldingsResult(int result, const std::vector<Networking::StockCollectionItem>& holdings,
                          const std::wstring& keptCode);
    void ShowHolding(const std::wstring& figure);
    // The exchange's pick-up places, into their combo.
    void AskPlaces();
    void OnAddressListResult(int result, const std::vector<std::wstring>& places);
    // The whole place of the row chosen; empty when none is.
    std::wstring ChosenPlace() const;
    void OnApplyResult(int result, const std::wstring& message);
    void OnApplyListResult(int result, const std::wstring& message,
                           const std::vector<Networking::DeliveryListItem>& list);
    void OnCancelResult(const std::wstring& message);
    void Layout(int cx, int cy);

    BEGIN_DDX_MAP(CTradeDeliveryPanel)
        DDX_TEXT(IDC_DELIVERY_CODE, code)
        DDX_TEXT(IDC_DELIVERY_HOLDING, holdingsText)
        DDX_INT(IDC_DELIVERY_QUANTITY, quantity)
        DDX_CONTROL_HANDLE(IDC_DELIVERY_DATE, datePicker)
        DDX_TEXT(IDC_DELIVERY_ADDRESS, address)
        DDX_TEXT(IDC_DELIVERY_PHONE, phone)
        DDX_TEXT(IDC_DELIVERY_CONSIGNEE, consignee)
        DDX_TEXT(IDC_DELIVERY_QUERY_CODE, queryCode)
        DDX_CONTROL_HANDLE(IDC_DELIVERY_PLACES, placeCombo)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeDeliveryPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_DELIVERY_SUBMIT, OnSubmit)
        COMMAND_ID_HANDLER_EX(IDC_DELIVERY_RESET, OnReset)
        COMMAND_ID_HANDLER_EX(IDC_DELIVERY_QUERY, OnQuery)
        COMMAND_ID_HANDLER_EX(IDC_DELIVERY_CANCEL, OnCancelApply)
        COMMAND_ID_HANDLER_EX(IDC_DELIVERY_PICK_UP, OnPickupMode)
        COMMAND_ID_HANDLER_EX(IDC_DELIVERY_BY_MAIL, OnMailMode)
        COMMAND_HANDLER_EX(IDC_DELIVERY_CODE, EN_CHANGE, OnCodeChange)
        COMMAND_HANDLER_EX(IDC_DELIVERY_QUERY_CODE, EN_CHANGE, OnCodeChange)
        COMMAND_HANDLER_EX(IDC_DELIVERY_PLACES, CBN_SELCHANGE, OnPlaceSelChange)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeDeliveryPanel, kNewListingPanelBackground>)
    END_MSG_MAP()

    void OnSubmit(UINT, int, HWND);
    void OnReset(UINT, int, HWND);
    void OnQuery(UINT, int, HWND);
    void OnCancelApply(UINT, int, HWND);

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;
    OrderPanelOwner& owner_;
    // From a list query until its reply.
    bool listAsked_ = false;
    bool placesAnswered_ = false;
    // The pick-up places as the exchange sent them, in its order.
    std::vector<std::wstring> places_;
    SessionGate sessionGate_;
    // The holding of the code in the box, asked at the unlock when a lock
    // kept it from going out.
    SessionGate holdingGate_;
    // The code in the box whose holding "持仓量" shows or waits for; empty
    // while the figure is no code's.
    std::wstring holdingCode_;
    // Set while the panel writes its own fields: those writes are no typing
    // and open no picker.
    bool writingFields_ = false;
    // The last code the picker gave the query box.
    std::wstring queryCodeTaken_;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnPickupMode(UINT, int, HWND);
    void OnMailMode(UINT, int, HWND);
    void ShowMode(int type);
    // A change of either code box: the picker completes the text typed;
    // "持仓量" follows the form's box.
    void OnCodeChange(UINT, int id, HWND box);
    // The picker over the box; a picked code goes into the box, and into
    // `code` for the form's box, `queryCodeTaken_` for the query box.
    void CompleteCode(HWND box, const std::wstring& typed, bool formBox);
    void ForgetHolding();
    void AskHoldingOfCodeInBox();
    void OnPlaceSelChange(UINT, int, HWND);
    void WriteFields();
    void ShowPlace();
};

}  // namespace Views::Trade
