/*
 * Implements the link-object tree, where each node owns its children and frees them when it is
 * cleared, loaded or destroyed. A sorted node keeps its children in Compare order: FindSorted
 * bisects and FindPosition places new children. An unsorted node appends them in arrival order.
 * Add and Insert number each placed child from the node's LastSequenceNo counter. The Do* hooks
 * report every change, and TUltraLinkModule uses them to keep its text index in step. Streams
 * store each child as its class name and its own record, and CreateChild turns the name back into
 * an object through the class registry.
 */
#include "UltraLinkObjects.h"

#include <algorithm>
#include <cstddef>

#include "Exceptions.h"
#include "UltraClassManager.h"
#include "UltraLinkStream.h"
#include "UltraLinkTextIndex.h"

// ---- TUltraLinkObject ------------------------------------------------------------------------

TUltraLinkObject::TUltraLinkObject(TComponent* owner) : TUltraComponent(owner), FParent(owner)
{
}

TUltraLinkObject::~TUltraLinkObject()
{
    // Inside a destructor, virtual calls reach this class's own versions, so DoRemove does nothing
    // here even for a derived node.
    FreeChildren();
}

TUltraLinkObject* TUltraLinkObject::Items(int index) const
{
    // Negative indices, including LinkNone and FindSorted's negated hints, give null; Delete,
    // Extract and the registry's lookups rely on that.
    if (index < 0 || index >= Count())
        return nullptr;
    return FChildren[static_cast<size_t>(index)];
}

int TUltraLinkObject::IndexOf(const TUltraLinkObject* probe)
{
    if (Sorted)
        return FindSorted(probe);
    for (int i = 0; i < Count(); ++i) {
        if (probe->Compare(Items(i)) == 0)
            return i;
    }
    return LinkNone;
}

// Returns the index of an equal child, or LinkNone for an empty list, a single differing child, an
// unorderable probe, or a probe before the first or after the last child. Otherwise it returns
// -mid, the negated place where the bisection stopped, which FindPosition uses as a hint.
int TUltraLinkObject::FindSorted(const TUltraLinkObject* probe)
{
    const int count = Count();
    if (count == 0)
        return LinkNone;
    if (count == 1)
        return probe->Compare(Items(0)) == 0 ? 0 : LinkNone;
    int lo = 0;
    int hi = count;
    for (;;) {
        const int mid = (lo + hi) / 2;
        if (mid >= count)
            return LinkNone;
        const int32_t cmp = probe->Compare(Items(mid));
        if (cmp == LinkNone)
            return LinkNone;
        if (cmp == 0)
            return mid;
        if (cmp > 0) {
            lo = mid;
            // With hi just above mid, (lo + hi) / 2 would give mid again, so lo jumps to hi; for a
            // probe after the last child, this ends at mid == count.
            if (hi - mid == 1)
                lo = hi;
        } else {
            hi = mid;
        }
        // For children A, C, E and probe D the bounds meet at 2 and the answer is -2. At 0 a
        // negated hint would read as a found index, so LinkNone is given instead.
        if (lo == mid && hi == mid)
            return mid == 0 ? LinkNone : -mid;
    }
}

// Either Found, with Pos as the equal child, or an insertion point: before Pos when Before is set,
// otherwise after it.
TUltraLinkObject::Position TUltraLinkObject::FindPosition(const TUltraLinkObject* probe)
{
    const int found = IndexOf(probe);
    if (found >= 0)
        return {true, found, false};
    const int count = Count();
    // No hint, so it scans from the front. An empty list gives {false, 0, false}, which Add turns
    // into an append.
    if (found == LinkNone) {
        for (int i = 0; i < count; ++i) {
            const int32_t cmp = probe->Compare(Items(i));
            if (cmp < 0)  // LinkNone is negative too
                return {false, i, true};
            if (cmp == 0)
                return {true, i, false};
            if (i == count - 1)
                return {false, i, false};
        }
        return {false, 0, false};
    }
    // With hint -2 for D among A, C, E: E does not come before D, so the walk goes back to C at 1,
    // and Add inserts after it, at 2.
    int pos = -found;
    if (pos >= count)
        pos = count - 1;
    if (probe->Compare(Items(pos)) > 0) {
        while (pos + 1 < count && probe->Compare(Items(pos + 1)) > 0)
            ++pos;
    } else {
        for (int i = pos - 1; i >= 0; --i) {
            pos = i;
            if (probe->Compare(Items(i)) > 0)
                break;
        }
    }
    return {false, pos, false};
}

