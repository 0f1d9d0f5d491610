// WTL::CHyperLink: a text link that opens its address (ShellOpen "open",
// SW_SHOWNORMAL) when clicked or when Enter or Space is pressed while it has
// the focus. Drawn in the link colour (the visited colour once opened) in the
// icon-title font, underlined always, never, or only while the mouse is over
// it; the background comes from the parent's WM_CTLCOLORSTATIC. Shows the
// hand cursor and a tooltip with the address.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "windowlayer/CStringW.h"
#include "windowlayer/CWindowImpl.h"

namespace WTL {

constexpr DWORD HLINK_UNDERLINED = 0x00000000;
constexpr DWORD HLINK_NOTUNDERLINED = 0x00000001;
constexpr DWORD HLINK_UNDERLINEHOVER = 0x00000002;
constexpr DWORD HLINK_NOTOOLTIP = 0x00000040;
constexpr DWORD HLINK_SINGLELINE = 0x00000100;

class CHyperLink : public ATL::CWindowImpl<CHyperLink> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.HyperLink", CS_HREDRAW | CS_VREDRAW, -1)

    // The tooltip's text at most: an address can come from outside.
    static constexpr std::size_t kTooltipTextLimit = 1000;

    COLORREF m_clrLink = RGB(0, 0, 255);
    COLORREF m_clrVisited = RGB(128, 0, 128);

    CHyperLink() = default;
    ~CHyperLink() override;

    HWND Create(HWND parent, ATL::RectArg rect, const wchar_t* text = nullptr,
                DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0, UINT id = 0);
    BOOL SubclassWindow(HWND hwnd);

    DWORD GetHyperLinkExtendedStyle() const { return extendedStyle_; }
    DWORD SetHyperLinkExtendedStyle(DWORD style, DWORD mask = 0);

    const CStringW& GetLabel() const { return label_; }
    // Sets the text shown (and the window text).
    void SetLabel(const wchar_t* label);
    const CStringW& GetHyperLink() const { return url_; }
    void SetHyperLink(const wchar_t* url);

    // Size of the label in the link's font.
    BOOL GetIdealSize(SIZE& size) const;
    BOOL GetIdealRect(RECT& rect) const;

    // Opens the address now; true when it was opened.
    bool Navigate();
    bool IsVisited() const { return visited_; }
    bool IsHovering() const { return hovering_; }

    BEGIN_MSG_MAP(CHyperLink)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETFOCUS, OnFocusChange)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnFocusChange)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
        MESSAGE_HANDLER(WM_NCDESTROY, OnNcDestroy)
    END_MSG_MAP()

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnFocusChange(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseMove(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseLeave(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonUp(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnGetDlgCode(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetCursor(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetFont(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnGetFont(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    void Initialise();
    void CreateFonts(HFONT base);
    void DeleteFonts();
    void UpdateTooltip();
    void Draw(HDC dc);
    bool PointOnLabel(POINT point) const;
    bool Underlined() const;

    CStringW label_;
    CStringW url_;
    // What the tooltip shows: the address cut as any text from outside is
    // (the tooltip keeps a pointer to it).
    std::wstring tooltipText_;
    DWORD extendedStyle_ = HLINK_UNDERLINED;
    HFONT font_ = nullptr;
    HFONT underlinedFont_ = nullptr;
    HWND tooltip_ = nullptr;
    bool visited_ = false;
    bool hovering_ = false;
    bool pressed_ = false;
};

}  // namespace WTL
