/*
 * Runs the account-completion form from loading to submission. Opening prepares the controls,
 * locks the form and asks for the bank list; its success asks for the account's data, and that
 * reply unlocks the form and fills it. OnOK copies the controls into members, has CheckSignUpForm
 * judge them, locks the form again and sends the data, and OnSubmitted either closes the dialog or
 * unlocks it for another try. The order matters: area and bank boxes must have their entries
 * before account data can select among them.
 */
#include "shell/signup/CSignUpDialog.h"

#include "core/Logger.h"
#include "foundation/TextConversion.h"
#include "networking/AccountInfo.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/signup/PhotoChoice.h"
#include "shell/signup/SignUpFormRules.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/CComboBox.h"

namespace Dialogs {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBand = 0xF9F8F5;
constexpr COLORREF kLabelGrey = 0x999999;
// A COLORREF is laid out as 0x00BBGGRR, so 0xF59D5C is red 0x5C, green 0x9D and blue 0xF5, and
// 0x5634FF below is mostly red.
constexpr COLORREF kTipBlue = 0xF59D5C;
constexpr COLORREF kRequiredRed = 0x5634FF;

// The window's own text (the template has none); the band shows the title.
constexpr wchar_t kWindowText[] = L"完善资料";
constexpr wchar_t kIdentityCard[] = L"身份证";
constexpr wchar_t kSubmittedMessage[] = L"提交成功";

// How far the payment-password block moves up once the contact section is
// hidden, in pixels.
constexpr int kContactSectionHeight = 135;

// Locked as one group both while data load and while a submission is under way. IDOK has to be in
// it, because OnOK tells from the submit button's state whether it may run.
constexpr int kLoadingControls[] = {
    IDC_SIGNUP_REAL_NAME, IDC_SIGNUP_BANK,      IDC_SIGNUP_BANK_NO,      IDC_SIGNUP_ID_TYPE,
    IDC_SIGNUP_ID_NO,     IDC_SIGNUP_PROVINCE,  IDC_SIGNUP_CITY,         IDC_SIGNUP_AREA,
    IDC_SIGNUP_ZIP_CODE,  IDC_SIGNUP_ADDRESS,   IDC_SIGNUP_EMAIL,        IDC_SIGNUP_PAY_PASSWORD,
    IDC_SIGNUP_PAY_PASSWORD_AGAIN, IDC_SIGNUP_BRANCH, IDC_SIGNUP_BANK_PHOTO, IDC_SIGNUP_ID_PHOTO,
    IDOK,                 IDCANCEL,
};

constexpr int kGreyLabels[] = {
    IDC_SIGNUP_TIP_1, IDC_SIGNUP_TIP_2, IDC_SIGNUP_TIP_3, IDC_SIGNUP_TIP_TELEPHONE, IDC_SIGNUP_IDENTITY_GROUP,
    IDC_SIGNUP_REAL_NAME_LABEL, IDC_SIGNUP_BANK_LABEL, IDC_SIGNUP_BANK_NO_LABEL, IDC_SIGNUP_ID_TYPE_LABEL,
    IDC_SIGNUP_ID_NO_LABEL, IDC_SIGNUP_ID_PHOTO_LABEL, IDC_SIGNUP_ID_PHOTO_HINT, IDC_SIGNUP_BANK_PHOTO_LABEL,
    IDC_SIGNUP_BANK_PHOTO_HINT, IDC_SIGNUP_CITY_LABEL, IDC_SIGNUP_ZIP_CODE_LABEL, IDC_SIGNUP_ADDRESS_LABEL,
    IDC_SIGNUP_EMAIL_LABEL, IDC_SIGNUP_CONTACT_GROUP, IDC_SIGNUP_PAY_PASSWORD_GROUP, IDC_SIGNUP_PAY_PASSWORD_LABEL,
    IDC_SIGNUP_PAY_PASSWORD_AGAIN_LABEL, IDC_SIGNUP_BRANCH_LABEL, IDC_SIGNUP_OPEN_AREA_LABEL,
    IDC_SIGNUP_ID_HAND_PHOTO_LABEL,
};

constexpr int kRequiredMarks[] = {
    IDC_SIGNUP_STAR_REAL_NAME, IDC_SIGNUP_STAR_BANK, IDC_SIGNUP_STAR_BRANCH, IDC_SIGNUP_STAR_BANK_NO,
    IDC_SIGNUP_STAR_ID_TYPE, IDC_SIGNUP_STAR_ID_NO, IDC_SIGNUP_STAR_ID_PHOTO, IDC_SIGNUP_STAR_BANK_PHOTO,
    IDC_SIGNUP_STAR_PAY_PASSWORD, IDC_SIGNUP_STAR_PAY_PASSWORD_AGAIN, IDC_SIGNUP_STAR_HIDDEN_1,
    IDC_SIGNUP_STAR_HIDDEN_2,
};

constexpr int kShownAtStart[] = {
    IDC_SIGNUP_STAR_ID_PHOTO, IDC_SIGNUP_ID_PHOTO_LABEL, IDC_SIGNUP_ID_PHOTO_HINT, IDC_SIGNUP_ID_PHOTO,
    IDC_SIGNUP_STAR_BANK_PHOTO, IDC_SIGNUP_BANK_PHOTO_LABEL, IDC_SIGNUP_BANK_PHOTO_HINT, IDC_SIGNUP_BANK_PHOTO,
};

// Hidden controls still take part: the province, city and area boxes are filled from the account
// and read again on submission.
constexpr int kHiddenAtStart[] = {
    IDC_SIGNUP_ID_BACK_PHOTO, IDC_SIGNUP_STAR_HIDDEN_2, IDC_SIGNUP_ID_HAND_PHOTO_LABEL, IDC_SIGNUP_ID_HAND_PHOTO,
    IDC_SIGNUP_CONTACT_GROUP, IDC_SIGNUP_CITY_LABEL, IDC_SIGNUP_PROVINCE, IDC_SIGNUP_CITY, IDC_SIGNUP_AREA,
    IDC_SIGNUP_ZIP_CODE_LABEL, IDC_SIGNUP_ZIP_CODE, IDC_SIGNUP_ADDRESS_LABEL, IDC_SIGNUP_ADDRESS,
    IDC_SIGNUP_EMAIL_LABEL, IDC_SIGNUP_EMAIL,
};

// IDOK belongs to the block, so the submit button keeps its distance from the password fields when
// they move.
constexpr int kPasswordBlock[] = {
    IDC_SIGNUP_PAY_PASSWORD_GROUP, IDC_SIGNUP_STAR_PAY_PASSWORD, IDC_SIGNUP_PAY_PASSWORD_LABEL,
    IDC_SIGNUP_PAY_PASSWORD, IDC_SIGNUP_STAR_PAY_PASSWORD_AGAIN, IDC_SIGNUP_PAY_PASSWORD_AGAIN_LABEL,
    IDC_SIGNUP_PAY_PASSWORD_AGAIN, IDOK,
};

}  // namespace

