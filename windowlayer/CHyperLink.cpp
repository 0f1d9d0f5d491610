/*
 * Draws a text link and opens its address on a click or key press. Both ways of getting a window,
 * Create and SubclassWindow, end in Initialise, which settles the label, the fonts and the
 * tooltip. PointOnLabel decides for hovering, clicking and the cursor alike, so the part of the
 * window outside the text does not react. Mouse and focus handlers only change state and
 * invalidate, and Draw reads that state at the next paint.
 */
#include "windowlayer/CHyperLink.h"

#include <commctrl.h>

#include "foundation/TextCut.h"
#include "windowlayer/PaintSelf.h"
#include "windowlayer/ShellOpen.h"

namespace WTL {

CHyperLink::~CHyperLink()
{
    DeleteFonts();
}

HWND CHyperLink::Create(HWND parent, ATL::RectArg rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id)
{
    // Stored before the window exists, because OnCreate runs Initialise during the base call and
    // that takes the window text only if the label is empty.
    if (text != nullptr) {
        label_ = text;
    }
    return CWindowImpl<CHyperLink>::Create(parent, rect, text, style, exStyle, id);
}

BOOL CHyperLink::SubclassWindow(HWND hwnd)
{
    if (!CWindowImpl<CHyperLink>::SubclassWindow(hwnd)) {
        return FALSE;
    }
    // An existing window has already had its WM_CREATE, so OnCreate will not run for it and the
    // set-up is done here.
    Initialise();
    return TRUE;
}

LRESULT CHyperLink::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    Initialise();
    return result;
}

void CHyperLink::Initialise()
{
    if (label_.IsEmpty()) {
        GetWindowText(label_);
    }
    if (font_ == nullptr) {
        CreateFonts(nullptr);
    }
    UpdateTooltip();
}

// Builds both fonts from one description, so they differ only in the underline. Without a base it
// uses the icon-title font, or the stock GUI font if that query fails. The base is only read and
// stays its owner's.
void CHyperLink::CreateFonts(HFONT base)
{
    DeleteFonts();
    LOGFONTW description{};
    if (base != nullptr) {
        ::GetObjectW(base, sizeof description, &description);
    } else if (!::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof description, &description, 0)) {
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    }
    description.lfUnderline = FALSE;
    font_ = ::CreateFontIndirectW(&description);
    description.lfUnderline = TRUE;
    underlinedFont_ = ::CreateFontIndirectW(&description);
}

void CHyperLink::DeleteFonts()
{
    if (font_ != nullptr) {
        ::DeleteObject(font_);
        font_ = nullptr;
    }
    if (underlinedFont_ != nullptr) {
        ::DeleteObject(underlinedFont_);
        underlinedFont_ = nullptr;
    }
}

