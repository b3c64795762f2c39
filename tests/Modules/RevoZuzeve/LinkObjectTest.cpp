#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "Exceptions.h"
#include "LinkTestNodes.h"

using Strings = std::vector<std::string>;

TEST(LinkObjectAdd, SortedNodePlacesChildrenInCompareOrder)
{
    TUltraLinkObject node(nullptr);
    struct Step {
        const char* text;
        int index;
        TUltraAddResult result;
    };
    const Step steps[] = {{"b", 0, TUltraAddResult::Appended},
                          {"a", 0, TUltraAddResult::Inserted},
                          {"c", 2, TUltraAddResult::Appended}};
    for (const Step& step : steps) {
        EXPECT_EQ(node.Add(new TTextNode(&node, step.text)), step.index) << step.text;
        EXPECT_EQ(node.LastAddResult(), step.result) << step.text;
    }
    EXPECT_EQ(Texts(node), (Strings{"a", "b", "c"}));
    EXPECT_EQ(node.Items(0)->SequenceNo, 2);
    EXPECT_EQ(node.Items(2)->SequenceNo, 3);
    EXPECT_EQ(node.LastSequenceNo, 3);
}

TEST(LinkObjectAdd, EveryInsertionOrderEndsSortedAndFindable)
{
    std::vector<int> keys(40);
    std::iota(keys.begin(), keys.end(), 0);
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::shuffle(keys.begin(), keys.end(), random);
        TUltraLinkObject node(nullptr);
        for (int key : keys) {
            char text[8];
            std::snprintf(text, sizeof text, "k%02d", key);
            node.Add(new TTextNode(&node, text));
        }
        Strings texts = Texts(node);
        ASSERT_TRUE(std::is_sorted(texts.begin(), texts.end())) << "round " << round;
        ASSERT_EQ(node.Count(), 40);
        for (int i = 0; i < node.Count(); ++i) {
            TTextNode probe(nullptr, texts[static_cast<size_t>(i)]);
            ASSERT_EQ(node.IndexOf(&probe), i);
        }
    }
}

TEST(LinkObjectAdd, EqualChildIsRefusedButStillToldAndKeptByItsOwner)
{
    bool freed = false;
    TUltraLinkObject node(nullptr);
    node.Add(new TTextNode(&node, "a"));
    node.Add(new TTextNode(&node, "b"));
    std::vector<TUltraLinkObject*> told;
    node.OnAddItem = [&](TUltraLinkObject*, TUltraLinkObject* child) { told.push_back(child); };

    auto* duplicate = new TWatchedNode(&node, freed);
    duplicate->Text = "B";
    EXPECT_EQ(node.Add(duplicate), 1);
    EXPECT_EQ(node.LastAddResult(), TUltraAddResult::Refused);
    EXPECT_EQ(node.Count(), 2);
    EXPECT_EQ(node.LastSequenceNo, 2);
    EXPECT_EQ(duplicate->SequenceNo, 0);
    EXPECT_EQ(told, std::vector<TUltraLinkObject*>{duplicate});
    EXPECT_FALSE(freed);
}

TEST(LinkObjectAdd, ComparisonsThatCannotDecideShapeTheOrder)
{
    // Plain link objects all compare equal: only the first is ever accepted.
    TUltraLinkObject plain(nullptr);
    EXPECT_EQ(plain.Add(new TUltraLinkObject(&plain)), 0);
    EXPECT_EQ(plain.Add(new TUltraLinkObject(&plain)), 0);
    EXPECT_EQ(plain.LastAddResult(), TUltraAddResult::Refused);
    EXPECT_EQ(plain.Count(), 1);

    // Modules cannot be ordered: each new one goes to the front of a sorted node.
    TUltraLinkObject modules(nullptr);
    TUltraLinkModule* added[3];
    for (auto*& module : added) {
        module = new TUltraLinkModule(&modules);
        EXPECT_EQ(modules.Add(module), 0);
    }
    EXPECT_EQ(modules.Items(0), added[2]);
    EXPECT_EQ(modules.Items(2), added[0]);
}

