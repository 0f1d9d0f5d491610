/*
 * Takes a registration from form to stored session in one dialog whose pages are groups of
 * controls shown in turn. OnNextPage checks page 1, asks for the brokers and opens page 2.
 * OnRegister checks page 2, locks it and sends the registration; a successful reply stores the
 * tokens and opens page 3. Naming a broker, by row or by typing, fetches its mediators. IDCANCEL
 * is the id of page 2's register button, so Esc arrives in OnRegister and does not close the
 * dialog.
 */
#include "shell/register/CRegisterStep1Dialog.h"

#include <commctrl.h>

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/login/CaptchaPicture.h"
#include "shell/login/LoginSession.h"
#include "ui/SkinnedControls.h"

namespace Dialogs {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF is 0x00BBGGRR, so this is red F5, green F8, blue F9.
constexpr COLORREF kBand = 0xF9F8F5;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kLabelGrey = 0x999999;

constexpr wchar_t kWindowText[] = L"注册";

// What SetPageTwoLocked disables while a registration runs. The close button is among them, so the
// user cannot leave by it before the reply.
constexpr int kPageTwoControls[] = {IDC_REGISTER_SEND_CODE, IDC_REGISTER_BROKER, IDC_REGISTER_MEDIATOR,
                                    IDC_REGISTER_SMS_CODE,  IDCANCEL,            IDC_REGISTER_CLOSE};

}  // namespace

// Each id stands in one page list only; in two, the later list would decide whether ShowPage
// leaves it visible. Controls in no list, such as the title and the close button, are untouched by
// page changes.
const std::vector<int> CRegisterStep1Dialog::kPage1 = {
    IDC_REGISTER_PHONE_LABEL,  IDC_REGISTER_PASSWORD_LABEL, IDC_REGISTER_PASSWORD_AGAIN_LABEL,
    IDC_REGISTER_CAPTCHA_LABEL, IDC_REGISTER_AGREED,       IDC_REGISTER_PHONE,
    IDC_REGISTER_PASSWORD,     IDC_REGISTER_PASSWORD_AGAIN, IDC_REGISTER_CAPTCHA_INPUT,
    IDC_REGISTER_CAPTCHA_PICTURE, IDC_REGISTER_NEXT,       IDC_REGISTER_LOG_IN,
    IDC_REGISTER_HAVE_ACCOUNT, IDC_REGISTER_AGREEMENT,
};
const std::vector<int> CRegisterStep1Dialog::kPage2 = {
    IDC_REGISTER_PHONE_SHOWN_LABEL, IDC_REGISTER_PHONE_SHOWN, IDC_REGISTER_SMS_CODE_LABEL, IDC_REGISTER_SMS_CODE,
    IDC_REGISTER_SEND_CODE, IDCANCEL, IDC_REGISTER_BROKER_LABEL, IDC_REGISTER_BROKER, IDC_REGISTER_MEDIATOR_LABEL,
    IDC_REGISTER_MEDIATOR,
};
const std::vector<int> CRegisterStep1Dialog::kPage3 = {IDC_REGISTER_DONE_PICTURE, IDC_REGISTER_DONE_LOG_IN};

CRegisterStep1Dialog::CRegisterStep1Dialog(Networking::RestApi& webService, LoginSession& session)
    : webService_(webService), session_(session)
{
    // Done before DoModal, because a dialog cannot be created while the window class of one of its
    // controls is unregistered.
    Utils::RegisterLinkControl();
}

// STM_SETIMAGE does not pass ownership of a bitmap to the control, so the dialog deletes its
// pictures itself.
CRegisterStep1Dialog::~CRegisterStep1Dialog()
{
    if (captchaBitmap_ != nullptr) {
        ::DeleteObject(captchaBitmap_);
    }
    if (donePicture_ != nullptr) {
        ::DeleteObject(donePicture_);
    }
}

