#pragma once
// The text index a module can keep of its children: entries of (id, text) in text order.

#include <cstdint>
#include <string>

#include "UltraLinkObjects.h"

class TUltraLinkIndexObject : public TUltraLinkObject {
    VOKARO_CLASS_NAME(TUltraLinkIndexObject)
public:
    using TUltraLinkObject::TUltraLinkObject;
    int32_t Compare(const TUltraLinkObject* other) const override;
};

class TUltraLinkTextIndexItem : public TUltraLinkObject {
    VOKARO_CLASS_NAME(TUltraLinkTextIndexItem)
public:
    using TUltraLinkObject::TUltraLinkObject;

    std::string Text;
    uint32_t Id = 0;

    int32_t Compare(const TUltraLinkObject* other) const override;
    void AssignTo(TComponent& dest) const override;
    void LoadFromStream(TUltraStream& stream) override;
    void SaveToStream(TUltraStream& stream) override;
};

class TUltraLinkTextIndex : public TUltraLinkIndexObject {
    VOKARO_CLASS_NAME(TUltraLinkTextIndex)
public:
    using TUltraLinkIndexObject::TUltraLinkIndexObject;

    const std::string Signature = "UltraLinkTextIndex";

    // An entry with an equal text (letter case aside) refuses the new one.
    void AddItem(uint32_t id, const std::string& text);
    void InsertItem(int index, uint32_t id, const std::string& text);
    // The entry's index, or a negative value when no entry has that text.
    int IndexOfText(const std::string& text);

    void LoadFromStream(TUltraStream& stream) override;
    void SaveToStream(TUltraStream& stream) override;

private:
    TUltraLinkTextIndexItem* NewItem(uint32_t id, const std::string& text);
};
