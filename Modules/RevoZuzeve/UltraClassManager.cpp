/*
 * Keeps a registry of link classes ordered by their stored name, so that a class name read from a
 * stream can be turned back into a constructor. Each registration is a TUltraClassManagerItem
 * child whose Compare orders by name with letter case aside. Because the manager is sorted, Add
 * puts each item in order and lookups bisect. GlobalClassManager holds the process-wide registry
 * and is made by the first RegisterLinkClass or by TUltraLibrary.
 */
#include "UltraClassManager.h"

#include "UltraSystem.h"

TUltraClassManager* GlobalClassManager = nullptr;

int32_t TUltraClassManagerItem::Compare(const TUltraLinkObject* other) const
{
    const auto* const item = dynamic_cast<const TUltraClassManagerItem*>(other);
    return item != nullptr ? TUltraText::CompareText(ClassIdName, item->ClassIdName) : LinkNone;
}

void TUltraClassManagerItem::AssignTo(TComponent& dest) const
{
    TUltraItemObject::AssignTo(dest);
    if (auto* const target = dynamic_cast<TUltraClassManagerItem*>(&dest)) {
        target->ClassRef = ClassRef;
        target->ClassIdName = ClassIdName;
    }
}

TUltraClassManager::TUltraClassManager(TComponent* owner) : TUltraItemObject(owner)
{
    // Turns ordering back on after TUltraItemObject switched it off, so Add keeps names in Compare
    // order and refuses a second equal name, and IndexOf bisects.
    Sorted = true;
}

int TUltraClassManager::AddClass(const TUltraLinkClass& linkClass)
{
    auto* const item = new TUltraClassManagerItem(this);
    item->ClassRef = &linkClass;
    item->ClassIdName = linkClass.Name;
    return Add(item);
}

void TUltraClassManager::RemoveClass(const TUltraLinkClass& linkClass)
{
    TUltraClassManagerItem probe(nullptr);
    probe.ClassIdName = linkClass.Name;
    // An unregistered name gives a negative IndexOf result, for which Items finds no child, so
    // Delete does nothing.
    Delete(IndexOf(&probe));
}

const TUltraLinkClass* TUltraClassManager::FindClassByName(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(FLock);
    TUltraClassManagerItem probe(nullptr);
    probe.ClassIdName = name;
    const TUltraClassManagerItem* const item = ClassItems(IndexOf(&probe));
    return item != nullptr ? item->ClassRef : nullptr;
}

TUltraClassManagerItem* TUltraClassManager::ClassItems(int index) const
{
    return static_cast<TUltraClassManagerItem*>(Items(index));
}

int RegisterLinkClass(const TUltraLinkClass& linkClass)
{
    if (GlobalClassManager == nullptr)
        GlobalClassManager = new TUltraClassManager(nullptr);
    return GlobalClassManager->AddClass(linkClass);
}

const TUltraLinkClass* FindLinkClass(const std::string& name)
{
    return GlobalClassManager != nullptr ? GlobalClassManager->FindClassByName(name) : nullptr;
}