BOOL CRegisterStep1Dialog::OnInitDialog(HWND, LPARAM)
{
    // Writes the fields to the controls; agreed starts at 1, so the agreement box opens ticked.
    DoDataExchange(FALSE);
    captchaPicture = GetDlgItem(IDC_REGISTER_CAPTCHA_PICTURE);
    brokerBox = GetDlgItem(IDC_REGISTER_BROKER);
    mediatorBox = GetDlgItem(IDC_REGISTER_MEDIATOR);
    brokerRows_.Attach(brokerBox);
    mediatorRows_.Attach(mediatorBox);
    SetWindowText(kWindowText);
    SetDlgItemText(IDC_REGISTER_TITLE, L"Ostrane");
    SetDlgItemText(IDC_REGISTER_AGREED, L"我已阅读并同意《Ostrane注册协议》");
    const std::wstring link = std::wstring(L"<a href=\"") + kAgreementUrl + L"\">《注册协议》</a>";
    SetDlgItemText(IDC_REGISTER_AGREEMENT, link.c_str());
    SetColours();
    SetButtonImages();
    MakeCaptcha();
    donePicture_ = ::LoadBitmapW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDB_REGISTER_DONE));
    GetDlgItem(IDC_REGISTER_DONE_PICTURE)
        .SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(donePicture_));
    // ShowPage is not called during set-up, so the dialog opens with the visibility its template
    // gives the controls.
    CenterWindow();
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    return TRUE;
}

void CRegisterStep1Dialog::SetColours()
{
    SetCtlColor(IDC_REGISTER_TITLE, kBlack, kBand, bandBrush);
    SetCtlColor(IDC_REGISTER_ICON, kLabelGrey, kBand, bandBrush);
    for (const int id : {IDC_REGISTER_PHONE_LABEL, IDC_REGISTER_PASSWORD_LABEL, IDC_REGISTER_PASSWORD_AGAIN_LABEL,
                         IDC_REGISTER_CAPTCHA_LABEL, IDC_REGISTER_HAVE_ACCOUNT, IDC_REGISTER_AGREED,
                         IDC_REGISTER_PHONE_SHOWN_LABEL, IDC_REGISTER_PHONE_SHOWN, IDC_REGISTER_SMS_CODE_LABEL,
                         IDC_REGISTER_BROKER_LABEL, IDC_REGISTER_MEDIATOR_LABEL}) {
        SetCtlColor(id, kLabelGrey, kWhite, whiteBrush);
    }
    SetCtlColor(IDC_REGISTER_AGREEMENT, kLabelGrey, kWhite);
}

void CRegisterStep1Dialog::SetButtonImages()
{
    Utils::SkinBitmapButton(nextButton, GetDlgItem(IDC_REGISTER_NEXT), IDB_REGISTER_NEXT, 120, 30);
    Utils::SkinBitmapButton(closeButton, GetDlgItem(IDC_REGISTER_CLOSE), IDB_DIALOG_CLOSE, 30, 30);
    Utils::SkinBitmapButton(logInButton, GetDlgItem(IDC_REGISTER_LOG_IN), IDB_REGISTER_LOGIN_LINK, 62, 16);
    Utils::SkinBitmapButton(registerButton, GetDlgItem(IDCANCEL), IDB_REGISTER_SUBMIT, 120, 30);
    Utils::SkinBitmapButton(doneLogInButton, GetDlgItem(IDC_REGISTER_DONE_LOG_IN), IDB_REGISTER_LOGIN, 120, 30);
}

void CRegisterStep1Dialog::MakeCaptcha()
{
    // captchaText is what OnNextPage later compares the typed code with, so picture and text must
    // be renewed together.
    CaptchaPicture::ShowNew(captchaPicture, captchaText, captchaBitmap_);
}

void CRegisterStep1Dialog::ShowPage(int page)
{
    const std::vector<int>* pages[] = {&kPage1, &kPage2, &kPage3};
    for (int index = 0; index < 3; ++index) {
        for (const int id : *pages[index]) {
            // Pages count from 1: page 2 shows the list at index 1 and hides the other two.
            GetDlgItem(id).ShowWindow(index + 1 == page ? SW_SHOW : SW_HIDE);
        }
    }
}

void CRegisterStep1Dialog::Say(const std::wstring& message)
{
    MessageBox(message.c_str(), L"", MB_OK);
}

// ---- page 1

