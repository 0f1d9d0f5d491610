// Views::Trade::CTradeCreditToMallPanel: the trade panel that moves points
// ("积分") of the trading account into the exchange's mall. It shows the
// points available (asked for at most every 5 s), takes the number of points
// and the payment password (checked, not sent), asks before it sends, and
// shows the answer.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/Clock.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "trade/panels/PointsPanelIds.h"
#include "trade/panels/TransferRules.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kPointsPanelBackground = 0xF9F8F5;

class CTradeCreditToMallPanel : public ATL::CDialogImpl<CTradeCreditToMallPanel>,
                                public WTL::CWinDataExchange<CTradeCreditToMallPanel>,
                                public Utils::CComponentDialog<CTradeCreditToMallPanel, kPointsPanelBackground>,
                                public Utils::CColorTable,
                                public CTradePanel<CTradeCreditToMallPanel>,
                                public CTradePanelLock<CTradeCreditToMallPanel, 1> {
public:
    enum { IDD = IDD_POINTS_TO_MALL_PANEL };
    static constexpr int kBusyGroup = 0;

    ATL::CStringW shopAccount;
    // Doubles: a float would change what the user typed (1234567.89 would
    // become 1234567.88 in the question and on the wire).
    double points = 0.0;
    double availablePoints = 0.0;
    ATL::CStringW payPassword;

    CTradeCreditToMallPanel();
    ~CTradeCreditToMallPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    // Showing asks for the points when 5 s have passed since the last time.
    void Show(int showCommand) override;
    // Another account: its points, asked at once; none shown meanwhile.
    void OnAccountChanged() override;
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    // Asks for the points when 5 s have passed since the last time.
    void RequestPoints();
    void OnPointsResult(int code, const std::wstring& message, double availableAmount, double totalAmount,
                        double exchangeAmount, double lockAmount, double cashableAmount);
    void OnExchangeResult(int code, const std::wstring& message);

    BEGIN_DDX_MAP(CTradeCreditToMallPanel)
        DDX_TEXT(IDC_POINTS_SHOP_ACCOUNT, shopAccount)
        DDX_FLOAT_P(IDC_POINTS_AMOUNT, points, 2)
        DDX_TEXT(IDC_POINTS_PASSWORD, payPassword)
        DDX_FLOAT_P(IDC_POINTS_AVAILABLE, availablePoints, 2)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeCreditToMallPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnReset)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeCreditToMallPanel, kPointsPanelBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;
    PointsRequestLimit requestLimit_;
    SessionGate sessionGate_;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void OnReset(UINT code, int id, HWND control);
    void Refuse(const wchar_t* message, int focusId);
    void SendPointsRequest();
};

}  // namespace Views::Trade
