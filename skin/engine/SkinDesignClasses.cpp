/*
 * Makes the skin engine's components known to the form loader, so designed forms can create them
 * by class.
 */
#include "SkinDesignClasses.h"

#include "FormLoader.h"
#include "SkinButton.h"
#include "SkinData.h"
#include "SkinForm.h"
#include "SkinPanel.h"
#include "SkinPopupMenu.h"
#include "SkinTrayIcon.h"

void RegisterSkinDesignClasses()
{
    RegisterDesignClass<TSkinData>();
    RegisterDesignClass<TSkinForm>();
    RegisterDesignClass<TSkinPanel>();
    RegisterDesignClass<TSkinButton>();
    RegisterDesignClass<TSkinPopupMenu>();
    RegisterDesignClass<TSkinTrayIcon>();
}
