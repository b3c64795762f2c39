#pragma once
// The skin form: never shown, it carries the skin every window of the client draws from.

#include "Form.h"
#include "SkinData.h"

class TfmGlobal : public TForm {
    VOKARO_CLASS_NAME(TfmGlobal)
public:
    explicit TfmGlobal(TComponent* owner);
    ~TfmGlobal() override;

    void FormCreate(TComponent* Sender);
    // Loads AppPath + "Skins\Full\skin.ini" into sdFull; raises when the file does not exist.
    void LoadSkin();

    TSkinData* sdFull = nullptr;
};

extern TfmGlobal* fmGlobal;

// Creates fmGlobal, owned by the application object, unless it exists. A missing skin file is
// reported and fmGlobal stays, with an empty skin.
void EnsureGlobalForm();
