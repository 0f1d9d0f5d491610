// ATL::CComVariant: an owned VARIANT (VariantInit, VariantCopy,
// VariantClear, VariantChangeType), compared with VarCmp.
#pragma once

#include <windows.h>

#include <oleauto.h>

namespace ATL {

class CComVariant : public tagVARIANT {
public:
    CComVariant() { ::VariantInit(this); }
    CComVariant(const VARIANT& source);  // NOLINT
    CComVariant(const CComVariant& source);
    CComVariant(const wchar_t* text);  // NOLINT: VT_BSTR
    CComVariant(bool value);           // NOLINT: VT_BOOL
    CComVariant(int value, VARTYPE type = VT_I4);  // NOLINT: VT_I4 or VT_INT
    CComVariant(long value);           // NOLINT: VT_I4
    CComVariant(unsigned value);       // NOLINT: VT_UI4
    CComVariant(long long value);      // NOLINT: VT_I8
    CComVariant(double value, VARTYPE type = VT_R8);  // NOLINT: VT_R8 or VT_DATE
    ~CComVariant() { ::VariantClear(this); }

    CComVariant& operator=(const CComVariant& source);
    CComVariant& operator=(const VARIANT& source);

    HRESULT Clear() { return ::VariantClear(this); }
    HRESULT Copy(const VARIANT* source);
    HRESULT Attach(VARIANT* source);
    HRESULT Detach(VARIANT* destination);
    // Converts in place, or converts source into this.
    HRESULT ChangeType(VARTYPE type, const VARIANT* source = nullptr);

    // Equal when of the same type and VarCmp finds them equal (empty and
    // null values are equal to their own kind).
    bool operator==(const VARIANT& other) const;
    bool operator!=(const VARIANT& other) const { return !(*this == other); }
};

}  // namespace ATL
