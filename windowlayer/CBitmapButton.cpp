/*
 * Draws a push button from an image list and keeps its picture in step with the button's state.
 * Input, focus and enable messages go to the standard button first and then invalidate the window;
 * the next paint asks the button for its state and picks the image from it. Hovering is the one
 * state tracked here, from mouse moves and leave notices. The image list is released on
 * replacement, window destruction or object destruction, whichever comes first.
 */
#include "windowlayer/CBitmapButton.h"

#include "windowlayer/PaintSelf.h"

namespace WTL {
namespace {

constexpr int kNormal = 0;
constexpr int kPushed = 1;
constexpr int kFocusOrHover = 2;
constexpr int kDisabled = 3;

}  // namespace

CBitmapButton::CBitmapButton(DWORD extendedStyle, HIMAGELIST imageList)
    : extendedStyle_(extendedStyle), imageList_(imageList)
{
}

CBitmapButton::~CBitmapButton()
{
    ReleaseImageList();
}

BOOL CBitmapButton::SubclassWindow(HWND hwnd)
{
    if (!CWindowImpl<CBitmapButton>::SubclassWindow(hwnd)) {
        return FALSE;
    }
    MakeOwnerDrawn();
    // A list given to the constructor could not size the button before it had a window, so that is
    // done here and in Create.
    if (imageList_ != nullptr && (extendedStyle_ & BMPBTN_AUTOSIZE)) {
        SizeToImage();
    }
    return TRUE;
}

HWND CBitmapButton::Create(HWND parent, ATL::RectArg rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id)
{
    HWND hwnd = CWindowImpl<CBitmapButton>::Create(parent, rect, text, style | BS_OWNERDRAW, exStyle, id);
    if (hwnd != nullptr && imageList_ != nullptr && (extendedStyle_ & BMPBTN_AUTOSIZE)) {
        SizeToImage();
    }
    return hwnd;
}

void CBitmapButton::MakeOwnerDrawn()
{
    // Owner-drawn, so the button's own painting never shows through.
    const DWORD style = GetStyle();
    // The button type is a multi-bit field, so it is cleared whole before BS_OWNERDRAW goes in;
    // other style bits are kept.
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW) {
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~BS_TYPEMASK) | BS_OWNERDRAW));
    }
}

DWORD CBitmapButton::SetBitmapButtonExtendedStyle(DWORD style, DWORD mask)
{
    const DWORD previous = extendedStyle_;
    // Only bits in the mask change: style 0x09 with style argument 0 and mask 0x01 becomes 0x08,
    // which ends hovering but keeps autosize.
    extendedStyle_ = mask == 0 ? style : ((extendedStyle_ & ~mask) | (style & mask));
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
    return previous;
}

void CBitmapButton::SetImageList(HIMAGELIST imageList)
{
    // Setting the same list again must stop here, or an unshared list would be destroyed and then
    // kept in use.
    if (imageList == imageList_) {
        return;
    }
    ReleaseImageList();
    imageList_ = imageList;
    if (m_hWnd != nullptr) {
        if (extendedStyle_ & BMPBTN_AUTOSIZE) {
            SizeToImage();
        }
        Invalidate(FALSE);
    }
}

void CBitmapButton::ReleaseImageList()
{
    // The share flag is read at the moment of release, so it has to be set before a shared list
    // can be replaced or the window destroyed.
    if (imageList_ != nullptr && !(extendedStyle_ & BMPBTN_SHAREIMAGELISTS)) {
        ::ImageList_Destroy(imageList_);
    }
    // Null makes a second release harmless, as when the destructor runs after OnNcDestroy.
    imageList_ = nullptr;
}

void CBitmapButton::SetImages(int normal, int pushed, int focusOrHover, int disabled)
{
    images_[kNormal] = normal;
    images_[kPushed] = pushed;
    images_[kFocusOrHover] = focusOrHover;
    images_[kDisabled] = disabled;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

BOOL CBitmapButton::SizeToImage()
{
    int cx = 0;
    int cy = 0;
    if (m_hWnd == nullptr || imageList_ == nullptr || !::ImageList_GetIconSize(imageList_, &cx, &cy)) {
        return FALSE;
    }
    return SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Disabled wins over pushed, and pushed over hover or focus. With images 0, -1, 2, 3 a pushed
// button finds -1 and so shows image 0.
int CBitmapButton::CurrentImageIndex() const
{
    int index = -1;
    if (m_hWnd == nullptr) {
        return images_[kNormal];
    }
    const LRESULT state = ::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0);
    if (!::IsWindowEnabled(m_hWnd)) {
        index = images_[kDisabled];
    } else if (state & BST_PUSHED) {
        // With the hover style, focus is ignored: a focused button without the mouse over it shows
        // the normal image.
        index = images_[kPushed];
    } else if (extendedStyle_ & BMPBTN_HOVER) {
        if (hovering_) {
            index = images_[kFocusOrHover];
        }
    } else if (::GetFocus() == m_hWnd) {
        index = images_[kFocusOrHover];
    }
    return index >= 0 ? index : images_[kNormal];
}

void CBitmapButton::Draw(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    // Whatever the image does not cover shows the parent's button colour.
    HWND parent = ::GetParent(m_hWnd);
    // The brush belongs to whoever answered the message, so it is not deleted here.
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
    ::FillRect(dc, &client, brush != nullptr ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
    const int index = CurrentImageIndex();
    if (imageList_ != nullptr && index >= 0) {
        ::ImageList_Draw(imageList_, index, dc, 0, 0, ILD_NORMAL);
    }
}

LRESULT CBitmapButton::OnPaint(UINT message, WPARAM wParam, LPARAM, BOOL&)
{
    PaintSelf(m_hWnd, message, wParam, [this](HDC dc) { Draw(dc); });
    return 0;
}

LRESULT CBitmapButton::OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&)
{
    return 1;  // painted whole in WM_PAINT
}

LRESULT CBitmapButton::OnMouseMove(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    // A leave request is used up by one WM_MOUSELEAVE, so it is made once per visit, at the first
    // move; OnMouseLeave resets the flag for the next.
    if ((extendedStyle_ & BMPBTN_HOVER) && !hovering_) {
        hovering_ = true;
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::_TrackMouseEvent(&track);
        Invalidate(FALSE);
    }
    return result;
}

LRESULT CBitmapButton::OnMouseLeave(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    if (hovering_) {
        hovering_ = false;
        Invalidate(FALSE);
    }
    return result;
}

// The default processing must come first, since it changes the state that the repaint will read.
LRESULT CBitmapButton::OnRedrawAfterDefault(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    // A click can make the parent destroy this window during the default processing, so the handle
    // is tested again.
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
    return result;
}

LRESULT CBitmapButton::OnReflectedDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The parent's reflected request brings its own device context, so the drawing goes there and
    // not through WM_PAINT.
    Draw(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hDC);
    return TRUE;
}

LRESULT CBitmapButton::OnNcDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    ReleaseImageList();
    hovering_ = false;
    handled = FALSE;  // the button's own processing still runs
    return 0;
}

}  // namespace WTL
