/*
 * Tests how components own each other. Destroying an owner frees the components it owns, newest
 * first, and each of those frees what it owns in turn. A component deleted on its own drops out of
 * its owner's list. Assigning one plain component to another raises a conversion error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component.h"
#include "Exceptions.h"

namespace {
// Writes its name into a journal when it is freed.
class TNoisy : public TComponent {
public:
    TNoisy(TComponent* owner, std::string name, std::vector<std::string>& journal)
        : TComponent(owner), FJournal(journal)
    {
        SetName(std::move(name));
    }
    ~TNoisy() override { FJournal.push_back(Name()); }

private:
    // This is a reference, so the journal must outlive every TNoisy that writes to it; both tests
    // declare it before the components that use it.
    std::vector<std::string>& FJournal;
};
} // namespace

TEST(Component, OwnerFreesWhatItOwnsNewestFirst)
{
    std::vector<std::string> freed;
    {
        TNoisy owner(nullptr, "owner", freed);
        new TNoisy(&owner, "first", freed);
        auto* second = new TNoisy(&owner, "second", freed);
        new TNoisy(second, "grandchild", freed);
        new TNoisy(&owner, "third", freed);
        EXPECT_EQ(owner.ComponentCount(), 3);
    }
    // Each destructor notes its name on entry, before its base frees what it owns.
    EXPECT_EQ(freed, (std::vector<std::string>{"owner", "third", "second", "grandchild", "first"}));
}

TEST(Component, ComponentFreedFirstLeavesItsOwnersList)
{
    std::vector<std::string> freed;
    TNoisy owner(nullptr, "owner", freed);
    auto* child = new TNoisy(&owner, "child", freed);
    new TNoisy(&owner, "other", freed);
    delete child;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0)->Name(), "other");
    // An index past the end gives null rather than throwing.
    EXPECT_EQ(owner.Components(1), nullptr);
}

TEST(Component, PlainComponentsCannotBeAssigned)
{
    TComponent a(nullptr);
    TComponent b(nullptr);
    try {
        a.Assign(b);
        FAIL() << "no error raised";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "Cannot assign a TComponent to a TComponent");
    }
}
