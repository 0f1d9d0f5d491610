// WTL::CBitmapButton: a push button drawn from an image list only (the
// caption text is never drawn). The images are chosen by state: disabled,
// pushed, hover (with BMPBTN_HOVER) or focus, normal; an index of -1 falls
// back to the normal image.
//
//   button.SubclassWindow(GetDlgItem(1011));    // or DDX_CONTROL
//   button.SetBitmapButtonExtendedStyle(BMPBTN_HOVER | BMPBTN_AUTOSIZE);
//   button.SetImageList(WTL::LoadImageStrip(206, 33, 21, 4));
//   button.SetImages(0, 1, 2, 3);
//
// The button owns its image list and destroys it with the button window or
// when another list replaces it, unless BMPBTN_SHAREIMAGELISTS is set (the
// owner of a shared list destroys it). With BMPBTN_AUTOSIZE the button takes
// the size of one image.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "windowlayer/CWindowImpl.h"

namespace WTL {

constexpr DWORD BMPBTN_HOVER = 0x00000001;
constexpr DWORD BMPBTN_AUTO3D_SINGLE = 0x00000002;
constexpr DWORD BMPBTN_AUTO3D_DOUBLE = 0x00000004;
constexpr DWORD BMPBTN_AUTOSIZE = 0x00000008;
constexpr DWORD BMPBTN_SHAREIMAGELISTS = 0x00000010;

class CBitmapButton : public ATL::CWindowImpl<CBitmapButton> {
public:
    DECLARE_WND_SUPERCLASS(L"Ostrane.BitmapButton", L"BUTTON")

    explicit CBitmapButton(DWORD extendedStyle = BMPBTN_AUTOSIZE, HIMAGELIST imageList = nullptr);
    ~CBitmapButton() override;

    BOOL SubclassWindow(HWND hwnd);
    HWND Create(HWND parent, ATL::RectArg rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id);

    DWORD GetBitmapButtonExtendedStyle() const { return extendedStyle_; }
    // mask 0 replaces the whole style; returns the previous style.
    DWORD SetBitmapButtonExtendedStyle(DWORD style, DWORD mask = 0);

    HIMAGELIST GetImageList() const { return imageList_; }
    // Takes the list; the list it replaces is destroyed unless shared.
    void SetImageList(HIMAGELIST imageList);
    void SetImages(int normal, int pushed = -1, int focusOrHover = -1, int disabled = -1);
    BOOL SizeToImage();

    // Which image the button shows now (for tests and tools).
    int CurrentImageIndex() const;
    bool IsHovering() const { return hovering_; }

    BEGIN_MSG_MAP(CBitmapButton)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_KEYDOWN, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_KEYUP, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_SETFOCUS, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_ENABLE, OnRedrawAfterDefault)
        MESSAGE_HANDLER(BM_SETSTATE, OnRedrawAfterDefault)
        MESSAGE_HANDLER(WM_UPDATEUISTATE, OnRedrawAfterDefault)
        MESSAGE_HANDLER(ATL::OCM_DRAWITEM, OnReflectedDrawItem)
        MESSAGE_HANDLER(WM_NCDESTROY, OnNcDestroy)
    END_MSG_MAP()

private:
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseMove(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseLeave(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnRedrawAfterDefault(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnReflectedDrawItem(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    void MakeOwnerDrawn();
    void Draw(HDC dc);
    void ReleaseImageList();

    DWORD extendedStyle_;
    HIMAGELIST imageList_;
    int images_[4] = {0, -1, -1, -1};  // normal, pushed, focus or hover, disabled
    bool hovering_ = false;
};

}  // namespace WTL