void TUltraLinkObject::GiveSequenceNo(TUltraLinkObject* child)
{
    // Pre-incremented, so the first child gets 1; a refused child gets no number.
    child->SequenceNo = ++LastSequenceNo;
}

int TUltraLinkObject::AppendChild(TUltraLinkObject* child)
{
    FChildren.push_back(child);
    DoAdd(child);
    return Count() - 1;
}

int TUltraLinkObject::Add(TUltraLinkObject* child)
{
    // Fires before the child is placed, also for a child that will be refused.
    if (OnAddItem)
        OnAddItem(this, child);
    int result;
    if (!Sorted) {
        GiveSequenceNo(child);
        result = AppendChild(child);
        FLastAddResult = TUltraAddResult::Appended;
    } else {
        const Position position = FindPosition(child);
        // An equal child exists, so its index is returned and the new child stays out of the list.
        if (position.Found) {
            result = position.Pos;
            FLastAddResult = TUltraAddResult::Refused;
        } else {
            GiveSequenceNo(child);
            const int insertAt = position.Before ? position.Pos : position.Pos + 1;
            // A place after the last child is an append, so the end of the list always reports
            // through DoAdd rather than DoInsert.
            if (position.Before || position.Pos < Count() - 1) {
                FChildren.insert(FChildren.begin() + insertAt, child);
                DoInsert(insertAt, child);
                result = insertAt;
                FLastAddResult = TUltraAddResult::Inserted;
            } else {
                result = AppendChild(child);
                FLastAddResult = TUltraAddResult::Appended;
            }
        }
    }
    if (PropagateHandlers)
        CopyHandlersTo(*child);
    return result;
}

void TUltraLinkObject::Insert(int index, TUltraLinkObject* child)
{
    if (Sorted) {
        Add(child);
        return;
    }
    if (index > Count())
        throw EListError(Format("List index out of bounds (%d)", index));
    GiveSequenceNo(child);
    // A negative index appends, and DoInsert receives that negative index as given.
    if (index < 0)
        FChildren.push_back(child);
    else
        FChildren.insert(FChildren.begin() + index, child);
    DoInsert(index, child);
    FLastAddResult = TUltraAddResult::Inserted;
    if (PropagateHandlers)
        CopyHandlersTo(*child);
}

void TUltraLinkObject::Delete(int index)
{
    TUltraLinkObject* const child = Items(index);
    if (child == nullptr)
        return;
    // The hooks run while the child is still listed at index; it is then erased and freed.
    DoDelete(index);
    DoRemove(child);
    FChildren.erase(FChildren.begin() + index);
    delete child;
}

void TUltraLinkObject::Extract(int index)
{
    if (Items(index) == nullptr)
        return;
    DoDelete(index);
    TUltraLinkObject* const child = Items(index);
    DoRemove(child);
    FChildren.erase(FChildren.begin() + index);
}

void TUltraLinkObject::Clear()
{
    // OnClear takes the place of the per-child OnDeleteItem calls, which otherwise run from the
    // last index down.
    if (OnClear) {
        DoClear();
    } else if (OnDeleteItem) {
        for (int i = Count() - 1; i >= 0; --i)
            DoDelete(i);
    }
    FreeChildren();
    // Reset, so children added after a Clear are numbered again from 1.
    LastSequenceNo = 0;
}

void TUltraLinkObject::FreeChildren()
{
    while (!FChildren.empty()) {
        TUltraLinkObject* const child = FChildren.back();
        DoRemove(child);
        FChildren.pop_back();
        delete child;
    }
}

void TUltraLinkObject::ChangeItem(int index, const TComponent* source)
{
    if (OnChangeItem)
        OnChangeItem(this, index, source);
    TUltraLinkObject* const child = Items(index);
    if (child != nullptr && source != nullptr)
        child->Assign(*source);
    // The assignment may change the child's key, so a sorted node is re-ordered. Sort itself tells
    // no hook or handler.
    if (Sorted)
        Sort();
}

