/*
 * Throws an HRESULT as a C++ exception whose text names two codes and lumps the rest together.
 */
#include "windowlayer/AtlThrow.h"

namespace ATL {

const char* CAtlException::what() const noexcept
{
    return m_hr == E_INVALIDARG ? "E_INVALIDARG" : m_hr == E_OUTOFMEMORY ? "E_OUTOFMEMORY" : "HRESULT failure";
}

void AtlThrow(HRESULT result)
{
    throw CAtlException(result);
}

}  // namespace ATL
