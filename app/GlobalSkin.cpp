/*
 * Holds the hidden skin form whose TSkinData every client window draws from. Its OnCreate handler
 * calls LoadSkin, which loads a skin file from the program folder. EnsureGlobalForm makes the
 * single instance, owned by Application, and creates its handle.
 */
#include "GlobalSkin.h"

#include "Application.h"
#include "ApplicationPaths.h"
#include "Exceptions.h"
#include "FileSystem.h"

TfmGlobal* fmGlobal = nullptr;

TfmGlobal::TfmGlobal(TComponent* owner) : TForm(owner)
{
    SetName("fmGlobal");
    // A popup style without a caption, for a window that is never shown.
    FStyle = WS_POPUP;
    sdFull = new TSkinData(this);
    sdFull->SetName("sdFull");
    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
}

TfmGlobal::~TfmGlobal()
{
    DestroyHandle();
    if (fmGlobal == this)
        fmGlobal = nullptr;
}

void TfmGlobal::FormCreate(TComponent*)
{
    LoadSkin();
}

void TfmGlobal::LoadSkin()
{
    // With AppPath "C:\Prog\" the file is "C:\Prog\Skins\Full\skin.ini".
    const std::string fileName = AppPath + "Skins\\" + "Full\\skin.ini";
    if (!FileExists(fileName))
        throw Exception("Skin file is not found!");
    sdFull->LoadFromFile(fileName);
}

void EnsureGlobalForm()
{
    // A second call keeps the existing form and its skin.
    if (fmGlobal != nullptr)
        return;
    fmGlobal = new TfmGlobal(Application);
    fmGlobal->CreateHandle();
}
