// Control ids of the chart window (template 236) and its indicator message.
// Included by resources/views.rc as well.
#pragma once

#define IDC_CHART_PAGE_TIMESHARE 1035
#define IDC_CHART_PAGE_ANALYSIS 1036
#define IDC_CHART_PAGE_F10 1037
#define IDC_CHART_PAGE_TICKS 1038
#define IDC_CHART_PAGE_PRICE_TABLE 1039
#define IDC_CHART_TOOLBAR_HOLDER 1040
#define IDC_CHART_INFO_HOLDER 1041
#define IDC_CHART_CHART_HOLDER 1042
#define IDC_CHART_INDICATOR_HOLDER 1043
#define IDC_CHART_DETAIL_HOLDER 1119

// wParam: the indicator kind.
#define WM_SELECT_INDICATOR (WM_USER + 10001)

// The indicator bar (template 249): its tab buttons.
#define IDC_INDICATOR_TAB_B_LEFT 1217
#define IDC_INDICATOR_TAB_A_LEFT 1303
#define IDC_INDICATOR_TAB_A_RIGHT 1266
#define IDC_INDICATOR_TAB_B_RIGHT 1304
