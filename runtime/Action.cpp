/*
 * Keeps an action's caption and states, calls every registered change link after each setter and
 * with null before the action goes, and keeps the action list's vector in step with each action's
 * list pointer. Links are stored as cookie and callback pairs so each holder can remove its own
 * link, and a freed action list detaches the actions it still holds.
 */
#include "Action.h"

#include <algorithm>

TAction::TAction(TComponent* owner) : TComponent(owner)
{
}

TAction::~TAction()
{
    // Null tells the links the action is going, so controls drop their pointer before it dangles.
    Notify(nullptr);
    FLinks.clear();
    SetActionList(nullptr);
}

void TAction::SetCaption(const std::string& caption)
{
    FCaption = caption;
    Notify(this);
}

void TAction::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    Notify(this);
}

void TAction::SetVisible(bool visible)
{
    FVisible = visible;
    Notify(this);
}

void TAction::SetActionList(TActionList* list)
{
    if (FActionList == list)
        return;
    if (FActionList != nullptr) {
        auto& actions = FActionList->FActions;
        // Removing this action from the old list before the pointer changes keeps that list from
        // holding an action it no longer owns.
        actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
    }
    FActionList = list;
    if (FActionList != nullptr)
        FActionList->FActions.push_back(this);
}

bool TAction::Execute()
{
    if (!FEnabled || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}

int TAction::AddChangeLink(TChangeLink link)
{
    FLinks.emplace_back(FNextCookie, std::move(link));
    // Cookies start at 1 and only grow, so a removed link's cookie is not handed out again.
    return FNextCookie++;
}

void TAction::RemoveChangeLink(int cookie)
{
    const auto matches = [cookie](const auto& entry) { return entry.first == cookie; };
    FLinks.erase(std::remove_if(FLinks.begin(), FLinks.end(), matches), FLinks.end());
}

void TAction::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Caption")
        SetCaption(DesignString(property));
    else if (property.Name == "Enabled")
        SetEnabled(DesignBoolean(property));
    else if (property.Name == "Visible")
        SetVisible(DesignBoolean(property));
    else if (property.Name == "OnExecute")
        SetDesignEvent(OnExecute, property, context);
    else
        TDesignable::SetDesignProperty(property, context);
}

void TAction::Notify(TAction* action)
{
    // A link may remove itself while it runs: walk a copy.
    const auto links = FLinks;
    for (const auto& entry : links)
        entry.second(action);
}

TActionList::TActionList(TComponent* owner) : TComponent(owner)
{
}

TActionList::~TActionList()
{
    while (!FActions.empty())
        FActions.back()->SetActionList(nullptr);
}

TAction* TActionList::Actions(int index) const
{
    if (index < 0 || index >= ActionCount())
        return nullptr;
    return FActions[static_cast<size_t>(index)];
}