// Brings the tooltip in line with the style and the address. It does nothing before there is a
// window, so earlier changes take effect when Initialise calls it. The tooltip window is created
// once and afterwards only has its text updated.
void CHyperLink::UpdateTooltip()
{
    if (m_hWnd == nullptr) {
        return;
    }
    if (extendedStyle_ & HLINK_NOTOOLTIP) {
        if (tooltip_ != nullptr) {
            ::DestroyWindow(tooltip_);
            tooltip_ = nullptr;
        }
        return;
    }
    tooltipText_ = pando::Utility::CutText(url_.GetString(), kTooltipTextLimit);
    if (tooltip_ == nullptr) {
        tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        if (tooltip_ == nullptr) {
            return;
        }
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // TTF_SUBCLASS lets the tooltip watch the link's mouse messages itself, so no handler has
        // to relay them. TTF_IDISHWND makes the window handle the tool's id, and the text update
        // below must use the same pair of hwnd and uId to find it.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        tool.lpszText = tooltipText_.data();
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = tooltipText_.data();
    ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

DWORD CHyperLink::SetHyperLinkExtendedStyle(DWORD style, DWORD mask)
{
    const DWORD previous = extendedStyle_;
    // A zero mask replaces the whole style; otherwise only the masked bits change. With 0x42 set,
    // style 0x100 and mask 0x102 give 0x40 | 0x100 = 0x140.
    extendedStyle_ = mask == 0 ? style : ((extendedStyle_ & ~mask) | (style & mask));
    if (m_hWnd != nullptr) {
        UpdateTooltip();
        Invalidate();
    }
    return previous;
}

void CHyperLink::SetLabel(const wchar_t* label)
{
    label_ = label;
    if (m_hWnd != nullptr) {
        ::SetWindowTextW(m_hWnd, label_);
        Invalidate();
    }
}

void CHyperLink::SetHyperLink(const wchar_t* url)
{
    url_ = url;
    UpdateTooltip();
}

bool CHyperLink::Underlined() const
{
    // Tested first, so HLINK_NOTUNDERLINED wins when the hover bit is set too.
    if (extendedStyle_ & HLINK_NOTUNDERLINED) {
        return false;
    }
    if (extendedStyle_ & HLINK_UNDERLINEHOVER) {
        return hovering_;
    }
    return true;
}

BOOL CHyperLink::GetIdealSize(SIZE& size) const
{
    size = SIZE{0, 0};
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ previous = ::SelectObject(dc, font_ != nullptr ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT measured{0, 0, 0, 0};
    const UINT format = DT_LEFT | DT_CALCRECT | DT_NOPREFIX | ((extendedStyle_ & HLINK_SINGLELINE) ? DT_SINGLELINE : 0);
    // Draw makes the same choice, so the measured text is the one shown.
    const CStringW text = label_.IsEmpty() ? url_ : label_;
    ::DrawTextW(dc, text, -1, &measured, format | DT_SINGLELINE);
    ::SelectObject(dc, previous);
    ::ReleaseDC(m_hWnd, dc);
    size.cx = measured.right - measured.left;
    size.cy = measured.bottom - measured.top;
    return TRUE;
}

BOOL CHyperLink::GetIdealRect(RECT& rect) const
{
    SIZE size{};
    if (!GetIdealSize(size)) {
        return FALSE;
    }
    rect = RECT{0, 0, size.cx, size.cy};
    return TRUE;
}

bool CHyperLink::Navigate()
{
    // A link without an address opens its label instead, so a label that is itself an address is
    // enough.
    const CStringW target = url_.IsEmpty() ? label_ : url_;
    if (target.IsEmpty()) {
        return false;
    }
    const bool opened = ATL::ShellOpen(m_hWnd, L"open", target, nullptr, SW_SHOWNORMAL);
    visited_ = true;
    if (m_hWnd != nullptr) {
        Invalidate();
    }
    return opened;
}

// Tests a client point against the label clipped to the window. PtInRect leaves out the right and
// bottom edges: a label 80 wide in a client area 60 wide is hit at x = 59 but not at x = 60.
bool CHyperLink::PointOnLabel(POINT point) const
{
    RECT label{};
    if (!GetIdealRect(label)) {
        return false;
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The label never extends past the window.
    label.right = label.right < client.right ? label.right : client.right;
    label.bottom = label.bottom < client.bottom ? label.bottom : client.bottom;
    return ::PtInRect(&label, point) != FALSE;
}

void CHyperLink::Draw(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    HWND parent = ::GetParent(m_hWnd);
    // The parent may set colours in the device context while answering, so the link's own text
    // colour and background mode are set only after this call.
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
    if (brush != nullptr) {
        ::FillRect(dc, &client, brush);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, visited_ ? m_clrVisited : m_clrLink);
    HGDIOBJ previous = ::SelectObject(dc, Underlined() ? underlinedFont_ : font_);
    const CStringW text = label_.IsEmpty() ? url_ : label_;
    const UINT format = DT_LEFT | DT_NOPREFIX | ((extendedStyle_ & HLINK_SINGLELINE) ? DT_SINGLELINE : DT_WORDBREAK);
    ::DrawTextW(dc, text, -1, &client, format);
    if (::GetFocus() == m_hWnd) {
        RECT focus{};
        GetIdealRect(focus);
        ::DrawFocusRect(dc, &focus);
    }
    ::SelectObject(dc, previous);
}

LRESULT CHyperLink::OnPaint(UINT message, WPARAM wParam, LPARAM, BOOL&)
{
    // WM_PRINTCLIENT arrives here as well and carries its device context in wParam, hence the
    // message and wParam are passed on.
    PaintSelf(m_hWnd, message, wParam, [this](HDC dc) { Draw(dc); });
    return 0;
}

LRESULT CHyperLink::OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&)
{
    return 1;  // painted with the parent's brush in WM_PAINT
}

LRESULT CHyperLink::OnFocusChange(UINT, WPARAM, LPARAM, BOOL&)
{
    // Draw shows the focus rectangle only while the link has the focus, so both gaining and losing
    // it need a repaint.
    Invalidate();
    return 0;
}

LRESULT CHyperLink::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The casts keep the sign, as captured mouse moves can lie left of or above the window: 0xFFFB
    // becomes -5, not 65531.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const bool over = PointOnLabel(point);
    if (over != hovering_) {
        hovering_ = over;
        // A TME_LEAVE request is used up by one WM_MOUSELEAVE, so it is made again at each entry
        // onto the label. Moving from the label to an empty part of the window sends no such
        // message; the comparison above ends the hover then.
        if (over) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = m_hWnd;
            ::_TrackMouseEvent(&track);
        }
        if (extendedStyle_ & HLINK_UNDERLINEHOVER) {
            Invalidate();
        }
    }
    return 0;
}

LRESULT CHyperLink::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&)
{
    if (hovering_) {
        hovering_ = false;
        if (extendedStyle_ & HLINK_UNDERLINEHOVER) {
            Invalidate();
        }
    }
    return 0;
}

