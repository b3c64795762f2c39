#pragma once
// Numbers of the upgrade center's own texts (CenterResources.rc).

#define IDS_COUNTDOWN_BUTTON 65177
#define IDS_UPGRADE_READY 65179
