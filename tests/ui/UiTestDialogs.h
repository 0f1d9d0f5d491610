// Ids of the test templates in ui_tests.rc.
#pragma once

#define IDD_UI_HOST 950
#define IDD_UI_CHILD 951
#define IDD_UI_FORM 952
#define IDC_UI_PLACEHOLDER_A 1000
#define IDC_UI_PLACEHOLDER_B 1001
#define IDC_UI_REGISTERED 1005
#define IDC_UI_UNREGISTERED 1006
#define IDC_UI_EDIT 1125
#define IDC_UI_OTHER_EDIT 1126
#define IDC_UI_PREVIOUS 1217
#define IDC_UI_NEXT 1266
