// WTL::CWinDataExchange<T>: moves values between a window's members and its
// controls through a map:
//
//   BEGIN_DDX_MAP(CLoginDlg)
//       DDX_TEXT(1125, account)          // CStringW or std::wstring
//       DDX_TEXT_LEN(1126, password, 32)
//       DDX_INT(1127, quantity)          // signed, Get/SetDlgItemInt
//       DDX_FLOAT_P(1125, price, 2)      // "%.*f" out, strict parse in
//       DDX_CHECK(1128, rememberAccount) // int 0/1
//       DDX_CONTROL_HANDLE(1125, combo)  // HWND or CWindow, attached once
//       DDX_CONTROL(1, okButton)         // subclassed once (CWindowImpl)
//   END_DDX_MAP()
//
// DoDataExchange(FALSE) writes the members into the controls,
// DoDataExchange(TRUE) reads them back. The entries run in order and stop at
// the first failure, which beeps (MessageBeep(0xFFFFFFFF)), puts the focus on
// the failing control (T may override OnDataExchangeError) and makes
// DoDataExchange return FALSE. An integer that does not convert is still
// stored (as 0) before the exchange fails.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "windowlayer/CStringW.h"
#include "windowlayer/CWindow.h"
#include "windowlayer/DataExchangeParsing.h"
#include "windowlayer/WideFormat.h"

namespace WTL {

// Gives a window class T the exchange functions that its DDX map calls. The map macros build
// DoDataExchange inside T; an entry passes its control id, its member and the direction to a
// function here, with the overload chosen by the member's type. Steps that report failure end in
// Check, which calls T's OnDataExchangeError and returns FALSE so that the map stops. T must
// derive from this class and have an m_hWnd naming the window that holds the controls.
template <class T>
class CWinDataExchange {
public:
    // Check calls this through T, so a version declared in T hides it without being virtual.
    void OnDataExchangeError(UINT id, BOOL /*save*/)
    {
        ::MessageBeep(0xFFFFFFFF);
        ::SetFocus(::GetDlgItem(Owner(), static_cast<int>(id)));
    }

    BOOL DDX_Text(UINT id, CStringW& value, BOOL save, int maxLength = 0)
    {
        if (!save) {
            return Check(id, save, ATL::CWindow(Owner()).SetDlgItemText(static_cast<int>(id), value) != FALSE);
        }
        HWND control = ::GetDlgItem(Owner(), static_cast<int>(id));
        if (control == nullptr) {
            return Check(id, save, false);
        }
        ATL::CWindow(control).GetWindowText(value);
        // The limit is tested after value is stored: with maxLength 32, a text of 33 characters
        // fails but is already in the member. 0 or less means no limit.
        return Check(id, save, maxLength <= 0 || value.GetLength() <= maxLength);
    }

    BOOL DDX_Text(UINT id, std::wstring& value, BOOL save, int maxLength = 0)
    {
        CStringW text(value);
        const BOOL ok = DDX_Text(id, text, save, maxLength);
        if (save) {
            // If the control is missing, text still holds the old value, so this puts it back
            // unchanged.
            value = text.GetStdString();
        }
        return ok;
    }

    BOOL DDX_Int(UINT id, int& value, BOOL save, BOOL isSigned = TRUE)
    {
        if (!save) {
            return Check(id, save, ::SetDlgItemInt(Owner(), static_cast<int>(id), static_cast<UINT>(value), isSigned) != FALSE);
        }
        BOOL translated = FALSE;
        value = static_cast<int>(::GetDlgItemInt(Owner(), static_cast<int>(id), &translated, isSigned));
        // 0 is also a valid number, so only translated tells a typed 0 from text that did not
        // convert.
        return Check(id, save, translated != FALSE);
    }

    // The bits pass through int and back without loss: 4000000000 travels as -294967296, and
    // isSigned FALSE has it shown as unsigned.
    BOOL DDX_UInt(UINT id, UINT& value, BOOL save)
    {
        int signedValue = static_cast<int>(value);
        const BOOL ok = DDX_Int(id, signedValue, save, FALSE);
        value = static_cast<UINT>(signedValue);
        return ok;
    }

    template <class Number>
    BOOL DDX_Float(UINT id, Number& value, BOOL save, int precision)
    {
        if (!save) {
            const std::wstring text = ATL::FormatWide(L"%.*f", precision, static_cast<double>(value));
            return Check(id, save, ::SetDlgItemTextW(Owner(), static_cast<int>(id), text.c_str()) != FALSE);
        }
        wchar_t buffer[kDataExchangeNumberLength + 1] = {};
        // A missing control would read like an empty one, so it is ruled out first.
        if (::GetDlgItem(Owner(), static_cast<int>(id)) == nullptr) {
            return Check(id, save, false);
        }
        ::GetDlgItemTextW(Owner(), static_cast<int>(id), buffer, kDataExchangeNumberLength + 1);
        double parsed = 0.0;
        // On a failed parse value keeps its old number, unlike in DDX_Int.
        if (!ParseDataExchangeDouble(buffer, parsed)) {
            return Check(id, save, false);
        }
        value = static_cast<Number>(parsed);
        return TRUE;
    }

