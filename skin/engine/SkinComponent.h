#pragma once
// The base of components that draw from skin data without a window of their own (a popup
// menu, the skin adapter): the SkinData property and a notification after each change of it.

#include "Component.h"
#include "SkinData.h"

class TSkinComponent : public TComponent {
public:
    explicit TSkinComponent(TComponent* owner) : TComponent(owner) {}

    TSkinData* SkinData() const { return FSkin.Get(); }
    void SetSkinData(TSkinData* skin) { FSkin.Set(skin); }

protected:
    // The skin data was set, loaded, cleared or freed (SkinData() is then null).
    virtual void SkinDataChanged() {}

private:
    TSkinLink FSkin{[this](TSkinData*) { SkinDataChanged(); }};
};
