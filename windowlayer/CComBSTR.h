// ATL::CComBSTR: an owned BSTR.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <memory>

namespace ATL {

// Owns one BSTR and frees it when it is replaced, emptied or destroyed. Copying allocates a new
// string, while moving, Attach and Detach hand over the pointer itself, so a string has one owner
// at a time.
class CComBSTR {
public:
    BSTR m_str = nullptr;

    CComBSTR() = default;
    CComBSTR(const wchar_t* text) : m_str(text ? ::SysAllocString(text) : nullptr) {}  // NOLINT
    CComBSTR(int length, const wchar_t* text) : m_str(::SysAllocStringLen(text, static_cast<UINT>(length))) {}
    CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
    CComBSTR(CComBSTR&& other) noexcept : m_str(other.Detach()) {}
    ~CComBSTR() { Empty(); }

    CComBSTR& operator=(const CComBSTR& other)
    {
        // addressof is needed because & is overloaded below; without the test, self-assignment
        // would free the string before copying it.
        if (this != std::addressof(other)) {
            Empty();
            m_str = other.Copy();
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& other) noexcept
    {
        if (this != std::addressof(other)) {
            Empty();
            m_str = other.Detach();
        }
        return *this;
    }
    CComBSTR& operator=(const wchar_t* text)
    {
        Empty();
        m_str = text ? ::SysAllocString(text) : nullptr;
        return *this;
    }

    operator BSTR() const { return m_str; }  // NOLINT
    // Nothing is freed here, so the object should be empty before a callee fills it.
    BSTR* operator&() { return &m_str; }  // NOLINT: fills as an out parameter

    unsigned Length() const { return ::SysStringLen(m_str); }
    // Copies by stored length, so characters after an embedded null survive.
    BSTR Copy() const { return m_str ? ::SysAllocStringLen(m_str, ::SysStringLen(m_str)) : nullptr; }
    void Attach(BSTR text)
    {
        Empty();
        m_str = text;
    }
    // The caller must free the result with SysFreeString.
    BSTR Detach()
    {
        BSTR text = m_str;
        m_str = nullptr;
        return text;
    }
    void Empty()
    {
        ::SysFreeString(m_str);
        m_str = nullptr;
    }
};

}  // namespace ATL