void TUltraLinkObject::Sort()
{
    // A merge sort on a copy: it keeps children that cannot be ordered (LinkNone) and equal
    // ones in their order, ends whatever Compare answers, and leaves the list as it was when
    // Compare raises.
    std::vector<TUltraLinkObject*> sorted = FChildren;
    std::vector<TUltraLinkObject*> merged(sorted.size());
    const auto belongsBefore = [](const TUltraLinkObject* a, const TUltraLinkObject* b) {
        const int32_t cmp = a->Compare(b);
        return cmp < 0 && cmp != LinkNone;
    };
    const size_t count = sorted.size();
    // Bottom-up: runs of width 1, 2, 4 and so on are merged in pairs; 5 children take three
    // passes.
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t lo = 0; lo < count; lo += 2 * width) {
            const size_t mid = std::min(lo + width, count);
            const size_t hi = std::min(lo + 2 * width, count);
            TUltraLinkObject* const* const from = sorted.data();
            // A child of the right run goes first only when it belongs before the left one.
            std::merge(from + lo, from + mid, from + mid, from + hi, merged.data() + lo, belongsBefore);
        }
        sorted.swap(merged);
    }
    FChildren.swap(sorted);
}

TUltraLinkObject* TUltraLinkObject::CreateChild(const std::string& className)
{
    const TUltraLinkClass* const linkClass = FindLinkClass(className);
    // The child is owned by this node but not listed; an unregistered name gives null.
    return linkClass != nullptr ? linkClass->Create(this) : nullptr;
}

int32_t TUltraLinkObject::Compare(const TUltraLinkObject*) const
{
    // All plain link objects compare equal, so a sorted node that has any child refuses a plain
    // link object.
    return 0;
}

void TUltraLinkObject::AssignTo(TComponent& dest) const
{
    auto* const target = dynamic_cast<TUltraLinkObject*>(&dest);
    if (target == nullptr) {
        TComponent::AssignTo(dest);
        return;
    }
    target->SequenceNo = SequenceNo;
    target->LastSequenceNo = LastSequenceNo;
    target->UserValue1 = UserValue1;
    target->UserValue2 = UserValue2;
    target->Sorted = Sorted;
    target->PropagateHandlers = PropagateHandlers;
}

void TUltraLinkObject::CopyHandlersTo(TUltraLinkObject& child) const
{
    child.OnAddItem = OnAddItem;
    child.OnDeleteItem = OnDeleteItem;
    child.OnChangeItem = OnChangeItem;
    child.OnClear = OnClear;
}

void TUltraLinkObject::DoInsert(int, TUltraLinkObject*)
{
}

void TUltraLinkObject::DoAdd(TUltraLinkObject*)
{
}

void TUltraLinkObject::DoRemove(TUltraLinkObject*)
{
}

void TUltraLinkObject::DoClear()
{
}

void TUltraLinkObject::DoDelete(int index)
{
    if (OnDeleteItem)
        OnDeleteItem(this, index);
}

void TUltraLinkObject::SaveToStream(TUltraStream& stream)
{
    // Record layout: the marker 1, SequenceNo, LastSequenceNo, the child count, then each child's
    // class name and its own record. LoadFromStream reads in this order, and subclasses append
    // their fields after it.
    stream.WriteInteger(1);
    stream.WriteInteger(SequenceNo);
    stream.WriteInteger(LastSequenceNo);
    stream.WriteInteger(Count());
    for (TUltraLinkObject* const child : FChildren) {
        stream.WriteString(child->ClassName());
        child->SaveToStream(stream);
    }
}

