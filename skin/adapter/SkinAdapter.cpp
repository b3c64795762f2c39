/*
 * Builds one subclass class per control kind and hooks the owner form's controls named in each
 * kind's list. Tab pages and group-box radio buttons are also hooked, each through the manager
 * that the adapter creates and deletes. Loaded and SkinChanged both search the form again, so
 * controls named or created later are hooked on the next change.
 */
#include "SkinAdapter.h"

#include "AsciiText.h"
#include "CheckControls.h"
#include "ComboBoxSubclass.h"
#include "Control.h"
#include "Exceptions.h"
#include "ExtControls.h"
#include "Form.h"
#include "ListViewSubclass.h"
#include "PageControl.h"
#include "ScrollSubclass.h"
#include "SkinManager.h"
#include "SpeedButtonSubclass.h"
#include "StdSubclasses.h"
#include "TabSubclasses.h"

// A form with this name is never skinned.
const char* const SkinExemptName = "SkinExempt_567823434";

namespace {
// The subclass classes, one per kind, and the tab sheet's for the pages of a listed tab.
const TskSubclassClass ScrollClass = {"TskScrollSubclass", CreateSubclass<TskScrollSubclass>};
const TskSubclassClass ButtonClass = {"TskButtonSubclass", CreateSubclass<TskButtonSubclass>};
const TskSubclassClass SpeedButtonClass = {"TskSpeedButtonSubclass", CreateSubclass<TskSpeedButtonSubclass>};
const TskSubclassClass CheckBoxClass = {"TskCheckBoxSubclass", CreateSubclass<TskCheckBoxSubclass>};
const TskSubclassClass RadioButtonClass = {"TskRadioButtonSubclass", CreateSubclass<TskRadioButtonSubclass>};
const TskSubclassClass EditClass = {"TskEditSubclass", CreateSubclass<TskEditSubclass>};
const TskSubclassClass ComboBoxClass = {"TskComboBoxSubclass", CreateSubclass<TskComboBoxSubclass>};
const TskSubclassClass ListViewClass = {"TskListViewSubclass", CreateSubclass<TskListViewSubclass>};
const TskSubclassClass TabClass = {"TskTabSubclass", CreateSubclass<TskTabSubclass>};
const TskSubclassClass GroupBoxClass = {"TskGroupBoxSubclass", CreateSubclass<TskGroupBoxSubclass>};
const TskSubclassClass PanelClass = {"TskPanelSubclass", CreateSubclass<TskPanelSubclass>};
const TskSubclassClass TabSheetClass = {"TskTabSheetSubclass", CreateSubclass<TskTabSheetSubclass>};

const TskSubclassClass& ClassOfKind(TskControlKind kind)
{
    // Indexed by TskControlKind, so the order here must follow the enum, from skScroll to skPanel.
    static const TskSubclassClass* const classes[ControlKindCount] = {
        &ScrollClass,   &ButtonClass,   &SpeedButtonClass, &CheckBoxClass, &RadioButtonClass, &EditClass,
        &ComboBoxClass, &ListViewClass, &TabClass,         &GroupBoxClass, &PanelClass};
    return *classes[kind];
}

// The first component named name (lower case) among owner's, depth first in owned order.
TComponent* FindOwned(const TComponent* owner, const std::string& name)
{
    for (int index = 0; index < owner->ComponentCount(); ++index) {
        TComponent* component = owner->Components(index);
        // The first match in depth-first order wins, so a nested component can shadow a later one
        // with the same name. The caller must pass name in lower case.
        if (AsciiLowerCase(component->Name()) == name)
            return component;
        if (TComponent* found = FindOwned(component, name))
            return found;
    }
    return nullptr;
}
} // namespace

