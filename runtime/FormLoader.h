#pragma once
// Builds a form from its design: creates the components by class name, owned by the form and
// placed in the object that holds them in the design, sets their properties by name and binds
// their events to the handlers the form registered by name.

#include <functional>
#include <string>

#include "Form.h"

using TDesignClassFactory = std::function<TComponent*(TComponent* owner)>;

// Makes a class known to designs; the runtime's controls, timer and actions are known already.
void RegisterDesignClass(const std::string& className, TDesignClassFactory factory);
template <class T>
void RegisterDesignClass()
{
    RegisterDesignClass(T::StaticClassName, [](TComponent* owner) -> TComponent* { return new T(owner); });
}

// Raises EReadError when the text is malformed, describes another class of form, or names a
// class, property, handler or component that does not exist; what was built so far stays.
void LoadFormDesign(TForm& form, const std::string& text);
// The same for a design stored as an RCDATA resource of the program.
void LoadFormDesignResource(TForm& form, const std::string& resourceName);
