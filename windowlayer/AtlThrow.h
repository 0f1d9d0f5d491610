// ATL::AtlThrow: raises an HRESULT as a C++ exception (the grid reports rows
// out of range this way). Window procedures catch it like any exception.
#pragma once

#include <windows.h>

#include <exception>

namespace ATL {

class CAtlException : public std::exception {
public:
    explicit CAtlException(HRESULT result) : m_hr(result) {}
    const char* what() const noexcept override;
    operator HRESULT() const { return m_hr; }  // NOLINT

    HRESULT m_hr;
};

[[noreturn]] void AtlThrow(HRESULT result);

}  // namespace ATL
