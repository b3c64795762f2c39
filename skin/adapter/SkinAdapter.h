#pragma once
// The skin adapter: placed on a form, it skins the form's controls named in its lists, one
// list per kind of control, through its skin manager.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "SkinComponent.h"

class TControl;
class TskSkinManager;
struct TskSubclassClass;

// The kinds of control the adapter skins, in the order it hooks them.
enum TskControlKind {
    skScroll,
    skButton,
    skSpeedButton,
    skCheckBox,
    skRadioButton,
    skEdit,
    skComboBox,
    skListView,
    skTab,
    skGroupBox,
    skPanel,
};
constexpr int ControlKindCount = skPanel + 1;

// An owner form with this name, or with ExemptTag, is never skinned.
extern const char* const SkinExemptName;
constexpr int SkinExemptTag = 99;

class TskSkinAdapter : public TSkinComponent {
    VOKARO_CLASS_NAME(TskSkinAdapter)
public:
    // Raises when the owner is a container control rather than a form.
    explicit TskSkinAdapter(TComponent* owner);
    ~TskSkinAdapter() override;

    bool AutoAddNames() const { return FAutoAddNames; }
    // Without a design mode the runtime only stores the value.
    void SetAutoAddNames(bool autoAddNames) { FAutoAddNames = autoAddNames; }
    bool TabsBGTransparent() const { return FTabsBGTransparent; }
    void SetTabsBGTransparent(bool transparent) { FTabsBGTransparent = transparent; }

    // The names of the controls of one kind to skin, stored in lower case.
    const std::vector<std::string>& Names(TskControlKind kind) const { return FNames[kind]; }
    void SetNames(TskControlKind kind, const std::vector<std::string>& names);

    const std::string& VScrollSkinDataName() const { return FVScrollSkinDataName; }
    void SetVScrollSkinDataName(const std::string& name) { FVScrollSkinDataName = name; }
    const std::string& HScrollSkinDataName() const { return FHScrollSkinDataName; }
    void SetHScrollSkinDataName(const std::string& name) { FHScrollSkinDataName = name; }
    const std::string& ButtonSkinDataName() const { return FButtonSkinDataName; }
    void SetButtonSkinDataName(const std::string& name) { FButtonSkinDataName = name; }
    const std::string& SpeedButtonSkinDataName() const { return FSpeedButtonSkinDataName; }
    void SetSpeedButtonSkinDataName(const std::string& name) { FSpeedButtonSkinDataName = name; }
    bool ButtonUseSkinSize() const { return FButtonUseSkinSize; }
    void SetButtonUseSkinSize(bool useSkinSize) { FButtonUseSkinSize = useSkinSize; }
    bool SpeedButtonUseSkinSize() const { return FSpeedButtonUseSkinSize; }
    void SetSpeedButtonUseSkinSize(bool useSkinSize) { FSpeedButtonUseSkinSize = useSkinSize; }
    // Reads "SkinAdapter Version 1.00"; there is nothing to write.
    std::string Version() const { return "SkinAdapter Version 1.00"; }

    bool IsLoaded() const { return FLoaded; }
    void Loaded() override;
    // The skin changed: hooks the named controls again and repaints the skinned ones.
    void SkinChanged();
    // Finds the named controls on the owner form and hooks each with its kind's subclass.
    void HookNamedControls();

    TskSkinManager* Manager() const { return FManager; }

protected:
    void SkinDataChanged() override { SkinChanged(); }

private:
    void HookKind(TskControlKind kind, TControl* control);
    void HookWith(TControl* control, const TskSubclassClass& subclassClass, bool scrollable);

    bool FAutoAddNames = false;
    bool FTabsBGTransparent = false;
    std::string FVScrollSkinDataName = "vscrollbar";
    std::string FHScrollSkinDataName = "hscrollbar";
    std::string FButtonSkinDataName = "resizebutton";
    std::string FSpeedButtonSkinDataName = "resizebutton";
    bool FButtonUseSkinSize = false;
    bool FSpeedButtonUseSkinSize = false;
    std::array<std::vector<std::string>, ControlKindCount> FNames;
    TskSkinManager* FManager;
    bool FLoaded = false;
    bool FHooking = false;
};
