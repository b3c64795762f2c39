// Actions execute only when enabled, tell their links about every change and about their end,
// and leave their list when freed.

#include <gtest/gtest.h>

#include <memory>

#include "Action.h"

namespace {
TEST(ActionTest, ExecuteRunsTheHandlerOnlyWhenEnabled)
{
    TAction action(nullptr);
    // Without an OnExecute handler, Execute reports false.
    EXPECT_FALSE(action.Execute());
    int runs = 0;
    TComponent* sender = nullptr;
    action.OnExecute = [&](TComponent* Sender) {
        ++runs;
        sender = Sender;
    };
    EXPECT_TRUE(action.Execute());
    action.SetEnabled(false);
    EXPECT_FALSE(action.Execute());
    EXPECT_EQ(runs, 1);
    // The handler receives the action itself as sender.
    EXPECT_EQ(sender, &action);
}

TEST(ActionTest, LinksFollowChangesUntilRemovedOrTheActionEnds)
{
    auto action = std::make_unique<TAction>(nullptr);
    std::vector<std::string> seen;
    // AddChangeLink returns the id that RemoveChangeLink takes.
    const int first =
        action->AddChangeLink([&](TAction* changed) { seen.push_back(changed ? changed->Caption() : "<freed>"); });
    action->AddChangeLink([&](TAction* changed) { seen.push_back(changed ? "2" : "2 freed"); });
    action->SetCaption("E&xit");
    action->RemoveChangeLink(first);
    action->SetVisible(false);
    action.reset();
    // The caption change reaches both links. After the first link is removed, only "2" sees the
    // visibility change. Destruction calls the remaining link with nullptr.
    EXPECT_EQ(seen, (std::vector<std::string>{"E&xit", "2", "2", "2 freed"}));
}

TEST(ActionTest, ListHoldsItsActionsUntilEitherIsFreed)
{
    TComponent owner(nullptr);
    auto* list = new TActionList(&owner);
    auto* first = new TAction(&owner);
    auto* second = new TAction(&owner);
    first->SetActionList(list);
    second->SetActionList(list);
    ASSERT_EQ(list->ActionCount(), 2);
    // Deleting an action takes it out of its list. An index past the end gives nullptr.
    delete first;
    ASSERT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(list->Actions(0), second);
    EXPECT_EQ(list->Actions(1), nullptr);
    delete list;
    // Deleting the list clears the action's reference to it.
    EXPECT_EQ(second->ActionList(), nullptr);
}
} // namespace