void CRegisterStep1Dialog::OnNextPage(UINT, int, HWND)
{
    DoDataExchange(TRUE);
    const std::wstring problem = CheckRegisterPage1(phone, password, confirmPassword, captchaInput, captchaText, agreed);
    if (!problem.empty()) {
        Say(problem);
        return;
    }
    SetDlgItemText(IDC_REGISTER_PHONE_SHOWN, phone.c_str());
    brokerRows_.Clear();
    // Page 2 opens without waiting for this reply, so the broker box is empty at first and stays
    // so if the request fails.
    pendingRequestIds.push_back(webService_.GetBrokerList(
        [this](int code, const std::wstring&, const Networking::RestApi::TextMap& received) {
            if (code != RESCODE_SUCCESS) {
                return;
            }
            brokers = received;
            for (const auto& [display, number] : brokers) {
                brokerRows_.Add(display, number);
            }
        }));
    ShowPage(2);
}

// ---- page 2

void CRegisterStep1Dialog::OnSendCode(UINT, int, HWND)
{
    // Disabled before the request goes out, so a second press cannot ask for another code during
    // the countdown.
    GetDlgItem(IDC_REGISTER_SEND_CODE).EnableWindow(FALSE);
    KillTimer(kCountdownTimer);
    countdown.Start();
    SetTimer(kCountdownTimer, 1000);
    pendingRequestIds.push_back(webService_.GetRegisterCode(phone, [this](int code, const std::wstring& message) {
        // A refusal is only told to the user; the countdown runs on and enables the button at its
        // end.
        if (code != RESCODE_SUCCESS) {
            Say(message);
        }
    }));
}

void CRegisterStep1Dialog::OnTimer(UINT_PTR id)
{
    if (id != kCountdownTimer) {
        // The handler macro marks the message as handled. Clearing that lets it travel on to the
        // chained base class, without which the pump would stop and no web reply would arrive.
        SetMsgHandled(FALSE);  // the dialog pump
        return;
    }
    const bool running = countdown.Tick();
    if (!running) {
        KillTimer(kCountdownTimer);
        GetDlgItem(IDC_REGISTER_SEND_CODE).EnableWindow(TRUE);
    }
    // Set after the test, so the last tick also replaces the label.
    SetDlgItemText(IDC_REGISTER_SEND_CODE, countdown.ButtonText().c_str());
}

void CRegisterStep1Dialog::OnBrokerTyped(UINT, int, HWND)
{
    const std::wstring typed = ATL::WindowText(brokerBox);
    if (const std::optional<std::wstring> completed = CompleteBrokerNumber(brokers, typed)) {
        ATL::CWindow(brokerBox).SetWindowText(completed->c_str());
        // Selects from the end of the typed text to the end of the box (-1), so the next key
        // overwrites the completion. With 2 characters typed and 5 shown, the last 3 are selected.
        const int typedEnd = static_cast<int>(typed.size());
        ::SendMessageW(brokerBox, CB_SETEDITSEL, 0, MAKELPARAM(typedEnd, -1));
    }
    const std::wstring broker = TypedBrokerNumber();
    // Comparing with the last broker asked for avoids a request per keystroke. Text that names no
    // broker gives an empty number, which makes AskMediators clear the old rows.
    if (broker != mediatorBroker_ && ::IsWindowVisible(mediatorBox)) {
        AskMediators(broker);
    }
}

void CRegisterStep1Dialog::OnBrokerSelected(UINT, int, HWND)
{
    // Takes the row, not the box's text: at CBN_SELCHANGE the edit part does not yet show the new
    // choice.
    const Utils::ComboRows::Row* broker = brokerRows_.Selected();
    if (broker == nullptr || !::IsWindowVisible(mediatorBox)) {
        return;
    }
    AskMediators(broker->value);
}

// The broker the box names after an edit: the chosen row's, or the one whose
// display text the box holds whole; empty for any other text.
std::wstring CRegisterStep1Dialog::TypedBrokerNumber() const
{
    if (const Utils::ComboRows::Row* broker = brokerRows_.Chosen()) {
        return broker->value;
    }
    return BrokerNumberOf(brokers, ATL::WindowText(brokerBox)).value_or(L"");
}

