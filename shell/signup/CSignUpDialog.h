// Dialogs::CSignUpDialog: the modal account-completion form (template
// IDD_SIGNUP). A logged-in investor gives legal name, identity-card number
// and photo, bank, branch, bank-card number and photo and a payment
// password; the form loads the bank list and then the data the server
// already holds, opens for typing only once both replies are in (a failed
// one included), checks itself and sends the data (PerfectUserInfo). Ends
// with 1 after an accepted submission (the session's kanpeki flag is then
// set) and with 2 when closed, or when submitted without a session (the
// trade window locked meanwhile): nothing is then sent.
//
// The contact section (province, city, area, zip code, address, e-mail) is
// hidden; its values come from the server's data and are sent as they are
// (zip code, address and e-mail as the reply gave them, whatever their
// edits show; province, city and area as their boxes found them).
// The second and the hand-held identity photo buttons are hidden too: their
// paths are always sent empty.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/signup/AreaMap.h"
#include "shell/signup/BankMap.h"
#include "shell/signup/SignUpIds.h"
#include "ui/CDialogBase.h"
#include "ui/CUILock.h"
#include "ui/ComboRows.h"
#include "windowlayer/WindowLayer.h"

namespace Networking {
class RestApi;
struct AccountInfo;
}

namespace Dialogs {

class CSignUpDialog : public ATL::CDialogImpl<CSignUpDialog>,
                      public CDialogBase<CSignUpDialog, 0xFFFFFF, 1>,
                      public WTL::CWinDataExchange<CSignUpDialog>,
                      public Utils::CUILock<CSignUpDialog, 1> {
public:
    enum { IDD = IDD_SIGNUP };
    static constexpr int kSubmitted = 1;
    static constexpr int kClosed = 2;
    static constexpr int kLoadingGroup = 0;
    // The exchange's service telephone number (a value of the deployment).
    static constexpr const wchar_t* kServiceTelephone = L"400-000-0000";

    // The program's web service client.
    CSignUpDialog();
    explicit CSignUpDialog(Networking::RestApi& webService);
    ~CSignUpDialog() override;

    std::wstring realName;
    HWND bankBox = nullptr;
    std::wstring bankNo;
    std::wstring branch;
    HWND idTypeBox = nullptr;
    std::wstring idNo;
    WTL::CBitmapButton idPhotoButton;
    WTL::CBitmapButton idBackPhotoButton;
    WTL::CBitmapButton idHandPhotoButton;
    WTL::CBitmapButton bankPhotoButton;
    WTL::CBitmapButton closeButton;
    WTL::CBitmapButton submitButton;
    HWND provinceBox = nullptr;
    HWND cityBox = nullptr;
    HWND areaBox = nullptr;
    std::wstring zipCode;
    std::wstring address;
    std::wstring email;
    std::wstring payPassword;
    std::wstring payPasswordAgain;
    std::wstring idPhotoPath;
    std::wstring idBackPhotoPath;
    std::wstring idHandPhotoPath;
    std::wstring bankPhotoPath;
    BankMap banks;
    AreaMap areas;

    // Where the area data are read from (the working directory's file).
    std::string areaFilePath = "areacode.json";

    BEGIN_MSG_MAP(CSignUpDialog)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_HANDLER_EX(IDC_SIGNUP_PROVINCE, CBN_SELCHANGE, OnProvinceSelChange)
        COMMAND_HANDLER_EX(IDC_SIGNUP_CITY, CBN_SELCHANGE, OnCitySelChange)
        COMMAND_ID_HANDLER_EX(IDC_SIGNUP_ID_PHOTO, OnPhotoButton)
        COMMAND_ID_HANDLER_EX(IDC_SIGNUP_BANK_PHOTO, OnPhotoButton)
        COMMAND_ID_HANDLER_EX(IDC_SIGNUP_ID_BACK_PHOTO, OnPhotoButton)
        COMMAND_ID_HANDLER_EX(IDC_SIGNUP_ID_HAND_PHOTO, OnPhotoButton)
        CHAIN_MSG_MAP(CDialogBase<CSignUpDialog, 0xFFFFFF, 1>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CSignUpDialog)
        DDX_TEXT(IDC_SIGNUP_REAL_NAME, realName)
        DDX_TEXT(IDC_SIGNUP_BANK_NO, bankNo)
        DDX_TEXT(IDC_SIGNUP_ID_NO, idNo)
        DDX_TEXT(IDC_SIGNUP_ZIP_CODE, zipCode)
        DDX_TEXT(IDC_SIGNUP_ADDRESS, address)
        DDX_TEXT(IDC_SIGNUP_EMAIL, email)
        DDX_TEXT(IDC_SIGNUP_PAY_PASSWORD, payPassword)
        DDX_TEXT(IDC_SIGNUP_PAY_PASSWORD_AGAIN, payPasswordAgain)
        DDX_TEXT(IDC_SIGNUP_BRANCH, branch)
    END_DDX_MAP()

    // The replies, delivered by the dialog pump.
    void OnBankList(int code, const std::wstring& message, const std::vector<Networking::BankItem>& bankItems);
    void OnAccountInfo(int code, const Networking::AccountInfo& info);
    void OnSubmitted(int code, const std::wstring& message);

    void InitAreaMap();
    void OnProvinceChanged();
    void OnCityChanged();
    // Runs the photo choice for the button; the path, or empty.
    std::wstring PickPhoto(WTL::CBitmapButton& button);
    static HBITMAP MakeThumbnail(HBITMAP source, int width, int height, int targetWidth, int targetHeight);

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);
    void OnProvinceSelChange(UINT code, int id, HWND control);
    void OnCitySelChange(UINT code, int id, HWND control);
    void OnPhotoButton(UINT code, int id, HWND control);

    void AttachControls();
    void SetColours();
    void SetButtonImages();
    void ShowPhotoRowsAndHideContactSection();
    void MovePasswordBlockUp();
    void RequestBankList();
    void RequestAccountInfo();
    void ShowAccountInfo(const Networking::AccountInfo& info);
    void SelectBankByCode(const std::wstring& code);
    static void FillBox(HWND box, const std::vector<std::wstring>& texts);
    static void SelectByPrefix(HWND box, const std::wstring& text);
    void Close(int result);

    Networking::RestApi& webService_;
    // The bank box's rows, each with the code of its name.
    Utils::ComboRows bankRows_;
    // The hidden contact texts as the account's data gave them: their
    // edits may hold them cut, and no one can change them there.
    struct {
        std::wstring zipCode;
        std::wstring address;
        std::wstring email;
    } keptContact_;
};

}  // namespace Dialogs
