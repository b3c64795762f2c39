/*
 * Turns a parsed design into live components of a form. LoadFormDesign reads the text and hands
 * the tree to a TFormLoader. The loader first creates every nested object depth-first through the
 * class registry, then names and places each one. Only after that does it set the form's own
 * properties, and then those of each created component in creation order. Setting properties once
 * everything exists lets a property look up any component by name, wherever that component sits in
 * the design.
 */
#include "FormLoader.h"

#include <map>
#include <vector>

#include "Action.h"
#include "ExtControls.h"
#include "StdControls.h"
#include "Timer.h"

namespace {
// One registry entry: the class's static name, mapped to a factory that creates an instance owned
// by the given component.
template <class T>
std::pair<const std::string, TDesignClassFactory> Entry()
{
    return {T::StaticClassName, [](TComponent* owner) -> TComponent* { return new T(owner); }};
}

std::map<std::string, TDesignClassFactory>& DesignClasses()
{
    // Built on first use, so RegisterDesignClass called from another static initializer still
    // finds the map ready.
    static std::map<std::string, TDesignClassFactory> classes = {
        Entry<TAction>(), Entry<TActionList>(), Entry<TBevel>(), Entry<TButton>(),      Entry<TEdit>(),
        Entry<TGroupBox>(), Entry<TImage>(),    Entry<TLabel>(), Entry<TMemo>(), Entry<TPanel>(),
        Entry<TProgressBar>(), Entry<TTimer>(),
    };
    return classes;
}

class TFormLoader : public TDesignContext {
public:
    explicit TFormLoader(TForm& form) : FForm(form) {}

    void Load(const TDesignObject& root)
    {
        // The root must describe this very form class, and its own name becomes the form's name.
        if (root.ClassName != FForm.ClassName())
            throw EReadError(Format("The design describes a %s, not a %s", root.ClassName.c_str(), FForm.ClassName()));
        FForm.SetName(root.Name);
        CreateChildren(root, &FForm);
        // Properties are set only after all components exist, so references between components
        // resolve. The form's own properties go first.
        SetProperties(FForm, root);
        // FCreated points into the children of root, so root must outlive this loop;
        // LoadFormDesign keeps it alive for the whole call.
        for (const auto& created : FCreated)
            SetProperties(*created.first, *created.second);
        FForm.Bindings().CheckFields(FForm);
    }

    TComponent& Component(const std::string& name) const override
    {
        TComponent* component = Find(name);
        if (component == nullptr)
            throw EReadError(Format("Component %s not found", name.c_str()));
        return *component;
    }

    const TDesignEvent& Event(const std::string& name) const override { return FForm.Bindings().Event(name); }

private:
    // A linear search by name among the components the form owns, giving null when none matches.
    TComponent* Find(const std::string& name) const
    {
        for (int i = 0; i < FForm.ComponentCount(); ++i)
            if (FForm.Components(i)->Name() == name)
                return FForm.Components(i);
        return nullptr;
    }

    void CreateChildren(const TDesignObject& object, TComponent* container)
    {
        for (const TDesignObject& child : object.Children) {
            const auto found = DesignClasses().find(child.ClassName);
            if (found == DesignClasses().end())
                throw EReadError(Format("Line %d: class %s not found", child.Line, child.ClassName.c_str()));
            // Names must be unique among the form's components, because Find returns the first
            // match and properties refer to components by name.
            if (Find(child.Name) != nullptr)
                throw EReadError(
                    Format("Line %d: a component named %s already exists", child.Line, child.Name.c_str()));
            // Every component is owned by the form, whatever object holds it in the design; the
            // container decides only its placement.
            TComponent* component = found->second(&FForm);
            component->SetName(child.Name);
            // Recorded before recursing, so FCreated follows the design depth-first and a parent's
            // properties are set before its children's.
            FCreated.emplace_back(component, &child);
            Place(*component, container, child);
            FForm.Bindings().ComponentCreated(*component);
            CreateChildren(child, component);
        }
    }

    // A control needs a container that is a TWinParent, and an action may sit in an action list.
    // Any other component, or an action outside a list, may only sit directly in the form.
    void Place(TComponent& component, TComponent* container, const TDesignObject& object)
    {
        if (auto* control = dynamic_cast<TControl*>(&component)) {
            auto* parent = dynamic_cast<TWinParent*>(container);
            if (parent == nullptr)
                throw EReadError(Format("Line %d: %s cannot hold the control %s", object.Line,
                                        container->Name().c_str(), object.Name.c_str()));
            control->SetParent(parent);
            return;
        }
        auto* list = dynamic_cast<TActionList*>(container);
        auto* action = dynamic_cast<TAction*>(&component);
        if (list != nullptr && action != nullptr)
            action->SetActionList(list);
        else if (container != &FForm)
            throw EReadError(
                Format("Line %d: %s cannot hold %s", object.Line, container->Name().c_str(), object.Name.c_str()));
    }

    // Each property goes to SetDesignProperty with this loader as context. Whatever it raises is
    // rethrown as EReadError naming object, property and line, and loading stops at that first
    // failure.
    void SetProperties(TComponent& component, const TDesignObject& object)
    {
        auto* designable = dynamic_cast<TDesignable*>(&component);
        for (const TDesignProperty& property : object.Properties) {
            try {
                if (designable == nullptr)
                    throw EReadError("the class has no properties");
                designable->SetDesignProperty(property, *this);
            } catch (const std::exception& error) {
                throw EReadError(Format("Error reading %s.%s (line %d): %s", object.Name.c_str(), property.Name.c_str(),
                                        property.Line, error.what()));
            }
        }
    }

    TForm& FForm;
    std::vector<std::pair<TComponent*, const TDesignObject*>> FCreated;
};
} // namespace

void RegisterDesignClass(const std::string& className, TDesignClassFactory factory)
{
    // A later registration under the same name replaces the earlier factory, built-in classes
    // included.
    DesignClasses()[className] = std::move(factory);
}

void LoadFormDesign(TForm& form, const std::string& text)
{
    const TDesignObject root = ReadFormDesign(text);
    TFormLoader(form).Load(root);
}

void LoadFormDesignResource(TForm& form, const std::string& resourceName)
{
    // Looks in the program's own module. Any step that fails leaves data null and gives the same
    // not-found error.
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(module, resourceName.c_str(), MAKEINTRESOURCEA(10));
    const HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        throw EReadError(Format("Design resource %s not found", resourceName.c_str()));
    // Resource data has no terminator, so its size bounds the text.
    LoadFormDesign(form, std::string(static_cast<const char*>(data), SizeofResource(module, resource)));
}