CSignUpDialog::CSignUpDialog() : CSignUpDialog(*Networking::RestApi::Instance()) {}

// The service is kept by reference and must outlive the dialog.
CSignUpDialog::CSignUpDialog(Networking::RestApi& webService) : webService_(webService) {}

CSignUpDialog::~CSignUpDialog() = default;

// ---- start

BOOL CSignUpDialog::OnInitDialog(HWND, LPARAM)
{
    // The group needs its members before RequestBankList locks it at the end of this method.
    for (const int id : kLoadingControls) {
        AddControl(kLoadingGroup, id);
    }
    AttachControls();
    SetWindowText(kWindowText);
    SetColours();
    SetButtonImages();
    ShowPhotoRowsAndHideContactSection();
    MovePasswordBlockUp();
    SetDlgItemText(IDC_SIGNUP_TIP_TELEPHONE, ServiceTelephoneTip(kServiceTelephone).c_str());
    ::SendMessageW(idTypeBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kIdentityCard));
    ::SendMessageW(idTypeBox, CB_SETCURSEL, 0, 0);
    // The provinces must be in their box before the account's data arrive, since ShowAccountInfo
    // can only select an entry that exists.
    InitAreaMap();
    // Centred after MovePasswordBlockUp has shortened the window, so that the final height counts.
    CenterWindow();
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    // Comes last because its reply works on the boxes and rows prepared above.
    RequestBankList();
    return TRUE;
}

