/*
 * Keeps each owner's list of owned components: the constructor adds the new one, and the
 * destructor frees the owned ones from the back and then leaves its own owner's list.
 */
#include "Component.h"

#include <algorithm>

#include "Exceptions.h"

TComponent::TComponent(TComponent* owner) : FOwner(owner)
{
    if (FOwner != nullptr)
        FOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Each Free removes the freed component from this list through its destructor, so the loop
    // ends.
    while (!FComponents.empty())
        Free(FComponents.back());
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

void TComponent::Free(TComponent* component)
{
    if (component == nullptr)
        return;
    component->BeforeDestruction();
    delete component;
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return FComponents[static_cast<size_t>(index)];
}

void TComponent::Assign(const TComponent& source)
{
    source.AssignTo(*this);
}

void TComponent::AssignTo(TComponent& dest) const
{
    throw EConvertError(Format("Cannot assign a %s to a %s", ClassName(), dest.ClassName()));
}

void TComponent::InsertComponent(TComponent* component)
{
    FComponents.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // Searching from the back finds the newest entry first, matching the newest-first freeing.
    const auto found = std::find(FComponents.rbegin(), FComponents.rend(), component);
    if (found != FComponents.rend())
        FComponents.erase(std::next(found).base());
}
