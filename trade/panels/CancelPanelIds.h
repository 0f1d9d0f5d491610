// Control ids of the cancel panel (template IDD_CANCEL_PANEL) and of the
// today's orders and deals panel (IDD_TODAYS_ORDERS_PANEL), shared by the
// resource script and the code. Both page with "上一页" (1217) and
// "下一页" (1266).
#pragma once

#define IDC_CANCEL_CHECKED 1213
#define IDC_CANCEL_GRID_PLACE 1214
#define IDC_CANCEL_FIRST 1444
#define IDC_CANCEL_ALL 1445
#define IDC_CANCEL_BUYS 1446
#define IDC_CANCEL_SELLS 1447
#define IDC_CANCEL_PREVIOUS_PAGE 1217
#define IDC_CANCEL_NEXT_PAGE 1266

#define IDC_TODAYS_GRID_PLACE 1218
#define IDC_TODAYS_CANCEL 1219
#define IDC_TODAYS_PREVIOUS_PAGE 1217
#define IDC_TODAYS_NEXT_PAGE 1266
