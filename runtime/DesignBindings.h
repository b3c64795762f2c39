#pragma once
// The names a window gives its event handlers and component fields, so that its design can
// bind them. A field whose component the design does not create, or creates with another
// class, is an error: the code and the design disagree.

#include <functional>
#include <map>
#include <string>

#include "Component.h"
#include "Designable.h"

class TDesignBindings {
public:
    void AddEvent(const std::string& name, TDesignEvent handler) { FEvents[name] = std::move(handler); }
    // Raises EReadError when no handler has that name.
    const TDesignEvent& Event(const std::string& name) const;

    template <class T>
    void AddField(const std::string& name, T*& field)
    {
        FFields[name] = [&field](TComponent* component) {
            field = dynamic_cast<T*>(component);
            return field != nullptr;
        };
    }
    // Fills the field bound to the component's name; raises EReadError for a class mismatch.
    void ComponentCreated(TComponent& component) const;
    // Raises EReadError naming the first field that the owner's components left empty.
    void CheckFields(const TComponent& owner) const;

private:
    std::map<std::string, TDesignEvent> FEvents;
    std::map<std::string, std::function<bool(TComponent*)>> FFields;
};
