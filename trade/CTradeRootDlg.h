// Views::Trade::CTradeRootDlg: the trade window, a child dialog in the main
// window's lower part. For now it holds no panels: it keeps its place in the
// layout, takes the session-lost notice of the web service and locks the
// session, so that the main window's wiring is already the final one.
#pragma once

#include <windows.h>

#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kTradeWindowBackground = 0x2A2320;

class CTradeRootDlg : public ATL::CDialogImpl<CTradeRootDlg>,
                      public Utils::CComponentDialog<CTradeRootDlg, kTradeWindowBackground> {
public:
    enum { IDD = IDD_TRADE_ROOT };

    CTradeRootDlg() = default;
    ~CTradeRootDlg() override;

    // The panel shown, null until one was shown.
    CTradePanelBase* currentPanel = nullptr;

    // Re-reads the remembered accounts (after a login check).
    void LoadAccountList();
    // The current commodity's quote or order book changed.
    void OnQuoteUpdated();
    // The web service reports the session as used elsewhere.
    void OnSessionLost();
    // Drops the web service client's session.
    void Lock();

    BEGIN_MSG_MAP(CTradeRootDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeRootDlg, kTradeWindowBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    bool handlerRegistered_ = false;
};

}  // namespace Views::Trade
