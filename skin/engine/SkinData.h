#pragma once
// The skin data component: a skin file with its bitmaps loaded, the pictures the skinned
// controls draw from. It can be empty; every element it cannot draw safely is left to the
// platform's own look, which the callers draw when DrawElement answers false.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Component.h"
#include "FollowLink.h"
#include "GdiObject.h"
#include "SkinFile.h"

// Largest skin file and bitmap file the engine reads.
constexpr size_t MaxSkinFileBytes = 1 << 20;
constexpr size_t MaxSkinBitmapBytes = 16 << 20;

// One element of a loaded skin: its description and its bitmap.
struct TSkinPicture {
    const TSkinElement* Element = nullptr;
    HBITMAP Bitmap = nullptr;

    bool HasArea(const std::string& area) const { return Element->Areas.count(area) != 0; }
    // Draws the named area (or "normal" when the element has no such area) over rect, stretched
    // through the element's nine-grid.
    void Draw(HDC dc, const RECT& rect, const std::string& area) const;
};

class TSkinData : public TComponent {
    VOKARO_CLASS_NAME(TSkinData)
public:
    explicit TSkinData(TComponent* owner);
    ~TSkinData() override;

    // Loads the skin file and the bitmaps it names from the file's folder. Raises EFOpenError
    // when the file cannot be opened; a file larger than MaxSkinFileBytes loads as an empty
    // skin. A missing or broken bitmap leaves its elements unskinned.
    void LoadFromFile(const std::string& fileName);
    void Clear();
    bool Empty() const { return FPictures.empty(); }
    const std::string& SkinName() const { return FDescription.Name; }

    // The drawable element of that name, or null (no such element, or not drawable).
    const TSkinPicture* Picture(const std::string& element) const;
    // Draws an element's area; false when the element cannot be drawn from the skin.
    bool DrawElement(HDC dc, const RECT& rect, const std::string& element, const std::string& area) const;
    // A colour of an element ("color", "textcolor", ...), or fallback.
    COLORREF ElementColor(const std::string& element, const std::string& key, COLORREF fallback) const;
    // The element's font, when the skin gives one.
    const TSkinFont* ElementFont(const std::string& element) const;

    // Called after every load and clear, so that skinned controls repaint, and with null when
    // the skin data is being freed; whoever holds the cookie removes the link when it goes first.
    using TChangeLink = std::function<void(TSkinData* skin)>;
    int AddChangeLink(TChangeLink link);
    void RemoveChangeLink(int cookie);

private:
    void LoadBitmaps(const std::string& folder);
    void Notify(TSkinData* skin);

    TSkinDescription FDescription;
    // Bitmaps by lower-case file name; elements share them.
    std::map<std::string, TScopedGdiObject<HBITMAP>> FBitmaps;
    std::map<std::string, TSkinPicture> FPictures;
    std::vector<std::pair<int, TChangeLink>> FLinks;
    int FNextCookie = 1;
};

// A skinned component's hold on its skin data.
using TSkinLink = TFollowLink<TSkinData>;
