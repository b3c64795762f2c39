#pragma once
// The options of the browser wrapper: which context menus the page may not show and how the
// page is framed and drawn. Both are sets of named choices; the wrapper maps them to the
// control's host flags and context-menu kinds.

#include <windows.h>

#include <cstdint>
#include <initializer_list>

// A set of enumeration values, one bit per value.
template <class E>
class TEnumSet {
public:
    TEnumSet() = default;
    TEnumSet(std::initializer_list<E> values)
    {
        for (const E value : values)
            FBits |= Bit(value);
    }
    bool Contains(E value) const { return (FBits & Bit(value)) != 0; }
    TEnumSet operator+(const TEnumSet& other) const { return FromBits(FBits | other.FBits); }
    TEnumSet operator-(const TEnumSet& other) const { return FromBits(FBits & ~other.FBits); }
    bool operator==(const TEnumSet& other) const { return FBits == other.FBits; }
    bool operator!=(const TEnumSet& other) const { return FBits != other.FBits; }

private:
    static uint32_t Bit(E value) { return uint32_t{1} << static_cast<unsigned>(value); }
    static TEnumSet FromBits(uint32_t bits)
    {
        TEnumSet set;
        set.FBits = bits;
        return set;
    }
    uint32_t FBits = 0;
};

// The kinds of context menu a page asks for; rcmAll stands for every kind, including those the
// control may add later.
enum TContextMenuKind {
    rcmDefault,
    rcmImage,
    rcmControl,
    rcmTable,
    rcmSelectedText,
    rcmAnchor,
    rcmUnknown,
    rcmImgDynSrc,
    rcmDebug,
    rcmVertScroll,
    rcmHorzScroll,
    rcmMedia,
    rcmAll
};
using TContextMenuKinds = TEnumSet<TContextMenuKind>;

// True when a context menu of the control's kind id must not show.
bool ContextMenuDisabled(const TContextMenuKinds& disabled, DWORD menuId);

enum TUserInterfaceOption {
    DontUse3DBorders,
    DontUseScrollBars,
    ForceFlatScrollBars,
    DisableFrameSetBorder,
    EnablesFormsAutoComplete,
    EnableThemes
};
using TUserInterfaceOptions = TEnumSet<TUserInterfaceOption>;

// The options a new wrapper starts with.
inline TUserInterfaceOptions DefaultUserInterfaceOptions()
{
    return {EnablesFormsAutoComplete, EnableThemes};
}

// The control's host flags (DOCHOSTUIFLAG) for the options.
DWORD HostFlags(const TUserInterfaceOptions& options);
