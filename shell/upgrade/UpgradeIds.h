// Control ids of the upgrade dialog (template IDD_UPGRADE), shared by its
// resource script and its code.
#pragma once

#define IDC_UPGRADE_PROGRESS 1276
#define IDC_UPGRADE_STATUS 1277
