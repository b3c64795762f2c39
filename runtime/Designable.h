#pragma once
// What a class needs to be built from a window design: it sets the properties it knows by
// name and binds its events to the handlers the window registered by name.

#include <string>
#include <variant>

#include "Events.h"
#include "Exceptions.h"
#include "FormDesign.h"

using TDesignEvent = std::variant<TNotifyEvent, TCloseQueryEvent, TCloseEvent>;

// What the loader of a design offers to the properties it sets.
class TDesignContext {
public:
    virtual ~TDesignContext() = default;
    // The component of that name in the window; raises EReadError when there is none.
    virtual TComponent& Component(const std::string& name) const = 0;
    // The handler the window registered under that name; raises EReadError when there is none.
    virtual const TDesignEvent& Event(const std::string& name) const = 0;
};

class TDesignable {
public:
    virtual ~TDesignable() = default;
    // Sets one property read from a design; raises EReadError for one the class does not have.
    virtual void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
    {
        (void)context;
        throw EReadError(Format("Unknown property %s", property.Name.c_str()));
    }
};

// Binds the handler the property names to an event of type E.
template <class E>
void SetDesignEvent(E& event, const TDesignProperty& property, const TDesignContext& context)
{
    const TDesignEvent& handler = context.Event(DesignIdentifier(property));
    const E* typed = std::get_if<E>(&handler);
    if (typed == nullptr)
        throw EReadError(
            Format("Handler %s does not fit event %s", property.Value.Text.c_str(), property.Name.c_str()));
    event = *typed;
}
