#pragma once
// Component ownership: an owner frees the components it owns, newest first; a component
// freed before its owner leaves the owner's list. A component created with an owner is never
// deleted by hand: its owner frees it, or Free does.

#include <string>
#include <vector>

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    virtual const char* ClassName() const { return "TComponent"; }

    // Frees a component the way its owner does: BeforeDestruction while the object is still
    // whole, then the destructors.
    static void Free(TComponent* component);

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }
    // A number free for the program's own use.
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;

    // Copies source into this object through source.AssignTo.
    void Assign(const TComponent& source);
    // Copies this object into dest; the base class cannot and raises EConvertError.
    virtual void AssignTo(TComponent& dest) const;
    // The owner's window and its controls' windows now exist; the owner is about to run its
    // own creation handler.
    virtual void Loaded() {}

protected:
    // Runs before the destructor chain when the component is freed through Free or by its
    // owner: the last moment at which the derived classes' members all still exist.
    virtual void BeforeDestruction() {}

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* FOwner;
    std::string FName;
    int FTag = 0;
    std::vector<TComponent*> FComponents;
};

// Declares the class name that ClassName reports; class names travel in stored records.
#define VOKARO_CLASS_NAME(T)                                          \
public:                                                               \
    static constexpr const char* StaticClassName = #T;                \
    const char* ClassName() const override { return StaticClassName; }