TEST(LinkObjectAdd, UnsortedNodeKeepsArrivalOrderAndFindsTheFirstEqual)
{
    TUltraLinkObject node(nullptr);
    node.Sorted = false;
    for (const char* text : {"b", "a", "b"})
        node.Add(new TTextNode(&node, text));
    EXPECT_EQ(Texts(node), (Strings{"b", "a", "b"}));
    TTextNode probe(nullptr, "B");
    EXPECT_EQ(node.IndexOf(&probe), 0);
    TTextNode missing(nullptr, "z");
    EXPECT_EQ(node.IndexOf(&missing), LinkNone);
}

TEST(LinkObjectSearch, FindSortedTellsWhereAMissingProbeFalls)
{
    TUltraLinkObject node(nullptr);
    for (const char* text : {"b", "d", "f"})
        node.Add(new TTextNode(&node, text));
    const struct {
        const char* probe;
        int expected;
    } cases[] = {{"b", 0}, {"d", 1}, {"F", 2}, {"c", -1}, {"e", -2}, {"a", LinkNone}, {"g", LinkNone}};
    for (const auto& c : cases) {
        TTextNode probe(nullptr, c.probe);
        EXPECT_EQ(node.FindSorted(&probe), c.expected) << c.probe;
    }
    TUltraLinkObject empty(nullptr);
    TTextNode probe(nullptr, "a");
    EXPECT_EQ(empty.FindSorted(&probe), LinkNone);
}

TEST(LinkObjectHooks, AddInsertDeleteExtractAndClearTellTheirHooks)
{
    Strings journal;
    TRecordingNode node(nullptr, journal);
    node.Sorted = false;
    node.Add(new TTextNode(&node, "x"));
    node.Insert(0, new TTextNode(&node, "y"));
    node.Insert(-1, new TTextNode(&node, "z"));
    EXPECT_EQ(Texts(node), (Strings{"y", "x", "z"}));
    EXPECT_EQ(node.LastAddResult(), TUltraAddResult::Inserted);
    EXPECT_THROW(node.Insert(4, new TTextNode(&node, "w")), EListError);

    TUltraLinkObject* extracted = node.Items(1);
    node.Extract(1);
    EXPECT_EQ(extracted->Owner(), &node);  // not freed: still with its owner
    node.Delete(0);
    node.Delete(-1);
    node.Delete(node.Count());
    EXPECT_EQ(Texts(node), (Strings{"z"}));
    EXPECT_EQ(journal, (Strings{"add x", "insert 0 y", "insert -1 z", "delete 1", "remove x", "delete 0",
                                "remove y"}));
}

TEST(LinkObjectHooks, ClearNotifiesThenFreesAndRestartsNumbering)
{
    Strings journal;
    TRecordingNode node(nullptr, journal);
    node.Sorted = false;
    bool freed = false;
    node.Add(new TWatchedNode(&node, freed));
    node.Add(new TTextNode(&node, "b"));
    std::vector<int> deleted;
    node.OnDeleteItem = [&](TUltraLinkObject*, int index) { deleted.push_back(index); };
    journal.clear();

    node.Clear();
    EXPECT_EQ(node.Count(), 0);
    EXPECT_TRUE(freed);
    EXPECT_EQ(deleted, (std::vector<int>{1, 0}));
    EXPECT_EQ(journal, (Strings{"delete 1", "delete 0", "remove b", "remove "}));
    node.Add(new TTextNode(&node, "c"));
    EXPECT_EQ(node.Items(0)->SequenceNo, 1);

    // While OnClear is set, Clear hands over to DoClear instead of per-child notifications.
    node.OnClear = [](TUltraLinkObject*) {};
    journal.clear();
    node.Clear();
    EXPECT_EQ(journal, (Strings{"clear", "remove c"}));
}

TEST(LinkObjectHandlers, NewChildrenInheritTheNodesHandlers)
{
    TUltraLinkObject node(nullptr);
    int deletes = 0;
    node.OnDeleteItem = [&](TUltraLinkObject*, int) { ++deletes; };
    auto* child = new TTextNode(&node, "a");
    node.Add(child);
    ASSERT_TRUE(child->OnDeleteItem);
    child->OnDeleteItem(child, 0);
    EXPECT_EQ(deletes, 1);

    node.PropagateHandlers = false;
    auto* loner = new TTextNode(&node, "b");
    node.Add(loner);
    EXPECT_FALSE(loner->OnDeleteItem);
}

