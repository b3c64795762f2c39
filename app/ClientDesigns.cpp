#include "ClientDesigns.h"

#include "ClientLabel.h"
#include "FormLoader.h"
#include "SkinButton.h"
#include "SkinForm.h"
#include "SkinPanel.h"

void RegisterClientDesignClasses()
{
    RegisterDesignClass<TClientLabel>();
    RegisterDesignClass<TSkinButton>();
    RegisterDesignClass<TSkinForm>();
    RegisterDesignClass<TSkinPanel>();
}
