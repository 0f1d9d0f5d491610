// Entry point of the client. Until the main window exists the program only
// sets up its profile and log and reports where it keeps its data.
#include <windows.h>

#include <string>

#include "core/AppProfile.h"
#include "core/Logger.h"
#include "foundation/TextConversion.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    Utils::CAppProfile profile;
    std::wstring text = L"Ostrane ";
    text += profile.productVersion.empty() ? L"(no version)" : profile.productVersion;
    text += L"\n数据目录: ";
    text += pando::Utility::AnsiToWide(profile.dataFolder);
    MessageBoxW(nullptr, text.c_str(), L"Ostrane", MB_OK | MB_ICONINFORMATION);
    return 0;
}