void CSignUpDialog::AttachControls()
{
    DoDataExchange(FALSE);
    bankBox = GetDlgItem(IDC_SIGNUP_BANK);
    bankRows_.Attach(bankBox);
    idTypeBox = GetDlgItem(IDC_SIGNUP_ID_TYPE);
    provinceBox = GetDlgItem(IDC_SIGNUP_PROVINCE);
    cityBox = GetDlgItem(IDC_SIGNUP_CITY);
    areaBox = GetDlgItem(IDC_SIGNUP_AREA);
    // Subclassing routes a button's messages through its WTL::CBitmapButton, which does the
    // drawing.
    idPhotoButton.SubclassWindow(GetDlgItem(IDC_SIGNUP_ID_PHOTO));
    idBackPhotoButton.SubclassWindow(GetDlgItem(IDC_SIGNUP_ID_BACK_PHOTO));
    idHandPhotoButton.SubclassWindow(GetDlgItem(IDC_SIGNUP_ID_HAND_PHOTO));
    bankPhotoButton.SubclassWindow(GetDlgItem(IDC_SIGNUP_BANK_PHOTO));
    closeButton.SubclassWindow(GetDlgItem(IDCANCEL));
    submitButton.SubclassWindow(GetDlgItem(IDOK));
}

void CSignUpDialog::SetColours()
{
    SetCtlColor(IDC_SIGNUP_TITLE, kLabelGrey, kBand, bandBrush);
    SetCtlColor(IDC_SIGNUP_TIPS_HEADING, kTipBlue, kWhite, whiteBrush);
    SetCtlColor(IDC_SIGNUP_TIP_WARNING, kRequiredRed, kWhite, whiteBrush);
    for (const int id : kRequiredMarks) {
        SetCtlColor(id, kRequiredRed, kWhite, whiteBrush);
    }
    for (const int id : kGreyLabels) {
        SetCtlColor(id, kLabelGrey, kWhite, whiteBrush);
    }
}

void CSignUpDialog::SetButtonImages()
{
    // The placeholder has the thumbnail's size, so a chosen photo fills the same area. No window
    // is passed, as AttachControls has already attached the buttons and must run first.
    for (WTL::CBitmapButton* button : {&idPhotoButton, &idBackPhotoButton, &idHandPhotoButton, &bankPhotoButton}) {
        Utils::SkinBitmapButton(*button, nullptr, IDB_PHOTO_PLACEHOLDER, PhotoChoice::kThumbnailWidth, PhotoChoice::kThumbnailHeight);
    }
    Utils::SkinBitmapButton(closeButton, nullptr, IDB_DIALOG_CLOSE, 30, 30);
    Utils::SkinBitmapButton(submitButton, nullptr, IDB_REGISTER_SUBMIT, 120, 30);
}

void CSignUpDialog::ShowPhotoRowsAndHideContactSection()
{
    for (const int id : kShownAtStart) {
        GetDlgItem(id).ShowWindow(SW_SHOW);
    }
    for (const int id : kHiddenAtStart) {
        GetDlgItem(id).ShowWindow(SW_HIDE);
    }
}

