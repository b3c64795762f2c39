/*
 * Keeps a list of (id, text) items under a text index object and stores that list behind a
 * signature text. Items compare by text with only ASCII letters folded to one case. The index
 * finds an item by handing IndexOf an unowned probe that carries the wanted text. Each item writes
 * its text, then its id, then what its base writes, and reads them back in the same order.
 */
#include "UltraLinkTextIndex.h"

#include "UltraLinkStream.h"
#include "UltraSystem.h"

int32_t TUltraLinkIndexObject::Compare(const TUltraLinkObject*) const
{
    // Index objects return LinkNone whatever they are compared with.
    return LinkNone;
}

int32_t TUltraLinkTextIndexItem::Compare(const TUltraLinkObject* other) const
{
    const auto* const item = dynamic_cast<const TUltraLinkTextIndexItem*>(other);
    // An object of another type gives LinkNone; "abc" against "ABD" gives a negative value.
    return item != nullptr ? TUltraText::CompareText(Text, item->Text) : LinkNone;
}

void TUltraLinkTextIndexItem::AssignTo(TComponent& dest) const
{
    auto* const target = dynamic_cast<TUltraLinkTextIndexItem*>(&dest);
    if (target == nullptr) {
        // A target of another type falls back to the base assignment.
        TComponent::AssignTo(dest);
        return;
    }
    target->Text = Text;
    target->Id = Id;
}

void TUltraLinkTextIndexItem::LoadFromStream(TUltraStream& stream)
{
    Text = stream.ReadString();
    // The id travels as the signed integer's four bytes and is cast back, so an id above 2^31-1
    // survives the round trip.
    Id = static_cast<uint32_t>(stream.ReadInteger());
    TUltraLinkObject::LoadFromStream(stream);
}

void TUltraLinkTextIndexItem::SaveToStream(TUltraStream& stream)
{
    stream.WriteString(Text);
    stream.WriteInteger(static_cast<int32_t>(Id));
    TUltraLinkObject::SaveToStream(stream);
}

TUltraLinkTextIndexItem* TUltraLinkTextIndex::NewItem(uint32_t id, const std::string& text)
{
    // Created with the index as owner, then handed to Add or Insert.
    auto* const item = new TUltraLinkTextIndexItem(this);
    item->Id = id;
    item->Text = text;
    return item;
}

void TUltraLinkTextIndex::AddItem(uint32_t id, const std::string& text)
{
    Add(NewItem(id, text));
}

void TUltraLinkTextIndex::InsertItem(int index, uint32_t id, const std::string& text)
{
    Insert(index, NewItem(id, text));
}

int TUltraLinkTextIndex::IndexOfText(const std::string& text)
{
    // Lives on the stack with no owner and is compared only by its text.
    TUltraLinkTextIndexItem probe(nullptr);
    probe.Text = text;
    return IndexOf(&probe);
}

void TUltraLinkTextIndex::LoadFromStream(TUltraStream& stream)
{
    // A stream that does not begin with the signature loads no items and leaves the rest of the
    // stream unread.
    if (stream.ReadString() == Signature)
        TUltraLinkIndexObject::LoadFromStream(stream);
}

void TUltraLinkTextIndex::SaveToStream(TUltraStream& stream)
{
    stream.WriteString(Signature);
    TUltraLinkIndexObject::SaveToStream(stream);
}
