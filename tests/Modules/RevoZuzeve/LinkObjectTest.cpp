/*
 * Exercises the child list of link objects: sorted insertion that refuses children comparing
 * equal, and arrival order when Sorted is off. It also covers binary and linear search, the add,
 * insert, delete, extract, clear and change hooks, sorting with stability and failing comparisons,
 * Assign, and the lifetime of item objects. Children are mostly TTextNode helpers that compare by
 * text regardless of letter case, so "B" finds "b". Each child is created with the node as owner
 * before it is added. Many checks read SequenceNo, which the node hands out in arrival order from
 * LastSequenceNo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

#include "Exceptions.h"
#include "LinkTestNodes.h"
#include "UltraLinkTextIndex.h"

using Strings = std::vector<std::string>;

namespace {
// Zero-padded to two digits, "k07" sorts before "k10", so text order matches numeric order for the
// keys below 100 used here.
std::string KeyText(int key)
{
    char text[8];
    std::snprintf(text, sizeof text, "k%02d", key);
    return text;
}
} // namespace

TEST(LinkObjectAdd, SortedNodePlacesChildrenInCompareOrder)
{
    TUltraLinkObject node(nullptr);
    struct Step {
        const char* text;
        int index;
        TUltraAddResult result;
    };
    // b goes to index 0 of the empty list, a sorts before it and is inserted at 0, and c lands
    // after both at 2. Sequence numbers follow arrival, so a carries 2 and c carries 3.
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
    // A fixed seed makes the 50 shuffles the same on every run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::shuffle(keys.begin(), keys.end(), random);
        TUltraLinkObject node(nullptr);
        for (int key : keys)
            node.Add(new TTextNode(&node, KeyText(key)));
        Strings texts = Texts(node);
        ASSERT_TRUE(std::is_sorted(texts.begin(), texts.end())) << "round " << round;
        ASSERT_EQ(node.Count(), 40);
        for (int i = 0; i < node.Count(); ++i) {
            // The probe is a separate object with no owner, so IndexOf has to find the child by
            // comparison, not by identity.
            TTextNode probe(nullptr, texts[static_cast<size_t>(i)]);
            ASSERT_EQ(node.IndexOf(&probe), i);
        }
    }
}

TEST(LinkObjectAdd, EqualChildIsRefusedButStillToldAndKeptByItsOwner)
{
    // Declared before node, so the flag outlives everything node owns.
    bool freed = false;
    TUltraLinkObject node(nullptr);
    node.Add(new TTextNode(&node, "a"));
    node.Add(new TTextNode(&node, "b"));
    std::vector<TUltraLinkObject*> told;
    node.OnAddItem = [&](TUltraLinkObject*, TUltraLinkObject* child) { told.push_back(child); };

    auto* duplicate = new TWatchedNode(&node, freed);
    duplicate->Text = "B";
    // A refused add returns the index of the equal child already held, 1 for b. It leaves the
    // count and LastSequenceNo alone, gives the duplicate no sequence number, still reports it to
    // OnAddItem and does not free it.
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
    // Both adds return 0: the first as the only child, the second as the index of the equal child
    // that refuses it.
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
    // Each module goes to the front, so the last one created ends at index 0 and the first at 2.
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
    // Unsorted search is linear and stops at the first match, index 0, not the later b at 2.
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
    // Index -1 appends, as z ending last shows. Index 4 is past the end of three children and
    // raises EListError.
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
    // The journal keeps each index as passed, -1 included. Extract tells delete and remove just as
    // Delete does but leaves the child alive. The out-of-range Delete(-1) and Delete(Count()) tell
    // no hook at all.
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
    // Clear tells OnDeleteItem and the delete hook for each child from the last to the first, then
    // removes them in that same order. The watched node's empty text gives "remove ".
    EXPECT_EQ(deleted, (std::vector<int>{1, 0}));
    EXPECT_EQ(journal, (Strings{"delete 1", "delete 0", "remove b", "remove "}));
    node.Add(new TTextNode(&node, "c"));
    // The numbering restarts after Clear, so the next child gets sequence number 1.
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
    // The child got a copy of the node's OnDeleteItem when it was added, so calling it bumps the
    // node's counter.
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
    // Index 7 is past the three children, yet the hook still hears 7, and the re-sort moves the
    // renamed z from the front to the end.
    node.ChangeItem(7, nullptr);
    EXPECT_EQ(toldIndex, 7);
    EXPECT_EQ(Texts(node), (Strings{"b", "c", "z"}));
}

namespace {
// Sorts children that arrive in the order of keys, then checks that they are in order, that
// equal keys kept their arrival order and that the binary search finds every key.
void ExpectSortsAndFinds(const std::vector<int>& keys)
{
    // Children are added unsorted so every duplicate is kept. Sorted is then switched on and Sort
    // runs over the whole list at once.
    TUltraLinkObject node(nullptr);
    node.Sorted = false;
    for (int key : keys)
        node.Add(new TTextNode(&node, KeyText(key)));
    node.Sorted = true;
    node.Sort();
    ASSERT_EQ(node.Count(), static_cast<int>(keys.size()));
    const Strings texts = Texts(node);
    for (int i = 1; i < node.Count(); ++i) {
        const size_t at = static_cast<size_t>(i);
        ASSERT_LE(texts[at - 1], texts[at]) << testing::PrintToString(keys);
        if (texts[at - 1] == texts[at]) {
            // SequenceNo records arrival order, so equal neighbours must still carry rising
            // numbers after the sort.
            ASSERT_LT(node.Items(i - 1)->SequenceNo, node.Items(i)->SequenceNo) << "equal keys keep their order";
        }
    }
    for (int key : keys) {
        TTextNode probe(nullptr, KeyText(key));
        const int found = node.IndexOf(&probe);
        ASSERT_GE(found, 0) << KeyText(key) << " in " << testing::PrintToString(keys);
        ASSERT_EQ(texts[static_cast<size_t>(found)], KeyText(key));
    }
}
} // namespace

TEST(LinkObjectSort, EveryOrderOfUpToEightKeysComesOutSorted)
{
    for (int size = 1; size <= 8; ++size) {
        std::vector<int> keys(static_cast<size_t>(size));
        std::iota(keys.begin(), keys.end(), 0);
        do {
            ExpectSortsAndFinds(keys);
            // Stop at the first fatal failure instead of repeating it for each of the 46233 orders
            // tried across all sizes.
            if (HasFatalFailure())
                return;
        } while (std::next_permutation(keys.begin(), keys.end()));
    }
}

TEST(LinkObjectSort, RandomListsWithRepeatedKeysComeOutSortedAndStable)
{
    std::mt19937 random(17);
    for (int round = 0; round < 2000; ++round) {
        const int size = std::uniform_int_distribution<int>(2, 40)(random);
        // Keys are drawn from 0 to size, so a list of n keys has at most n+1 distinct values and
        // repeats are common.
        std::uniform_int_distribution<int> key(0, size);
        std::vector<int> keys;
        for (int i = 0; i < size; ++i)
            keys.push_back(key(random));
        ExpectSortsAndFinds(keys);
        if (HasFatalFailure())
            return;
    }
}

TEST(LinkObjectSort, UnorderedChildrenKeepTheirPlacesAndAFailingCompareChangesNothing)
{
    // Modules cannot be ordered: sorting leaves them where they are.
    TUltraLinkObject modules(nullptr);
    modules.Sorted = false;
    for (int i = 0; i < 5; ++i)
        modules.Add(new TUltraLinkModule(&modules));
    std::vector<TUltraLinkObject*> before;
    for (int i = 0; i < modules.Count(); ++i)
        before.push_back(modules.Items(i));
    modules.Sort();
    for (int i = 0; i < modules.Count(); ++i)
        EXPECT_EQ(modules.Items(i), before[static_cast<size_t>(i)]);

    // A comparison that raises reaches the caller after part of the work is done.
    class TFailingNode : public TTextNode {
    public:
        using TTextNode::TTextNode;
        int32_t Compare(const TUltraLinkObject* other) const override
        {
            if (Text == "boom" || static_cast<const TTextNode*>(other)->Text == "boom")
                throw Exception("cannot compare");
            return TTextNode::Compare(other);
        }
    };
    TUltraLinkObject failing(nullptr);
    failing.Sorted = false;
    for (const char* text : {"e", "b", "d", "a", "boom", "c"})
        failing.Add(new TFailingNode(&failing, text));
    // The exception passes out of Sort, and afterwards the children still stand in their original
    // order.
    EXPECT_THROW(failing.Sort(), Exception);
    EXPECT_EQ(Texts(failing), (Strings{"e", "b", "d", "a", "boom", "c"}));
}

TEST(LinkObjectSort, ChangeItemKeepsATextIndexSearchable)
{
    // Changing the last entry to a text that sorts first.
    TUltraLinkTextIndex index(nullptr);
    for (const char* text : {"b", "d", "f", "h", "j", "l"})
        index.AddItem(0, text);
    TUltraLinkTextIndexItem source(nullptr);
    source.Text = "a";
    // The last child, l, becomes a, which must move to the front: a b d f h j puts f at 3, and the
    // index then refuses another a.
    index.ChangeItem(5, &source);
    EXPECT_EQ(index.IndexOfText("f"), 3);
    index.AddItem(0, "a");
    EXPECT_EQ(index.LastAddResult(), TUltraAddResult::Refused);
    EXPECT_EQ(index.Count(), 6);

    // Random changes, each followed by a search for every text held.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int round = 0; round < 300; ++round) {
        TUltraLinkTextIndex changed(nullptr);
        for (int i = 0; i < 12; ++i)
            changed.AddItem(0, std::string{static_cast<char>(letter(random)), static_cast<char>(letter(random))});
        for (int change = 0; change < 5; ++change) {
            source.Text = std::string{static_cast<char>(letter(random)), static_cast<char>(letter(random))};
            changed.ChangeItem(std::uniform_int_distribution<int>(0, changed.Count() - 1)(random), &source);
            for (int i = 0; i < changed.Count(); ++i) {
                const auto* item = static_cast<TUltraLinkTextIndexItem*>(changed.Items(i));
                if (i > 0) {
                    // LE lets equal texts sit side by side.
                    ASSERT_LE(static_cast<TUltraLinkTextIndexItem*>(changed.Items(i - 1))->Text, item->Text);
                }
                const int found = changed.IndexOfText(item->Text);
                ASSERT_GE(found, 0) << item->Text;
                ASSERT_EQ(static_cast<TUltraLinkTextIndexItem*>(changed.Items(found))->Text, item->Text);
            }
        }
    }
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
    // Assign copies the sequence counters, the user value and PropagateHandlers, but dest gains
    // neither children nor the OnClear handler.
    dest.Assign(source);
    EXPECT_EQ(dest.SequenceNo, 3);
    EXPECT_EQ(dest.LastSequenceNo, 9);
    EXPECT_EQ(dest.UserValue2, -5);
    EXPECT_FALSE(dest.PropagateHandlers);
    EXPECT_EQ(dest.Count(), 0);
    EXPECT_FALSE(dest.OnClear);

    // A plain component copies nothing and raises nothing.
    TUltraComponent plain(nullptr);
    // From a component that is not a link object nothing changes, as SequenceNo staying 3 shows.
    EXPECT_NO_THROW(dest.Assign(plain));
    EXPECT_EQ(dest.SequenceNo, 3);
}

TEST(LinkObjectLifetime, ItemsAreUnsortedAndFreeWhatTheyOwn)
{
    // Both flags sit outside the block so they outlive the item whose destruction sets them.
    bool childFreed = false;
    bool attachedFreed = false;
    {
        TUltraItemObject item(nullptr);
        EXPECT_FALSE(item.Sorted);
        EXPECT_TRUE(item.IndexDisabled);
        item.Add(new TWatchedNode(&item, childFreed));
        item.AttachedObject.reset(new TWatchedNode(nullptr, attachedFreed));
        // Indices outside the list read as null instead of raising.
        EXPECT_EQ(item.Items(-1), nullptr);
        EXPECT_EQ(item.Items(1), nullptr);
    }
    EXPECT_TRUE(childFreed);
    EXPECT_TRUE(attachedFreed);
}
