#pragma once
// The class registry that turns a stored class name back into a link class.

#include <mutex>
#include <string>

#include "UltraLinkObjects.h"

class TUltraClassManagerItem : public TUltraItemObject {
    VOKARO_CLASS_NAME(TUltraClassManagerItem)
public:
    using TUltraItemObject::TUltraItemObject;

    const TUltraLinkClass* ClassRef = nullptr;
    std::string ClassIdName;

    int32_t Compare(const TUltraLinkObject* other) const override;
    void AssignTo(TComponent& dest) const override;
};

class TUltraClassManager : public TUltraItemObject {
    VOKARO_CLASS_NAME(TUltraClassManager)
public:
    explicit TUltraClassManager(TComponent* owner);

    // Registration belongs to start-up and takes no lock; a name registered already keeps
    // its entry and gives back its index.
    virtual int AddClass(const TUltraLinkClass& linkClass);
    virtual void RemoveClass(const TUltraLinkClass& linkClass);
    // The class registered under name, letter case aside, or null.
    virtual const TUltraLinkClass* FindClassByName(const std::string& name);

    int ClassCount() const { return Count(); }
    TUltraClassManagerItem* ClassItems(int index) const;

private:
    std::mutex FLock;
};

extern TUltraClassManager* GlobalClassManager;

// Creates GlobalClassManager when it does not exist yet, then registers the class.
int RegisterLinkClass(const TUltraLinkClass& linkClass);
// The class registered under name, or null (also before the registry exists).
const TUltraLinkClass* FindLinkClass(const std::string& name);
