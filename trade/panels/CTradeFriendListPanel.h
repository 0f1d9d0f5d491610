// Views::Trade::CTradeFriendListPanel: the investors the logged-in investor
// referred ("直推"), each followed by the ones they referred in turn
// ("间推"), with the commission each produced ("好友列表"). Read-only; it
// asks for nothing while the web service client holds no session.
#pragma once

#include <windows.h>

#include <list>
#include <string>

#include "networking/InviteeInfoItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/AccountPanelIds.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kFriendListBackground = 0xF9F8F5;

class CTradeFriendListPanel : public ATL::CDialogImpl<CTradeFriendListPanel>,
                              public WTL::CWinDataExchange<CTradeFriendListPanel>,
                              public Utils::CComponentDialog<CTradeFriendListPanel, kFriendListBackground>,
                              public Utils::CColorTable,
                              public CTradePanel<CTradeFriendListPanel>,
                              public CGridCtrl::CListener,
                              public CTradePanelLock<CTradeFriendListPanel, 1> {
public:
    enum { IDD = IDD_FRIEND_LIST_PANEL };

    CGridCtrl grid;

    CTradeFriendListPanel() = default;
    ~CTradeFriendListPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    void Refresh() override;
    bool LoadsWhenCreated() const override { return true; }
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    // ---- CGridCtrl::CListener: a double click does nothing.
    void OnDblClick(CGridCtrl*, int, int) override {}

    void OnFriendsResult(int code, const std::wstring& message,
                         const std::list<Networking::InviteeInfoItem>& friends);
    // The grid keeps 15 pixels from the right and bottom edges.
    void Layout(int cx, int cy);

    BEGIN_MSG_MAP(CTradeFriendListPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeFriendListPanel, kFriendListBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    SessionGate sessionGate_;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    RECT PlaceRect() const;
};

}  // namespace Views::Trade