TEST(LinkObjectChange, ChangeItemTellsAssignsAndResorts)
{
    TUltraLinkObject node(nullptr);
    for (const char* text : {"a", "b", "c"})
        node.Add(new TTextNode(&node, text));
    TUltraLinkObject source(nullptr);
    source.UserValue1 = 42;
    source.Sorted = false;
    int toldIndex = -1;
    node.OnChangeItem = [&](TUltraLinkObject*, int index, const TComponent*) { toldIndex = index; };
    node.ChangeItem(1, &source);
    EXPECT_EQ(toldIndex, 1);
    EXPECT_EQ(node.Items(1)->UserValue1, 42);
    EXPECT_FALSE(node.Items(1)->Sorted);

    static_cast<TTextNode*>(node.Items(0))->Text = "z";
    node.ChangeItem(7, nullptr);
    EXPECT_EQ(toldIndex, 7);
    EXPECT_EQ(Texts(node), (Strings{"b", "c", "z"}));
}

TEST(LinkObjectSort, SortOrdersShuffledChildrenAndSurvivesAFailingCompare)
{
    TUltraLinkObject node(nullptr);
    node.Sorted = false;
    for (const char* text : {"e", "b", "d", "a", "c", "b"})
        node.Add(new TTextNode(&node, text));
    node.Sort();
    EXPECT_EQ(Texts(node), (Strings{"a", "b", "b", "c", "d", "e"}));

    // A comparison that raises during the left scan counts as "cannot order".
    class TFailingNode : public TUltraLinkObject {
    public:
        using TUltraLinkObject::TUltraLinkObject;
        int32_t Compare(const TUltraLinkObject* other) const override
        {
            if (other != this)
                throw Exception("cannot compare");
            return 0;
        }
    };
    TUltraLinkObject failing(nullptr);
    failing.Sorted = false;
    for (int i = 0; i < 5; ++i)
        failing.Add(new TFailingNode(&failing));
    EXPECT_THROW(failing.Sort(), Exception);  // the right scan's error reaches the caller
    EXPECT_EQ(failing.Count(), 5);
}

TEST(LinkObjectAssign, AssignCopiesTheNodeFieldsButNotChildrenOrHandlers)
{
    TUltraLinkObject source(nullptr);
    source.Add(new TTextNode(&source, "a"));
    source.SequenceNo = 3;
    source.LastSequenceNo = 9;
    source.UserValue2 = -5;
    source.PropagateHandlers = false;
    source.OnClear = [](TUltraLinkObject*) {};

    TUltraLinkObject dest(nullptr);
    dest.Assign(source);
    EXPECT_EQ(dest.SequenceNo, 3);
    EXPECT_EQ(dest.LastSequenceNo, 9);
    EXPECT_EQ(dest.UserValue2, -5);
    EXPECT_FALSE(dest.PropagateHandlers);
    EXPECT_EQ(dest.Count(), 0);
    EXPECT_FALSE(dest.OnClear);

    // A plain component copies nothing and raises nothing.
    TUltraComponent plain(nullptr);
    EXPECT_NO_THROW(dest.Assign(plain));
    EXPECT_EQ(dest.SequenceNo, 3);
}

TEST(LinkObjectLifetime, ItemsAreUnsortedAndFreeWhatTheyOwn)
{
    bool childFreed = false;
    bool attachedFreed = false;
    {
        TUltraItemObject item(nullptr);
        EXPECT_FALSE(item.Sorted);
        EXPECT_TRUE(item.IndexDisabled);
        item.Add(new TWatchedNode(&item, childFreed));
        item.AttachedObject.reset(new TWatchedNode(nullptr, attachedFreed));
        EXPECT_EQ(item.Items(-1), nullptr);
        EXPECT_EQ(item.Items(1), nullptr);
    }
    EXPECT_TRUE(childFreed);
    EXPECT_TRUE(attachedFreed);
}
