/*
 * Holds one instance handle for the process; while it is null, lookups fall back to the handle of
 * the executable.
 */
#include "windowlayer/Module.h"

namespace ATL {
namespace {

HINSTANCE g_moduleInstance = nullptr;

}  // namespace

HINSTANCE GetModuleInstance()
{
    return g_moduleInstance != nullptr ? g_moduleInstance : ::GetModuleHandleW(nullptr);
}

HINSTANCE GetResourceInstance()
{
    return GetModuleInstance();
}

void SetModuleInstance(HINSTANCE instance)
{
    g_moduleInstance = instance;
}

}  // namespace ATL
