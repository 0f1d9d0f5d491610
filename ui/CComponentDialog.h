// Utils::CComponentDialog<T, background>: the mix-in of every dialog, bar,
// page and panel (except the main window and the upgrade and about dialogs).
// It paints the client area in `background` (0x00BBGGRR), gives WM_SIZE to
// T::Layout(cx, cy) and colours static controls registered with SetCtlColor;
// a static that was never registered keeps the system colours. Chain it
// last from T's map (Dialogs::CDialogBase chains it itself).
#pragma once

#include <windows.h>

#include <map>

#include "windowlayer/MessageMap.h"

namespace Utils {

template <class T, COLORREF background>
class CComponentDialog {
public:
    HWND hostWindow = nullptr;  // set by the window that hosts this one
    std::map<HWND, COLORREF> textColors;
    std::map<HWND, COLORREF> backColors;
    std::map<HWND, HBRUSH> brushes;  // not owned
    HBRUSH backgroundBrush;

    CComponentDialog() : backgroundBrush(::CreateSolidBrush(background)) {}
    ~CComponentDialog() { ::DeleteObject(backgroundBrush); }
    CComponentDialog(const CComponentDialog&) = delete;
    CComponentDialog& operator=(const CComponentDialog&) = delete;

    // Registers the control (found by id) with its colours and the default
    // brush (the background brush, or the white brush of
    // Dialogs::CDialogBase), replacing an earlier registration.
    void SetCtlColor(int controlId, COLORREF text, COLORREF back)
    {
        SetCtlColor(controlId, text, back, defaultControlBrush_ != nullptr ? defaultControlBrush_ : backgroundBrush);
    }

    // The same with a brush the caller keeps owning.
    void SetCtlColor(int controlId, COLORREF text, COLORREF back, HBRUSH brush)
    {
        HWND control = ::GetDlgItem(static_cast<T*>(this)->m_hWnd, controlId);
        textColors[control] = text;
        backColors[control] = back;
        brushes[control] = brush;
    }

    COLORREF GetTextColor(HWND control) const { return Lookup(textColors, control); }
    COLORREF GetBkColor(HWND control) const { return Lookup(backColors, control); }
    HBRUSH GetBrush(HWND control) const { return Lookup(brushes, control); }

    // T's layout on WM_SIZE; windows without one do nothing.
    void Layout(int, int) {}

    BEGIN_MSG_MAP(CComponentDialog)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
    END_MSG_MAP()

protected:
    HBRUSH defaultControlBrush_ = nullptr;

    void FillBackground(HDC dc)
    {
        RECT client{};
        ::GetClientRect(static_cast<T*>(this)->m_hWnd, &client);
        ::FillRect(dc, &client, backgroundBrush);
    }

private:
    template <class Value>
    static Value Lookup(const std::map<HWND, Value>& map, HWND control)
    {
        const auto found = map.find(control);
        return found == map.end() ? Value{} : found->second;
    }

    LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        FillBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    }

    LRESULT OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        static_cast<T*>(this)->Layout(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    }

    LRESULT OnCtlColorStatic(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        HWND control = reinterpret_cast<HWND>(lParam);
        const auto text = textColors.find(control);
        if (text == textColors.end()) {
            handled = FALSE;
            return 0;
        }
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, text->second);
        ::SetBkColor(dc, GetBkColor(control));
        return reinterpret_cast<LRESULT>(GetBrush(control));
    }
};

}  // namespace Utils