TskSkinAdapter::TskSkinAdapter(TComponent* owner) : TSkinComponent(owner), FManager(nullptr)
{
    // A container control owning components stands where a frame would: the adapter belongs
    // on the form itself.
    if (dynamic_cast<TContainerControl*>(owner) != nullptr)
        throw Exception(std::string(ClassName()) + " can not place on TFrame");
    FManager = new TskSkinManager(this);
}

TskSkinAdapter::~TskSkinAdapter()
{
    delete FManager;
    FManager = nullptr;
}

void TskSkinAdapter::SetNames(TskControlKind kind, const std::vector<std::string>& names)
{
    FNames[kind].clear();
    // Lower-casing at storage lets the search compare names without regard to case.
    for (const std::string& name : names)
        FNames[kind].push_back(AsciiLowerCase(name));
}

void TskSkinAdapter::Loaded()
{
    // Hooks first, then SkinChanged hooks again and refreshes everything the manager holds.
    HookNamedControls();
    SkinChanged();
    FLoaded = true;
}

void TskSkinAdapter::SkinChanged()
{
    if (FManager == nullptr)
        return;
    HookNamedControls();
    FManager->RefreshAll();
}

void TskSkinAdapter::HookNamedControls()
{
    // FHooking stops re-entry when hooking sends messages that lead back here. Without a manager
    // there is nothing to hook with.
    if (FHooking || FManager == nullptr)
        return;
    FHooking = true;
    try {
        const auto* form = dynamic_cast<const TForm*>(Owner());
        // Skipped for an exempt form, by name or tag, and for a form without a window handle yet.
        // Controls without a handle are skipped too.
        if (form != nullptr && form->Name() != SkinExemptName && form->Tag() != SkinExemptTag
            && form->Handle() != nullptr) {
            for (size_t kind = 0; kind < FNames.size(); ++kind)
                for (const std::string& name : FNames[kind]) {
                    auto* control = dynamic_cast<TControl*>(FindOwned(form, AsciiLowerCase(name)));
                    if (control != nullptr && control->Handle() != nullptr)
                        HookKind(static_cast<TskControlKind>(kind), control);
                }
        }
    } catch (...) {
        // What was hooked stays hooked; a control that cannot be hooked keeps its own look.
    }
    // Reached after the catch as well, so a failed hook never leaves the guard set.
    FHooking = false;
}

void TskSkinAdapter::HookKind(TskControlKind kind, TControl* control)
{
    // Only the scroll and list-view kinds count as scrollable.
    HookWith(control, ClassOfKind(kind), kind == skScroll || kind == skListView);
    if (auto* pages = kind == skTab ? dynamic_cast<TPageControl*>(control) : nullptr) {
        // Each page of a page control gets the tab sheet's subclass as well as the control getting
        // the tab subclass.
        for (int index = 0; index < pages->PageCount(); ++index)
            if (pages->Pages(index)->Handle() != nullptr)
                HookWith(pages->Pages(index), TabSheetClass, false);
    }
    if (auto* group = kind == skGroupBox ? dynamic_cast<TGroupBox*>(control) : nullptr) {
        for (int index = 0; index < group->ControlCount(); ++index) {
            // Only direct child radio buttons of the group box, each with a handle, are hooked.
            auto* radio = dynamic_cast<TRadioButton*>(group->Controls(index));
            if (radio != nullptr && radio->Handle() != nullptr)
                HookWith(radio, RadioButtonClass, false);
        }
    }
}

void TskSkinAdapter::HookWith(TControl* control, const TskSubclassClass& subclassClass, bool scrollable)
{
    const HWND window = control->Handle();
    if (scrollable) {
        // These messages reach the control before its subclass is installed, so the control lays
        // out and paints its frame and bars by itself first.
        SendMessageA(window, WM_NCPAINT, 1, 0);
        SendMessageA(window, WM_SIZE, 0, 0);
    }
    FManager->Hook(control, subclassClass);
    // The whole control is erased and repainted under its new subclass.
    InvalidateRect(window, nullptr, TRUE);
}
