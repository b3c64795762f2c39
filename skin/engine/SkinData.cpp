/*
 * Holds a loaded skin and draws its elements. LoadFromFile reads the file under a size cap and
 * parses it. It loads each usable element's bitmap from the file's folder, sharing one handle per
 * lower-cased file name, and keeps the element as a picture only when every area lies inside its
 * bitmap. Pictures point into the description and into the bitmap map, so both are replaced
 * together. Change links run after each load and clear, and with null from the destructor.
 */
#include "SkinData.h"

#include <cstring>

#include "AsciiText.h"
#include "BitmapFile.h"
#include "Exceptions.h"
#include "FileStream.h"
#include "SkinGeometry.h"

namespace {
// The whole file, or false when it is larger than maxBytes.
bool ReadWholeFile(const std::string& fileName, size_t maxBytes, std::string& bytes)
{
    TFileStream stream(fileName, TFileMode::OpenRead);
    const int64_t size = stream.Size();
    // A negative size counts as unreadable.
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes)
        return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    // A short read answers false like an oversized file.
    return stream.Read(&bytes[0], size) == size;
}

// A device-independent bitmap with the file's own pixels, or null for a file that is missing,
// too large or not a bitmap the engine takes.
HBITMAP LoadBitmapFile(const std::string& fileName)
{
    std::string bytes;
    // Only this loader swallows stream errors: a broken bitmap leaves its elements unskinned
    // instead of failing the whole load.
    try {
        if (!ReadWholeFile(fileName, MaxSkinBitmapBytes, bytes))
            return nullptr;
    } catch (const EStreamError&) {
        return nullptr;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const TBitmapLayout layout = ReadBitmapLayout(data, bytes.size());
    if (!layout.Valid)
        return nullptr;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(data + layout.InfoOffset);
    void* bits = nullptr;
    // The section is created from the checked header alone; its pixels are filled by the copy
    // below.
    HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    // The same 4-byte padded row width ReadBitmapLayout checked, so the copy stays inside the
    // file's bytes.
    const size_t stride = (static_cast<size_t>(layout.Width) * info->bmiHeader.biBitCount + 31) / 32 * 4;
    std::memcpy(bits, data + layout.BitsOffset, stride * static_cast<size_t>(std::abs(layout.Height)));
    return bitmap;
}

bool AreasInside(const TSkinElement& element, HBITMAP bitmap)
{
    BITMAP size = {};
    if (GetObjectA(bitmap, sizeof(size), &size) == 0)
        return false;
    for (const auto& area : element.Areas) {
        const TSkinRect& rect = area.second;
        // An area fits when its far edges reach at most the bitmap's size, e.g. Left 10 and Width
        // 20 need a bitmap at least 30 wide.
        if (rect.Left + rect.Width > size.bmWidth || rect.Top + rect.Height > std::abs(size.bmHeight))
            return false;
    }
    return true;
}
} // namespace

void TSkinPicture::Draw(HDC dc, const RECT& rect, const std::string& area) const
{
    const auto found = Element->Areas.find(area);
    // An unknown area name draws the "normal" area.
    const TSkinRect& source = found != Element->Areas.end() ? found->second : Element->Areas.at("normal");
    const TSkinRect dest{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr)
        return;
    HGDIOBJ old = SelectObject(memory, Bitmap);
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    for (const TGridPiece& piece : NineGridPieces(source, Element->Margins, dest)) {
        // Pieces of unchanged size are copied straight; only the scaled ones are stretched.
        if (piece.Source.Width == piece.Dest.Width && piece.Source.Height == piece.Dest.Height)
            BitBlt(dc, piece.Dest.Left, piece.Dest.Top, piece.Dest.Width, piece.Dest.Height, memory,
                   piece.Source.Left, piece.Source.Top, SRCCOPY);
        else
            StretchBlt(dc, piece.Dest.Left, piece.Dest.Top, piece.Dest.Width, piece.Dest.Height, memory,
                       piece.Source.Left, piece.Source.Top, piece.Source.Width, piece.Source.Height, SRCCOPY);
    }
    // The caller's stretch mode and the memory DC's old object are restored before the DC is
    // deleted.
    SetStretchBltMode(dc, oldMode);
    SelectObject(memory, old);
    DeleteDC(memory);
}

