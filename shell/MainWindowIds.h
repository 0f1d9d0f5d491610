// Placeholder controls of the main window's template (IDD_MAINDLG) and its
// timers. Plain #defines: resources/shell_main.rc reads them too.
#pragma once

#define IDC_MAIN_TITLEBAR_PLACE 1000
#define IDC_MAIN_TOOLBAR_PLACE 1001
#define IDC_MAIN_STATUSBAR_PLACE 1003
#define IDC_MAIN_PAGE_AREA 1010
#define IDC_MAIN_TRADE_PLACE 1148

// The hourly version check.
#define ID_TIMER_VERSION_CHECK 9
