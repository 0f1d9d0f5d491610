// Views::Trade::CTradeAffirmPanel: the trade panel of allotment
// confirmation ("配售确认"). It lists the allotments that await the
// investor's decision and confirms or gives up the selected one, or all
// listed ones after a question; the list is asked for when the panel shows.
#pragma once

#include <windows.h>

#include <list>
#include <string>

#include "networking/AffirmListItem.h"
#include "networking/RestApi.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/NewListingRules.h"
#include "trade/panels/CTradePurchaseApplyPanel.h"
#include "trade/panels/NewListingPanelIds.h"
#include "trade/panels/PanelRequests.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

class CTradeAffirmPanel : public ATL::CDialogImpl<CTradeAffirmPanel>,
                          public WTL::CWinDataExchange<CTradeAffirmPanel>,
                          public Utils::CComponentDialog<CTradeAffirmPanel, kNewListingPanelBackground>,
                          public Utils::CColorTable,
                          public CTradePanel<CTradeAffirmPanel>,
                          public CTradePanelLock<CTradeAffirmPanel, 1> {
public:
    enum { IDD = IDD_AFFIRM_PANEL };
    static constexpr int kBusyGroup = 0;

    CGridCtrl grid;
    // The allotments the grid shows, in its order.
    std::list<Networking::AffirmListItem> records;
    AllotmentBatch batch;

    CTradeAffirmPanel() = default;
    ~CTradeAffirmPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    // Showing asks for the list.
    void Show(int showCommand) override;
    // Asks for the list while the panel is visible.
    void Refresh() override;
    // A list answered with a session-lost code: asked again once the panel
    // can ask, owed until then (the panel or the trade window hidden).
    void AskListAgain();

    void OnListResult(int code, const std::wstring& message, const std::list<Networking::AffirmListItem>& list);
    void Layout(int cx, int cy);

    BEGIN_MSG_MAP(CTradeAffirmPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_AFFIRM_ALL, OnConfirmAll)
        COMMAND_ID_HANDLER_EX(IDC_AFFIRM_GIVE_UP_ALL, OnGiveUpAll)
        COMMAND_ID_HANDLER_EX(IDC_AFFIRM_ONE, OnConfirm)
        COMMAND_ID_HANDLER_EX(IDC_AFFIRM_GIVE_UP_ONE, OnGiveUp)
        COMMAND_ID_HANDLER_EX(IDC_AFFIRM_PREVIOUS, OnPageButton)
        COMMAND_ID_HANDLER_EX(IDC_AFFIRM_NEXT, OnPageButton)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeAffirmPanel, kNewListingPanelBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;
    enum class Decision { Confirm, GiveUp };


    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnConfirmAll(UINT, int, HWND) { DecideAll(Decision::Confirm); }
    void OnGiveUpAll(UINT, int, HWND) { DecideAll(Decision::GiveUp); }
    void OnConfirm(UINT, int, HWND) { DecideSelected(Decision::Confirm); }
    void OnGiveUp(UINT, int, HWND) { DecideSelected(Decision::GiveUp); }
    void OnPageButton(UINT, int, HWND) {}
    void DecideSelected(Decision decision);
    void DecideAll(Decision decision);
    void OnSingleResult(const std::wstring& message);
    void OnBatchReply();
    int Send(Decision decision, int id, Networking::RestApi::ResultCallback callback);
};

}  // namespace Views::Trade