TSkinData::TSkinData(TComponent* owner) : TComponent(owner)
{
}

TSkinData::~TSkinData()
{
    Notify(nullptr);
}

void TSkinData::LoadFromFile(const std::string& fileName)
{
    std::string text;
    const bool fits = ReadWholeFile(fileName, MaxSkinFileBytes, text);
    // Pictures hold raw pointers to elements and bitmap handles, so they are dropped before the
    // bitmaps and the description they point into.
    FPictures.clear();
    FBitmaps.clear();
    // An oversized file becomes an empty description, so nothing loads, but the links are still
    // told.
    FDescription = fits ? ParseSkinFile(text) : TSkinDescription();
    const size_t slash = fileName.find_last_of("\\/");
    // The folder keeps its trailing separator so element bitmap names can be appended directly; a
    // bare file name gives an empty folder.
    LoadBitmaps(slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1));
    Notify(this);
}

void TSkinData::LoadBitmaps(const std::string& folder)
{
    for (const auto& entry : FDescription.Elements) {
        const TSkinElement& element = entry.second;
        if (!element.Usable)
            continue;
        const std::string key = AsciiLowerCase(element.Bitmap);
        auto bitmap = FBitmaps.find(key);
        // A bitmap that fails to load is stored as null too, so other elements naming it do not
        // read the file again.
        if (bitmap == FBitmaps.end())
            bitmap = FBitmaps.emplace(key, TScopedGdiObject<HBITMAP>(LoadBitmapFile(folder + element.Bitmap))).first;
        if (bitmap->second.Get() != nullptr && AreasInside(element, bitmap->second.Get()))
            FPictures[entry.first] = TSkinPicture{&element, bitmap->second.Get()};
    }
}

void TSkinData::Clear()
{
    FPictures.clear();
    FBitmaps.clear();
    FDescription = TSkinDescription();
    Notify(this);
}

const TSkinPicture* TSkinData::Picture(const std::string& element) const
{
    // The lookup lower-cases the asked name.
    const auto found = FPictures.find(AsciiLowerCase(element));
    return found == FPictures.end() ? nullptr : &found->second;
}

bool TSkinData::DrawElement(HDC dc, const RECT& rect, const std::string& element, const std::string& area) const
{
    const TSkinPicture* picture = Picture(element);
    if (picture == nullptr)
        return false;
    picture->Draw(dc, rect, area);
    return true;
}

COLORREF TSkinData::ElementColor(const std::string& element, const std::string& key, COLORREF fallback) const
{
    const TSkinElement* found = FDescription.Find(element);
    if (found == nullptr)
        return fallback;
    const auto color = found->Colors.find(key);
    return color == found->Colors.end() ? fallback : color->second;
}

const TSkinFont* TSkinData::ElementFont(const std::string& element) const
{
    const TSkinElement* found = FDescription.Find(element);
    return found != nullptr && found->HasFont ? &found->Font : nullptr;
}

int TSkinData::AddChangeLink(TChangeLink link)
{
    FLinks.emplace_back(FNextCookie, std::move(link));
    // Cookies count up from 1 and are never reused within one skin data.
    return FNextCookie++;
}

void TSkinData::RemoveChangeLink(int cookie)
{
    for (auto it = FLinks.begin(); it != FLinks.end(); ++it) {
        if (it->first == cookie) {
            FLinks.erase(it);
            return;
        }
    }
}

void TSkinData::Notify(TSkinData* skin)
{
    // The links are copied first, so a callback that adds or removes a link does not break the
    // loop.
    const auto links = FLinks;
    for (const auto& link : links)
        link.second(skin);
}
