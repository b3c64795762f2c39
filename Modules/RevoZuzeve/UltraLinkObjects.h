#pragma once
// The link-object tree: nodes that own an ordered list of children, kept sorted by a
// class-specific comparison or in arrival order, with hooks and handlers on every change.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Component.h"

class TUltraStream;
class TUltraLinkObject;
class TUltraLinkTextIndex;

// Returned by searches when no child qualifies, and by Compare for nodes that cannot be ordered.
constexpr int32_t LinkNone = INT32_MIN;

// A class reference: the stored name of a link class and its virtual constructor.
struct TUltraLinkClass {
    const char* Name;
    TUltraLinkObject* (*Create)(TComponent* owner);
};

template <class T>
const TUltraLinkClass& LinkClassOf()
{
    static const TUltraLinkClass linkClass{T::StaticClassName,
                                           [](TComponent* owner) -> TUltraLinkObject* { return new T(owner); }};
    return linkClass;
}

class TUltraComponent : public TComponent {
    VOKARO_CLASS_NAME(TUltraComponent)
public:
    explicit TUltraComponent(TComponent* owner) : TComponent(owner) {}

    // Assigning a plain component copies nothing and raises nothing.
    void AssignTo(TComponent&) const override {}

    virtual void Clear() {}
    virtual void LoadFromStream(TUltraStream&) {}
    virtual void SaveToStream(TUltraStream&) {}
    virtual void LoadFromFile(const std::string& fileName);
    // Replaces the file with this object's records in one step once they are all written;
    // false, with the previous file untouched, when the name has no base name or a write fails.
    virtual bool SaveToFile(const std::string& fileName);
};

using TUltraAddItemEvent = std::function<void(TUltraLinkObject* sender, TUltraLinkObject* child)>;
using TUltraDeleteItemEvent = std::function<void(TUltraLinkObject* sender, int index)>;
using TUltraChangeItemEvent = std::function<void(TUltraLinkObject* sender, int index, const TComponent* source)>;
using TUltraClearEvent = std::function<void(TUltraLinkObject* sender)>;

// Outcome of the last Add or Insert.
enum class TUltraAddResult : uint8_t { Appended = 0, Inserted = 1, Refused = 2 };

class TUltraLinkObject : public TUltraComponent {
    VOKARO_CLASS_NAME(TUltraLinkObject)
public:
    explicit TUltraLinkObject(TComponent* owner);
    ~TUltraLinkObject() override;

    TComponent* Parent() const { return FParent; }

    int32_t SequenceNo = 0;      // given by the node this one was added to
    int32_t LastSequenceNo = 0;  // the last number this node gave a child
    int32_t UserValue1 = 0;
    int32_t UserValue2 = 0;
    bool Sorted = true;          // changing it does not re-sort
    bool PropagateHandlers = true;

    TUltraAddItemEvent OnAddItem;
    TUltraDeleteItemEvent OnDeleteItem;
    TUltraChangeItemEvent OnChangeItem;
    // Never called by the node itself; while set, Clear calls DoClear instead of DoDelete.
    TUltraClearEvent OnClear;

    TUltraAddResult LastAddResult() const { return FLastAddResult; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    TUltraLinkObject* Items(int index) const;
    int IndexOf(const TUltraLinkObject* probe);
    // Orders the children by Compare, keeping the order of equal children and of children that
    // cannot be ordered; an error raised by Compare reaches the caller and changes nothing.
    void Sort();

    virtual int FindSorted(const TUltraLinkObject* probe);
    virtual int Add(TUltraLinkObject* child);
    virtual void Insert(int index, TUltraLinkObject* child);
    virtual void Delete(int index);
    virtual void Extract(int index);
    virtual void ChangeItem(int index, const TComponent* source);
    virtual TUltraLinkObject* CreateChild(const std::string& className);
    // Negative: this node belongs before other; 0: equal; positive: after; LinkNone: unordered.
    virtual int32_t Compare(const TUltraLinkObject* other) const;

    void Clear() override;
    void AssignTo(TComponent& dest) const override;
    void LoadFromStream(TUltraStream& stream) override;
    void SaveToStream(TUltraStream& stream) override;
    void LoadFromFile(const std::string& fileName) override;

    // Copies the four handlers onto child, overwriting its own.
    void CopyHandlersTo(TUltraLinkObject& child) const;

protected:
    virtual void DoInsert(int index, TUltraLinkObject* child);
    virtual void DoAdd(TUltraLinkObject* child);
    virtual void DoRemove(TUltraLinkObject* child);
    virtual void DoClear();
    virtual void DoDelete(int index);

    // Frees every child, last first, telling DoRemove but raising no delete notification.
    void FreeChildren();

private:
    struct Position {
        bool Found;
        int Pos;
        bool Before;
    };
    Position FindPosition(const TUltraLinkObject* probe);
    int AppendChild(TUltraLinkObject* child);
    void GiveSequenceNo(TUltraLinkObject* child);

    TComponent* const FParent;
    std::vector<TUltraLinkObject*> FChildren;
    TUltraAddResult FLastAddResult = TUltraAddResult::Appended;
};

class TUltraLinkModule : public TUltraLinkObject {
    VOKARO_CLASS_NAME(TUltraLinkModule)
public:
    explicit TUltraLinkModule(TComponent* owner);
    ~TUltraLinkModule() override;

    std::string Flag;
    uint32_t Version = 0;
    std::string Description;
    // While true no operation reads or writes the text index.
    bool IndexDisabled = true;

    TUltraLinkTextIndex* TextIndex() const { return FTextIndex; }

    int32_t Compare(const TUltraLinkObject* other) const override;
    void Clear() override;
    void LoadFromStream(TUltraStream& stream) override;
    void SaveToStream(TUltraStream& stream) override;

    // The text-index key of a child; classes that enable the index give each child its own.
    virtual std::pair<uint32_t, std::string> GetIndexKey(const TUltraLinkObject* child) const;
    void RebuildIndex();

protected:
    void DoInsert(int index, TUltraLinkObject* child) override;
    void DoAdd(TUltraLinkObject* child) override;
    void DoRemove(TUltraLinkObject* child) override;

private:
    TUltraLinkTextIndex* FTextIndex;
};

class TUltraItemObject : public TUltraLinkModule {
    VOKARO_CLASS_NAME(TUltraItemObject)
public:
    explicit TUltraItemObject(TComponent* owner);

    // Freed with the item.
    std::unique_ptr<TComponent> AttachedObject;

    int32_t Compare(const TUltraLinkObject* other) const override;
};