LRESULT CHyperLink::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (PointOnLabel(point)) {
        ::SetFocus(m_hWnd);
        ::SetCapture(m_hWnd);
        // With the capture set, the button's release reaches the link even outside its window.
        // OnLButtonUp acts only if this flag is set.
        pressed_ = true;
    }
    return 0;
}

LRESULT CHyperLink::OnLButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (!pressed_) {
        return 0;
    }
    pressed_ = false;
    ::ReleaseCapture();
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // The release must also be on the label, so dragging off it before letting go cancels the
    // click.
    if (PointOnLabel(point)) {
        Navigate();
    }
    return 0;
}

LRESULT CHyperLink::OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // These key codes equal the characters carriage return (13) and space (32), so they can be
    // compared with what WM_CHAR delivers.
    if (wParam == VK_RETURN || wParam == VK_SPACE) {
        Navigate();
        return 0;
    }
    handled = FALSE;
    return 0;
}

LRESULT CHyperLink::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Without claiming Enter, IsDialogMessage would turn its key-down into
    // the dialog's default command and the link would never see the char.
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // lParam is null when the query concerns no particular message; the link then asks for
    // characters only.
    if (message != nullptr && (message->message == WM_KEYDOWN || message->message == WM_CHAR) &&
        message->wParam == VK_RETURN) {
        return DLGC_WANTCHARS | DLGC_WANTMESSAGE;
    }
    return DLGC_WANTCHARS;
}

LRESULT CHyperLink::OnSetCursor(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // WM_SETCURSOR carries a hit-test code but no position, so the position is fetched and
    // converted to client coordinates.
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    if (PointOnLabel(point)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    handled = FALSE;
    return 0;
}

LRESULT CHyperLink::OnSetFont(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // A null font in wParam selects the default font of CreateFonts.
    CreateFonts(reinterpret_cast<HFONT>(wParam));
    if (LOWORD(lParam)) {
        Invalidate();
    }
    return 0;
}

LRESULT CHyperLink::OnGetFont(UINT, WPARAM, LPARAM, BOOL&)
{
    return reinterpret_cast<LRESULT>(font_);
}

LRESULT CHyperLink::OnNcDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // A child cannot own the tooltip (its top-level window does), so the
    // link destroys it itself.
    if (tooltip_ != nullptr && ::IsWindow(tooltip_)) {
        ::DestroyWindow(tooltip_);
    }
    // The handle and the hover state are cleared so that a later window of this object starts
    // afresh, and the message is left unhandled so that processing goes on beyond this handler.
    tooltip_ = nullptr;
    hovering_ = false;
    handled = FALSE;
    return 0;
}

}  // namespace WTL
