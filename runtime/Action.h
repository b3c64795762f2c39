#pragma once
// Actions: a command with a caption, enabled and visible states and an OnExecute handler,
// gathered in an action list. Controls and menus that show an action follow its changes.

#include <functional>
#include <string>
#include <vector>

#include "Component.h"
#include "Designable.h"
#include "Events.h"

class TActionList;

class TAction : public TComponent, public TDesignable {
    VOKARO_CLASS_NAME(TAction)
public:
    explicit TAction(TComponent* owner);
    ~TAction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* list);

    // Runs OnExecute when the action is enabled; true when a handler ran.
    bool Execute();

    // Called after every change of caption or states, and with null when the action is being
    // freed; whoever holds the cookie removes the link when it goes first.
    using TChangeLink = std::function<void(TAction* action)>;
    int AddChangeLink(TChangeLink link);
    void RemoveChangeLink(int cookie);

    TNotifyEvent OnExecute;

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

private:
    void Notify(TAction* action);

    std::string FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    TActionList* FActionList = nullptr;
    std::vector<std::pair<int, TChangeLink>> FLinks;
    int FNextCookie = 1;
};

class TActionList : public TComponent, public TDesignable {
    VOKARO_CLASS_NAME(TActionList)
public:
    explicit TActionList(TComponent* owner);
    ~TActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TAction* Actions(int index) const;

private:
    friend class TAction;

    std::vector<TAction*> FActions;
};