    BOOL DDX_Check(UINT id, int& value, BOOL save)
    {
        if (!save) {
            return Check(id, save, ::CheckDlgButton(Owner(), static_cast<int>(id), static_cast<UINT>(value)) != FALSE);
        }
        // IsDlgButtonChecked gives 0 for a missing control as well as for an unchecked one, so
        // existence is tested separately.
        if (::GetDlgItem(Owner(), static_cast<int>(id)) == nullptr) {
            return Check(id, save, false);
        }
        value = static_cast<int>(::IsDlgButtonChecked(Owner(), static_cast<int>(id)));
        return TRUE;
    }

    BOOL DDX_Check(UINT id, bool& value, BOOL save)
    {
        int state = value ? BST_CHECKED : BST_UNCHECKED;
        const BOOL ok = DDX_Check(id, state, save);
        // A three-state button in the indeterminate state reads as false.
        value = state == BST_CHECKED;
        return ok;
    }

    BOOL DDX_ControlHandle(UINT id, HWND& handle, BOOL save)
    {
        // Looked up only while writing and while handle is null; a control that is not found
        // leaves it null, and the next write tries again. The entry succeeds either way.
        if (!save && handle == nullptr) {
            handle = ::GetDlgItem(Owner(), static_cast<int>(id));
        }
        return TRUE;
    }

    BOOL DDX_ControlHandle(UINT id, ATL::CWindow& window, BOOL save)
    {
        return DDX_ControlHandle(id, window.m_hWnd, save);
    }

    template <class Control>
    BOOL DDX_Control(UINT id, Control& control, BOOL save)
    {
        // The null test keeps a control that already has a window from being subclassed again on
        // later writes.
        if (!save && control.m_hWnd == nullptr) {
            control.SubclassWindow(::GetDlgItem(Owner(), static_cast<int>(id)));
        }
        return TRUE;
    }

private:
    HWND Owner() const { return static_cast<const T*>(this)->m_hWnd; }

    BOOL Check(UINT id, BOOL save, bool ok)
    {
        if (!ok) {
            static_cast<T*>(this)->OnDataExchangeError(id, save);
        }
        return ok ? TRUE : FALSE;
    }
};

}  // namespace WTL

#define BEGIN_DDX_MAP(...)                                                            \
    BOOL DoDataExchange(BOOL bSaveAndValidate = FALSE, UINT nCtlID = static_cast<UINT>(-1)) \
    {                                                                                 \
        (void)bSaveAndValidate;                                                       \
        (void)nCtlID;

// With the default nCtlID of -1 every entry is eligible; otherwise only those with that id run,
// and an id that matches none still ends in TRUE.
#define OSTRANE_DDX_ENTRY(nID, call)                                         \
    if (nCtlID == static_cast<UINT>(-1) || nCtlID == static_cast<UINT>(nID)) { \
        if (!(call)) return FALSE;                                           \
    }

// this-> is needed when the window class is itself a template, since names from a dependent base
// are not found without it.
#define DDX_TEXT(nID, var) OSTRANE_DDX_ENTRY(nID, this->DDX_Text(nID, var, bSaveAndValidate))
#define DDX_TEXT_LEN(nID, var, len) OSTRANE_DDX_ENTRY(nID, this->DDX_Text(nID, var, bSaveAndValidate, len))
#define DDX_INT(nID, var) OSTRANE_DDX_ENTRY(nID, this->DDX_Int(nID, var, bSaveAndValidate, TRUE))
#define DDX_UINT(nID, var) OSTRANE_DDX_ENTRY(nID, this->DDX_UInt(nID, var, bSaveAndValidate))
#define DDX_FLOAT(nID, var) OSTRANE_DDX_ENTRY(nID, this->DDX_Float(nID, var, bSaveAndValidate, 2))
#define DDX_FLOAT_P(nID, var, precision) OSTRANE_DDX_ENTRY(nID, this->DDX_Float(nID, var, bSaveAndValidate, precision))
#define DDX_CHECK(nID, var) OSTRANE_DDX_ENTRY(nID, this->DDX_Check(nID, var, bSaveAndValidate))
#define DDX_CONTROL_HANDLE(nID, obj) OSTRANE_DDX_ENTRY(nID, this->DDX_ControlHandle(nID, obj, bSaveAndValidate))
#define DDX_CONTROL(nID, obj) OSTRANE_DDX_ENTRY(nID, this->DDX_Control(nID, obj, bSaveAndValidate))

#define END_DDX_MAP() \
    return TRUE;      \
    }
