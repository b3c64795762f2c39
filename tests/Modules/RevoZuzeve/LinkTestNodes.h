#pragma once
// Link objects for the tests: nodes ordered by a text, and a node that records its hooks.

#include <string>
#include <vector>

#include "UltraLinkObjects.h"
#include "UltraSystem.h"

// Orders by Text, letter case aside.
class TTextNode : public TUltraLinkObject {
    VOKARO_CLASS_NAME(TTextNode)
public:
    TTextNode(TComponent* owner, std::string text = {}) : TUltraLinkObject(owner), Text(std::move(text)) {}
    std::string Text;
    int32_t Compare(const TUltraLinkObject* other) const override
    {
        return TUltraText::CompareText(Text, static_cast<const TTextNode*>(other)->Text);
    }
};

// Writes every hook call into a shared journal.
class TRecordingNode : public TTextNode {
    VOKARO_CLASS_NAME(TRecordingNode)
public:
    TRecordingNode(TComponent* owner, std::vector<std::string>& journal) : TTextNode(owner), FJournal(journal) {}

protected:
    void DoInsert(int index, TUltraLinkObject* child) override { Note("insert " + std::to_string(index), child); }
    void DoAdd(TUltraLinkObject* child) override { Note("add", child); }
    void DoRemove(TUltraLinkObject* child) override { Note("remove", child); }
    void DoClear() override { FJournal.push_back("clear"); }
    void DoDelete(int index) override
    {
        FJournal.push_back("delete " + std::to_string(index));
        TTextNode::DoDelete(index);
    }

private:
    void Note(const std::string& what, TUltraLinkObject* child)
    {
        FJournal.push_back(what + " " + static_cast<TTextNode*>(child)->Text);
    }
    std::vector<std::string>& FJournal;
};

// Sets a flag when it is freed.
class TWatchedNode : public TTextNode {
public:
    TWatchedNode(TComponent* owner, bool& freed) : TTextNode(owner), FFreed(freed) {}
    ~TWatchedNode() override { FFreed = true; }

private:
    bool& FFreed;
};

inline std::vector<std::string> Texts(const TUltraLinkObject& node)
{
    std::vector<std::string> texts;
    for (int i = 0; i < node.Count(); ++i)
        texts.push_back(static_cast<TTextNode*>(node.Items(i))->Text);
    return texts;
}
