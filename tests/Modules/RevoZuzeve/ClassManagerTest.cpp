/*
 * Tests the global class manager that constructing a TUltraLibrary sets up. Lookups by class name
 * ignore letter case, and registering a class a second time is refused and returns its existing
 * index. CreateChild builds a registered class owned by the node but not added to it, and after
 * RemoveClass it can no longer make that class.
 */
#include <gtest/gtest.h>

#include "LinkTestNodes.h"
#include "UltraClassManager.h"
#include "UltraLibrary.h"
#include "UltraLinkTextIndex.h"

TEST(ClassManager, LibraryStartRegistersItsClassesFoundLetterCaseAside)
{
    const TUltraLibrary library;
    ASSERT_NE(GlobalClassManager, nullptr);
    EXPECT_EQ(GlobalClassManager->ClassCount(), 4);
    EXPECT_EQ(FindLinkClass("tultralinkobject"), &LinkClassOf<TUltraLinkObject>());
    EXPECT_EQ(FindLinkClass("TULTRAITEMOBJECT"), &LinkClassOf<TUltraItemObject>());
    // This class is not among the four the library registers, so it is not found.
    EXPECT_EQ(FindLinkClass("TUltraLinkTextIndex"), nullptr);
    EXPECT_EQ(FindLinkClass(""), nullptr);
}

TEST(ClassManager, AddRemoveAndCreateChild)
{
    const TUltraLibrary library;
    const int before = GlobalClassManager->ClassCount();
    const int index = RegisterLinkClass(LinkClassOf<TTextNode>());
    EXPECT_EQ(GlobalClassManager->ClassCount(), before + 1);
    // The second registration gives back the first index and adds nothing.
    EXPECT_EQ(RegisterLinkClass(LinkClassOf<TTextNode>()), index);
    EXPECT_EQ(GlobalClassManager->LastAddResult(), TUltraAddResult::Refused);
    EXPECT_EQ(GlobalClassManager->ClassCount(), before + 1);
    EXPECT_EQ(GlobalClassManager->ClassItems(index)->ClassIdName, "TTextNode");

    TUltraLinkObject node(nullptr);
    TUltraLinkObject* child = node.CreateChild("ttextnode");
    ASSERT_NE(dynamic_cast<TTextNode*>(child), nullptr);
    EXPECT_EQ(child->Owner(), &node);
    EXPECT_EQ(node.Count(), 0) << "a created child is not added";
    EXPECT_EQ(node.CreateChild("TMissing"), nullptr);

    GlobalClassManager->RemoveClass(LinkClassOf<TTextNode>());
    // The second removal checks that removing a class that is absent changes nothing.
    GlobalClassManager->RemoveClass(LinkClassOf<TTextNode>());
    EXPECT_EQ(GlobalClassManager->ClassCount(), before);
    EXPECT_EQ(node.CreateChild("TTextNode"), nullptr);
}
