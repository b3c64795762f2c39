#pragma once
// Makes the skin engine's components known to window designs: TSkinData, TSkinForm,
// TSkinPanel, TSkinButton, TSkinPopupMenu and TSkinTrayIcon. Menu items are added in code
// (TSkinMenuItem), since a design places only controls and actions in their holders.

void RegisterSkinDesignClasses();
