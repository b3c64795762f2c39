/*
 * The constructor makes sure the class registry exists and registers the four library link
 * classes, so that streams can recreate them by name. It also creates and fills GlobalCommandLine
 * when that is absent. The destructor frees both and resets the globals to null.
 */
#include "UltraLibrary.h"

#include "UltraClassManager.h"
#include "UltraCmdLine.h"
#include "UltraLinkTextIndex.h"

TUltraLibrary::TUltraLibrary()
{
    if (GlobalClassManager == nullptr)
        GlobalClassManager = new TUltraClassManager(nullptr);
    RegisterLinkClass(LinkClassOf<TUltraLinkTextIndexItem>());
    RegisterLinkClass(LinkClassOf<TUltraLinkModule>());
    RegisterLinkClass(LinkClassOf<TUltraItemObject>());
    RegisterLinkClass(LinkClassOf<TUltraLinkObject>());

    if (GlobalCommandLine == nullptr) {
        GlobalCommandLine = new TUltraCommandLine(nullptr);
        GlobalCommandLine->ParseCommandLine();
    }
}

TUltraLibrary::~TUltraLibrary()
{
    delete GlobalCommandLine;
    GlobalCommandLine = nullptr;
    delete GlobalClassManager;
    GlobalClassManager = nullptr;
}
