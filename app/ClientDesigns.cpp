/*
 * Registers the skin classes and TClientLabel with the design loader so that form designs naming
 * them can load.
 */
#include "ClientDesigns.h"

#include "ClientLabel.h"
#include "FormLoader.h"
#include "SkinDesignClasses.h"

void RegisterClientDesignClasses()
{
    RegisterSkinDesignClasses();
    RegisterDesignClass<TClientLabel>();
}
