// Control ids of the risk notice (template IDD_RISK_MESSAGE), shared by its
// resource script and its code.
#pragma once

#define IDC_RISK_CLOSE 1266
#define IDC_RISK_TITLE 1299
#define IDC_RISK_REMIND_NOT_TODAY 1300
#define IDC_RISK_HEADING 1301
#define IDC_RISK_TEXT 1302
