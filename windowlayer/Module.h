// The instance handle that dialog templates, bitmaps, icons and strings are
// loaded from: the one WTL::CAppModule::Init was given, or the executable's.
#pragma once

#include <windows.h>

namespace ATL {

HINSTANCE GetModuleInstance();
HINSTANCE GetResourceInstance();
void SetModuleInstance(HINSTANCE instance);

}  // namespace ATL
