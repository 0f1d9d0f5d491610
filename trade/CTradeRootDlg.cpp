#include "trade/CTradeRootDlg.h"

#include "networking/RestApi.h"

namespace Views::Trade {

CTradeRootDlg::~CTradeRootDlg()
{
    // The handler points at this object: it must not outlive it.
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (handlerRegistered_ && api)
        api->SetSessionLostHandler(nullptr);
}

BOOL CTradeRootDlg::OnInitDialog(HWND, LPARAM)
{
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        api->SetSessionLostHandler([this] { OnSessionLost(); });
        handlerRegistered_ = true;
    }
    return FALSE;
}

void CTradeRootDlg::LoadAccountList() {}

void CTradeRootDlg::OnQuoteUpdated()
{
    if (currentPanel)
        currentPanel->OnQuoteUpdated();
}

void CTradeRootDlg::OnSessionLost()
{
    Lock();
    ATL::RunMessageBox(m_hWnd,
                       L"您的账户已在其他地方登录系统。若非您本人所为，请重新登录并修改密码，或联系客服。",
                       L"注意", MB_OK);
}

void CTradeRootDlg::Lock()
{
    if (Networking::RestApi* api = Networking::RestApi::Instance())
        api->ClearSession();
}

}  // namespace Views::Trade