void CSignUpDialog::MovePasswordBlockUp()
{
    for (const int id : kPasswordBlock) {
        ATL::CWindow control = GetDlgItem(id);
        RECT bounds{};
        // GetWindowRect answers in screen coordinates, but a child window is placed in its
        // parent's client coordinates, hence the mapping of both corners. A control at client top
        // 500 ends at 500 - 135 = 365.
        control.GetWindowRect(&bounds);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bounds), 2);
        control.SetWindowPos(nullptr, bounds.left, bounds.top - kContactSectionHeight, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window{};
    GetWindowRect(&window);
    // The window loses the same 135 pixels its lower controls moved up, so no gap is left at the
    // bottom: a height of 700 becomes 565.
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top - kContactSectionHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- the area boxes

void CSignUpDialog::InitAreaMap()
{
    std::optional<AreaMap> read = AreaMap::ReadFile(areaFilePath);
    if (!read) {
        // Without area data the dialog still opens; the three area boxes just stay empty.
        g_logger.Write("CSignUpDialog::InitAreaMap(): " + pando::Utility::WideToAnsi(L"解析区域数据出错"));
        return;
    }
    areas = std::move(*read);
    FillBox(provinceBox, areas.Provinces());
}

// Clears both dependent boxes before refilling the cities, so no city or area of the former
// province stays selectable. ShowAccountInfo calls this directly, because a selection made by
// message raises no CBN_SELCHANGE.
void CSignUpDialog::OnProvinceChanged()
{
    const std::wstring province = ATL::WindowText(provinceBox);
    ::SendMessageW(cityBox, CB_RESETCONTENT, 0, 0);
    ::SendMessageW(areaBox, CB_RESETCONTENT, 0, 0);
    if (!province.empty()) {
        FillBox(cityBox, areas.CitiesOf(province));
    }
}

void CSignUpDialog::OnCityChanged()
{
    // The province is needed beside the city because areas are stored under both names; equal city
    // names in two provinces stay apart.
    const std::wstring province = ATL::WindowText(provinceBox);
    const std::wstring city = ATL::WindowText(cityBox);
    ::SendMessageW(areaBox, CB_RESETCONTENT, 0, 0);
    if (!province.empty() && !city.empty()) {
        FillBox(areaBox, areas.AreasOf(province, city));
    }
}

void CSignUpDialog::OnProvinceSelChange(UINT, int, HWND)
{
    OnProvinceChanged();
}

void CSignUpDialog::OnCitySelChange(UINT, int, HWND)
{
    OnCityChanged();
}

// Appends without clearing, so a box that may hold old entries must be reset by the caller first.
void CSignUpDialog::FillBox(HWND box, const std::vector<std::wstring>& texts)
{
    for (const std::wstring& text : texts) {
        WTL::CComboBox(box).AddString(text.c_str());
    }
}

// An empty text selects nothing (the box would otherwise take its first
// entry, and a value the user never saw would be sent).
void CSignUpDialog::SelectByPrefix(HWND box, const std::wstring& text)
{
    // The search starts at the top (-1) and takes the first entry that begins with the text,
    // letter case aside. Without a match the selection stays as it was.
    if (!text.empty()) {
        ::SendMessageW(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// ---- loading

void CSignUpDialog::RequestBankList()
{
    // This lock covers two requests. It is released in OnBankList when the list fails, otherwise
    // in OnAccountInfo, so a new way out of the chain must unlock too.
    Lock(kLoadingGroup);
    // The callback works on this dialog, so the dialog must still exist when it runs.
    pendingRequestIds.push_back(webService_.GetBankList(
        [this](int code, const std::wstring& message, const std::vector<Networking::BankItem>& bankItems) {
            OnBankList(code, message, bankItems);
        }));
}

void CSignUpDialog::OnBankList(int code, const std::wstring& message, const std::vector<Networking::BankItem>& bankItems)
{
    // On failure the chain ends here: the account's data are not requested and the form opens with
    // an empty bank box.
    if (code != RESCODE_SUCCESS) {
        MessageBox(message.c_str(), L"", MB_OK);
        Unlock(kLoadingGroup);
        return;
    }
    banks.Fill(bankItems);
    bankRows_.Clear();
    for (const Networking::BankItem& bank : bankItems) {
        // One row is added per entry of the reply, with the code as its value. Two entries of the
        // same name thus keep their own codes here, while banks holds just the later one.
        bankRows_.Add(bank.bankName, bank.bankCode);
    }
    RequestAccountInfo();
}

// The form stays locked until the account's data are in: they fill its
// texts, and would overwrite whatever the user had typed before.
void CSignUpDialog::RequestAccountInfo()
{
    pendingRequestIds.push_back(webService_.GetUserInfo(
        [this](int code, const std::wstring&, const Networking::AccountInfo& info) { OnAccountInfo(code, info); }));
}

// Unlocked first: a complete account's data disable the submit button again.
void CSignUpDialog::OnAccountInfo(int code, const Networking::AccountInfo& info)
{
    Unlock(kLoadingGroup);
    // A failed account request shows no message; the user gets an unlocked form without stored
    // data.
    if (code == RESCODE_SUCCESS) {
        ShowAccountInfo(info);
    }
}

void CSignUpDialog::ShowAccountInfo(const Networking::AccountInfo& info)
{
    realName = info.realName;
    branch = info.branch;
    bankNo = info.bankNo;
    idNo = info.idNo;
    address = info.address;
    // The contact fields are hidden, so these three values are set aside as received and sent back
    // unchanged by OnOK.
    keptContact_ = {info.zipCode, info.address, info.email};
    // The order is fixed: choosing the province fills the cities, and choosing the city fills the
    // areas. Selecting the area any earlier would search an empty box.
    SelectByPrefix(provinceBox, info.province);
    OnProvinceChanged();
    SelectByPrefix(cityBox, info.city);
    OnCityChanged();
    SelectByPrefix(areaBox, info.area);
    zipCode = info.zipCode;
    email = info.email;
    SelectBankByCode(info.bankCode);
    // The mask only stands for a stored password. With the submit button disabled, OnOK returns at
    // its first test, so the mask is not sent as a password.
    if (info.kanpeki) {
        payPassword = kStoredPayPasswordMask;
        payPasswordAgain = kStoredPayPasswordMask;
        SetDlgItemText(IDC_SIGNUP_PAY_PASSWORD, payPassword.c_str());
        SetDlgItemText(IDC_SIGNUP_PAY_PASSWORD_AGAIN, payPasswordAgain.c_str());
        submitButton.EnableWindow(FALSE);
    }
    const struct {
        int id;
        const std::wstring& text;
    } filled[] = {
        {IDC_SIGNUP_REAL_NAME, realName}, {IDC_SIGNUP_BRANCH, branch},     {IDC_SIGNUP_BANK_NO, bankNo},
        {IDC_SIGNUP_ID_NO, idNo},         {IDC_SIGNUP_ADDRESS, address},   {IDC_SIGNUP_ZIP_CODE, zipCode},
        {IDC_SIGNUP_EMAIL, email},
    };
    // The password boxes are not in this table; they are written only in the branch above and
    // otherwise keep what they hold.
    for (const auto& field : filled) {
        SetDlgItemText(field.id, field.text.c_str());
    }
}

void CSignUpDialog::SelectBankByCode(const std::wstring& code)
{
    // Searches by the value given to the rows in OnBankList, so the rows must be filled first.
    bankRows_.SelectValue(code);
}

// ---- photos

void CSignUpDialog::OnPhotoButton(UINT, int id, HWND)
{
    // The table ties a button's id to its control and path member by reference, so a pick is
    // stored straight into the member that OnOK sends.
    const struct {
        int id;
        WTL::CBitmapButton& button;
        std::wstring& path;
    } photos[] = {
        {IDC_SIGNUP_ID_PHOTO, idPhotoButton, idPhotoPath},
        {IDC_SIGNUP_ID_BACK_PHOTO, idBackPhotoButton, idBackPhotoPath},
        {IDC_SIGNUP_ID_HAND_PHOTO, idHandPhotoButton, idHandPhotoPath},
        {IDC_SIGNUP_BANK_PHOTO, bankPhotoButton, bankPhotoPath},
    };
    for (const auto& photo : photos) {
        if (photo.id != id) {
            continue;
        }
        std::wstring chosen = PickPhoto(photo.button);
        // An empty result means no photo was picked, and the path chosen earlier stays.
        if (!chosen.empty()) {
            photo.path = std::move(chosen);
        }
    }
}

std::wstring CSignUpDialog::PickPhoto(WTL::CBitmapButton& button)
{
    return PhotoChoice::Pick(m_hWnd, button);
}

HBITMAP CSignUpDialog::MakeThumbnail(HBITMAP source, int width, int height, int targetWidth, int targetHeight)
{
    return PhotoChoice::MakeThumbnail(source, width, height, targetWidth, targetHeight);
}

// ---- submission

void CSignUpDialog::OnOK(UINT, int, HWND)
{
    if (!submitButton.IsWindowEnabled()) {
        return;  // Enter while loading, submitting or for a complete account
    }
    // TRUE copies from the controls into the members, so this must precede filling the form below.
    if (!DoDataExchange(TRUE)) {
        return;
    }
    SignUpForm form;
    form.realName = realName;
    // CB_GETCURSEL gives CB_ERR when no entry is selected, so text in the box alone does not count
    // as a chosen bank.
    form.bankChosen = ::SendMessageW(bankBox, CB_GETCURSEL, 0, 0) != CB_ERR;
    form.branch = branch;
    form.bankNo = bankNo;
    form.idNo = idNo;
    // The check receives just these two photo paths. The back and hand photos, whose buttons are
    // hidden at start, go into the request unchecked and may be empty.
    form.idPhotoPath = idPhotoPath;
    form.bankPhotoPath = bankPhotoPath;
    form.payPassword = payPassword;
    form.payPasswordAgain = payPasswordAgain;
    const SignUpFormCheck check = CheckSignUpForm(form);
    if (!check.Passed()) {
        MessageBox(check.message.c_str(), L"", MB_OK);
        // A control id of 0 means the failure belongs to no single field, and the focus stays
        // where it is.
        if (check.focusControlId != 0) {
            GetDlgItem(check.focusControlId).SetFocus();
        }
        return;
    }

    // The trade window's lock took the session while the form was open:
    // nothing goes out without one, and the form gives way to the lock.
    if (!webService_.HoldsSession()) {
        g_logger.Write("CSignUpDialog::OnOK: no session, the form is closed unsent");
        Close(kClosed);
        return;
    }
    Lock(kLoadingGroup);
    std::wstring bankCode;
    // The code comes from the chosen row itself, not from looking up the shown name, so a
    // shortened or repeated name cannot lead to another bank's code.
    if (const Utils::ComboRows::Row* bank = bankRows_.Chosen()) {
        bankCode = bank->value;
    } else {
        g_logger.Write("CSignUpDialog::OnOK: cannot find bank code!");
    }
    // The texts come from three sources: edited fields from the members, the area from its hidden
    // boxes, and zip code, address and email from keptContact_, which is empty if the account's
    // data never arrived.
    pendingRequestIds.push_back(webService_.PerfectUserInfo(
        realName, idNo, bankCode, bankNo, idPhotoPath, idBackPhotoPath, idHandPhotoPath, bankPhotoPath, branch,
        keptContact_.zipCode, ATL::WindowText(provinceBox), ATL::WindowText(cityBox), ATL::WindowText(areaBox),
        keptContact_.address, keptContact_.email, payPassword,
        [this](int code, const std::wstring& message) { OnSubmitted(code, message); }));
}

void CSignUpDialog::OnSubmitted(int code, const std::wstring& message)
{
    if (code == RESCODE_SUCCESS) {
        // Set before the message box, which runs its own message loop, so code that runs while it
        // is open already finds the flag set.
        webService_.kanpeki = true;
        MessageBox(kSubmittedMessage, L"", MB_OK);
        Unlock(kLoadingGroup);
        Close(kSubmitted);
        return;
    }
    // The form is unlocked only after the message is dismissed. The entries stay in place, so the
    // user can correct them and submit again.
    MessageBox(message.c_str(), L"", MB_OK);
    Unlock(kLoadingGroup);
}

// ---- closing

void CSignUpDialog::OnCancel(UINT, int, HWND)
{
    Close(kClosed);
}

// Both endings pass through here: kSubmitted after an accepted submission, kClosed when the user
// cancels or OnOK finds no session.
void CSignUpDialog::Close(int result)
{
    CloseDialog(result);
}

}  // namespace Dialogs