void TUltraLinkObject::LoadFromStream(TUltraStream& stream)
{
    const int32_t marker = stream.ReadInteger();
    int32_t storedSequenceNo = 0;
    int32_t storedCounter = 0;
    // Any other marker means the sequence numbers are absent, and the next integer is the child
    // count.
    if (marker == 1) {
        storedSequenceNo = stream.ReadInteger();
        storedCounter = stream.ReadInteger();
    }
    FreeChildren();
    if (marker == 1) {
        SequenceNo = storedSequenceNo;
        LastSequenceNo = storedCounter;
    }
    const int32_t childCount = stream.ReadInteger();
    const TUltraStream::NestedRecord nested(stream);
    // When nested.Allowed() is false, no child is read and the node stays empty.
    if (!nested.Allowed())
        return;
    for (int32_t k = 0; k < childCount; ++k) {
        TUltraLinkObject* const child = CreateChild(stream.ReadString());
        // An unregistered class name stops loading; the children read so far stay.
        if (child == nullptr)
            return;
        child->LoadFromStream(stream);
        if (PropagateHandlers)
            CopyHandlersTo(*child);
        // Children are listed directly, with no sequence number, hook or sorting, so the list
        // keeps the stream's order.
        FChildren.push_back(child);
    }
}

// ---- TUltraLinkModule ------------------------------------------------------------------------

TUltraLinkModule::TUltraLinkModule(TComponent* owner)
    : TUltraLinkObject(owner), FTextIndex(new TUltraLinkTextIndex(this))
{
}

TUltraLinkModule::~TUltraLinkModule()
{
    delete FTextIndex;
    FTextIndex = nullptr;
}

int32_t TUltraLinkModule::Compare(const TUltraLinkObject*) const
{
    // A probe with this Compare added to a sorted node always goes in front, because
    // FindPosition's scan stops at index 0 on LinkNone.
    return LinkNone;
}

std::pair<uint32_t, std::string> TUltraLinkModule::GetIndexKey(const TUltraLinkObject*) const
{
    // Every child shares this key unless a subclass gives its own.
    return {0, "UltraLinkModuleTextIndex"};
}

void TUltraLinkModule::Clear()
{
    // The base Clear has already removed each child's entry through DoRemove; the index is then
    // cleared as a whole.
    TUltraLinkObject::Clear();
    if (!IndexDisabled)
        FTextIndex->Clear();
}

void TUltraLinkModule::RebuildIndex()
{
    FTextIndex->Clear();
    for (int i = 0; i < Count(); ++i)
        DoAdd(Items(i));
}

void TUltraLinkModule::DoAdd(TUltraLinkObject* child)
{
    if (IndexDisabled)
        return;
    const auto key = GetIndexKey(child);
    FTextIndex->AddItem(key.first, key.second);
}

void TUltraLinkModule::DoInsert(int index, TUltraLinkObject* child)
{
    if (IndexDisabled)
        return;
    const auto key = GetIndexKey(child);
    FTextIndex->InsertItem(index, key.first, key.second);
}

void TUltraLinkModule::DoRemove(TUltraLinkObject* child)
{
    if (IndexDisabled || FTextIndex == nullptr)
        return;
    // Found by key text, not by position, so the first entry with that text is the one removed.
    const int index = FTextIndex->IndexOfText(GetIndexKey(child).second);
    if (index >= 0)
        FTextIndex->Delete(index);
}

void TUltraLinkModule::SaveToStream(TUltraStream& stream)
{
    TUltraLinkObject::SaveToStream(stream);
    stream.WriteInteger(1);
    stream.WriteInteger(IndexDisabled ? 1 : 0);
}

void TUltraLinkModule::LoadFromStream(TUltraStream& stream)
{
    TUltraLinkObject::LoadFromStream(stream);
    if (stream.ReadInteger() != 1)
        return;
    FTextIndex->Clear();
    // Only the low byte counts, so a stored 256 reads as enabled.
    IndexDisabled = (stream.ReadInteger() & 0xFF) != 0;
    // Loaded children bypass DoAdd, so the index is rebuilt from them.
    if (!IndexDisabled)
        RebuildIndex();
}

// ---- TUltraItemObject ------------------------------------------------------------------------

TUltraItemObject::TUltraItemObject(TComponent* owner) : TUltraLinkModule(owner)
{
    // Item objects append in arrival order; TUltraClassManager turns sorting back on.
    Sorted = false;
}

int32_t TUltraItemObject::Compare(const TUltraLinkObject*) const
{
    return LinkNone;
}