// The mediator rows are always the broker's in the box: they go at once, and
// a reply for a broker no longer there is dropped.
void CRegisterStep1Dialog::AskMediators(const std::wstring& broker)
{
    mediatorBroker_ = broker;
    mediatorRows_.Clear();
    if (broker.empty()) {
        return;
    }
    // The callback holds its own copy of broker, as the caller's string may be gone when the reply
    // comes.
    pendingRequestIds.push_back(webService_.GetMediatorList(
        broker, [this, broker](int code, const std::wstring&, const Networking::RestApi::TextMap& received) {
            // If broker A is asked for and then B, A's late reply finds B in mediatorBroker_ and
            // is dropped.
            if (code != RESCODE_SUCCESS || broker != mediatorBroker_) {
                return;
            }
            mediators = received;
            // Choosing the same broker twice sends two requests whose replies both pass the test
            // above; without this second Clear the rows would appear twice.
            mediatorRows_.Clear();
            for (const auto& [name, mediatorNumber] : mediators) {
                mediatorRows_.Add(name, mediatorNumber);
            }
        }));
}

void CRegisterStep1Dialog::OnRegister(UINT, int, HWND)
{
    if (!GetDlgItem(IDCANCEL).IsWindowVisible() || !GetDlgItem(IDCANCEL).IsWindowEnabled()) {
        return;  // Esc outside page 2, or while the registration is on its way
    }
    // The exchange map covers page 1 too. Its hidden edits keep their text, so phone and password
    // are read again unchanged.
    DoDataExchange(TRUE);
    const bool brokerSelected = ::SendMessageW(brokerBox, CB_GETCURSEL, 0, 0) != CB_ERR;
    const std::wstring problem = CheckRegisterPage2(smsCode, phone, brokerSelected, ATL::WindowText(brokerBox), brokers);
    if (!problem.empty()) {
        Say(problem);
        return;
    }
    // Each way out below has to unlock again: the wrong-broker return does it itself, otherwise
    // the reply does.
    SetPageTwoLocked(true);
    const Utils::ComboRows::Row* broker = brokerRows_.Chosen();
    // A chosen row carries its number; without one, the box's text must match a broker's display
    // text, or the optional stays empty.
    const std::optional<std::wstring> brokerNumber =
        broker != nullptr ? broker->value : BrokerNumberOf(brokers, ATL::WindowText(brokerBox));
    if (!brokerNumber) {
        Say(kWrongBrokerMessage);
        SetPageTwoLocked(false);
        return;
    }
    // The mediator is optional: with no row selected an empty text is sent.
    const Utils::ComboRows::Row* chosenMediator = mediatorRows_.Selected();
    const std::wstring mediator = chosenMediator != nullptr ? chosenMediator->value : std::wstring();
    pendingRequestIds.push_back(webService_.Register(
        phone, password, *brokerNumber, mediator, smsCode,
        [this](int code, const std::wstring& message, const std::wstring& oauthToken,
               const std::wstring& refreshToken) {
            if (code == RESCODE_SUCCESS) {
                session_.StoreSession(phone, oauthToken, refreshToken);
                ShowPage(3);
            } else {
                Say(message);
            }
            // Needed after success too, as the close button was locked with page 2 and must work
            // on page 3.
            SetPageTwoLocked(false);
        }));
}

void CRegisterStep1Dialog::SetPageTwoLocked(bool locked)
{
    for (const int id : kPageTwoControls) {
        GetDlgItem(id).EnableWindow(locked ? FALSE : TRUE);
    }
    ::SetCursor(::LoadCursorW(nullptr, locked ? IDC_WAIT : IDC_ARROW));
}

// ---- leaving

LRESULT CRegisterStep1Dialog::OnAgreementLink(LPNMHDR)
{
    // Opens the constant and not the link in the notification, so a click and Enter do the same.
    ATL::ShellOpen(m_hWnd, L"open", kAgreementUrl, nullptr, SW_SHOWNORMAL);
    return 0;
}

// Page 1's log-in button comes here as well, so it ends with 2 like the close button; page 3's
// button is the one that gives 1.
void CRegisterStep1Dialog::OnClose(UINT, int, HWND)
{
    Close(kClosed);
}

void CRegisterStep1Dialog::OnDoneLogIn(UINT, int, HWND)
{
    Close(kLogIn);
}

void CRegisterStep1Dialog::Close(int result)
{
    // The user can leave while a code countdown is running, so its timer is stopped before the
    // dialog closes.
    KillTimer(kCountdownTimer);
    CloseDialog(result);
}

}  // namespace Dialogs
