/*
 * Wraps a VARIANT with typed constructors, copying, ownership transfer, conversion and comparison.
 * Constructors initialise the variant before setting its tag and the matching union member. Copies
 * go through VariantCopy, which duplicates strings, while Attach and Detach move the raw contents
 * and leave the giver empty.
 */
#include "windowlayer/CComVariant.h"

namespace ATL {

CComVariant::CComVariant(const VARIANT& source)
{
    ::VariantInit(this);
    ::VariantCopy(this, const_cast<VARIANT*>(&source));
}

// VariantCopy clears its destination first, so the variant must be initialised before it, or
// leftover bytes could be taken for something to free.
CComVariant::CComVariant(const CComVariant& source) : tagVARIANT()
{
    ::VariantInit(this);
    ::VariantCopy(this, const_cast<CComVariant*>(&source));
}

CComVariant::CComVariant(const wchar_t* text)
{
    ::VariantInit(this);
    vt = VT_BSTR;
    bstrVal = ::SysAllocString(text ? text : L"");
}

CComVariant::CComVariant(bool value)
{
    ::VariantInit(this);
    vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the bool cannot be stored directly.
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

CComVariant::CComVariant(int value, VARTYPE type)
{
    ::VariantInit(this);
    // A type other than VT_INT is not refused but stored as VT_I4.
    vt = type == VT_INT ? VT_INT : VT_I4;
    if (vt == VT_INT) {
        intVal = value;
    } else {
        lVal = value;
    }
}

CComVariant::CComVariant(long value)
{
    ::VariantInit(this);
    vt = VT_I4;
    lVal = value;
}

CComVariant::CComVariant(unsigned value)
{
    ::VariantInit(this);
    vt = VT_UI4;
    ulVal = value;
}

CComVariant::CComVariant(long long value)
{
    ::VariantInit(this);
    vt = VT_I8;
    llVal = value;
}

CComVariant::CComVariant(double value, VARTYPE type)
{
    ::VariantInit(this);
    // A date is also a double, so only the tag tells the two apart; a type other than VT_DATE
    // gives VT_R8.
    vt = type == VT_DATE ? VT_DATE : VT_R8;
    if (vt == VT_DATE) {
        date = value;
    } else {
        dblVal = value;
    }
}

CComVariant& CComVariant::operator=(const CComVariant& source)
{
    if (this != &source) {
        ::VariantCopy(this, const_cast<CComVariant*>(&source));
    }
    return *this;
}

CComVariant& CComVariant::operator=(const VARIANT& source)
{
    if (static_cast<const VARIANT*>(this) != &source) {
        ::VariantCopy(this, const_cast<VARIANT*>(&source));
    }
    return *this;
}

HRESULT CComVariant::Copy(const VARIANT* source)
{
    return ::VariantCopy(this, const_cast<VARIANT*>(source));
}

HRESULT CComVariant::Attach(VARIANT* source)
{
    const HRESULT cleared = ::VariantClear(this);
    // On failure the source is left untouched and still owns its contents.
    if (FAILED(cleared)) {
        return cleared;
    }
    *static_cast<VARIANT*>(this) = *source;
    // Only the tag is reset: VariantClear would free the string or object that this variant has
    // just taken over.
    source->vt = VT_EMPTY;
    return S_OK;
}

HRESULT CComVariant::Detach(VARIANT* destination)
{
    const HRESULT cleared = ::VariantClear(destination);
    if (FAILED(cleared)) {
        return cleared;
    }
    *destination = *static_cast<VARIANT*>(this);
    // The destination owns the contents now, so they must not be cleared here.
    vt = VT_EMPTY;
    return S_OK;
}

HRESULT CComVariant::ChangeType(VARTYPE type, const VARIANT* source)
{
    // A null source converts this variant in place.
    VARIANT* from = const_cast<VARIANT*>(source != nullptr ? source : static_cast<VARIANT*>(this));
    return ::VariantChangeType(this, from, 0, type);
}

bool CComVariant::operator==(const VARIANT& other) const
{
    if (static_cast<const VARIANT*>(this) == &other) {
        return true;
    }
    // No conversion is tried: VT_I4 holding 5 and VT_R8 holding 5.0 are unequal.
    if (vt != other.vt) {
        return false;
    }
    // VarCmp reports nulls as VARCMP_NULL, not as equal, so two nulls are settled before it.
    if (vt == VT_EMPTY || vt == VT_NULL) {
        return true;
    }
    const HRESULT comparison = ::VarCmp(const_cast<CComVariant*>(this), const_cast<VARIANT*>(&other),
                                        LOCALE_USER_DEFAULT, 0);
    // A failed comparison also counts as unequal.
    return comparison == static_cast<HRESULT>(VARCMP_EQ);
}

}  // namespace ATL
