// Control ids of the date-range query panel (template
// IDD_DATE_RANGE_QUERY_PANEL), shared by its resource script and its code.
#pragma once

#define IDC_QUERY_GRID_PLACE 1220
#define IDC_QUERY_START_LABEL 1221
#define IDC_QUERY_START_DATE 1222
#define IDC_QUERY_END_LABEL 1223
#define IDC_QUERY_END_DATE 1224
#define IDC_QUERY_RUN 1217
#define IDC_QUERY_PREVIOUS_PAGE 1266
#define IDC_QUERY_NEXT_PAGE 1267
