// The program's run function: the profile, the main window and the message
// loop of the user-interface thread. wWinMain (Main.cpp) calls it between
// the set-up and tear-down of COM, the common controls and the module.
#pragma once

namespace WTL {
class CAppModule;
}

namespace Shell {

// Runs the program; the exit code is the one that ended the message loop,
// or, when the main window did not come up, the code of a quit posted
// meanwhile (2 for a cancelled login), else 0.
int Run(WTL::CAppModule& module, const wchar_t* commandLine);

}  // namespace Shell
