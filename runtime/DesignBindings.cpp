/*
 * Finds a window's registered handlers by name and fills its component fields as the design
 * creates components, then checks that every field found its component.
 */
#include "DesignBindings.h"

const TDesignEvent& TDesignBindings::Event(const std::string& name) const
{
    const auto found = FEvents.find(name);
    if (found == FEvents.end())
        throw EReadError(Format("Event handler %s not found", name.c_str()));
    return found->second;
}

void TDesignBindings::ComponentCreated(TComponent& component) const
{
    // A component whose name has no field is passed over; on a class mismatch the field is left
    // null and then the error is raised.
    const auto found = FFields.find(component.Name());
    if (found != FFields.end() && !found->second(&component))
        throw EReadError(Format("Field %s does not take a %s", component.Name().c_str(), component.ClassName()));
}

void TDesignBindings::CheckFields(const TComponent& owner) const
{
    // Matches by name alone, scanning every component of the owner for each field.
    for (const auto& field : FFields) {
        bool present = false;
        for (int i = 0; i < owner.ComponentCount() && !present; ++i)
            present = owner.Components(i)->Name() == field.first;
        if (!present)
            throw EReadError(Format("Component %s not found in the design", field.first.c_str()));
    }
}
