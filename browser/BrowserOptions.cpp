/*
 * Translates the program's own context-menu kinds and user-interface options into the browser
 * control's host values: a menu identifier is looked up in one table to see whether its kind is
 * disabled, and a set of options is folded into one flag word through another.
 */
#include "BrowserOptions.h"

#include <mshtmhst.h>

namespace {
struct TMenuKindId {
    TContextMenuKind Kind;
    DWORD Id;
};
constexpr TMenuKindId MenuKindIds[] = {
    {rcmDefault, CONTEXT_MENU_DEFAULT},     {rcmImage, CONTEXT_MENU_IMAGE},
    {rcmControl, CONTEXT_MENU_CONTROL},     {rcmTable, CONTEXT_MENU_TABLE},
    {rcmSelectedText, CONTEXT_MENU_TEXTSELECT}, {rcmAnchor, CONTEXT_MENU_ANCHOR},
    {rcmUnknown, CONTEXT_MENU_UNKNOWN},     {rcmImgDynSrc, CONTEXT_MENU_IMGDYNSRC},
    {rcmDebug, CONTEXT_MENU_DEBUG},         {rcmVertScroll, CONTEXT_MENU_VSCROLL},
    {rcmHorzScroll, CONTEXT_MENU_HSCROLL},  {rcmMedia, CONTEXT_MENU_MEDIA},
};

struct TOptionFlag {
    TUserInterfaceOption Option;
    DWORD Flag;
};
constexpr TOptionFlag OptionFlags[] = {
    {DontUse3DBorders, DOCHOSTUIFLAG_NO3DBORDER},
    {DontUseScrollBars, DOCHOSTUIFLAG_SCROLL_NO},
    {ForceFlatScrollBars, DOCHOSTUIFLAG_FLAT_SCROLLBAR},
    {DisableFrameSetBorder, DOCHOSTUIFLAG_NO3DOUTERBORDER},
    {EnablesFormsAutoComplete, DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE},
    {EnableThemes, DOCHOSTUIFLAG_THEME},
};
} // namespace

bool ContextMenuDisabled(const TContextMenuKinds& disabled, DWORD menuId)
{
    // rcmAll disables every menu before any table lookup.
    if (disabled.Contains(rcmAll))
        return true;
    for (const TMenuKindId& entry : MenuKindIds)
        if (entry.Id == menuId)
            return disabled.Contains(entry.Kind);
    // A kind this program does not know yet counts as unknown.
    return disabled.Contains(rcmUnknown);
}

DWORD HostFlags(const TUserInterfaceOptions& options)
{
    DWORD flags = 0;
    // Each option present ORs in its flag; an empty set gives 0, and options without an entry in
    // the table add nothing.
    for (const TOptionFlag& entry : OptionFlags)
        if (options.Contains(entry.Option))
            flags |= entry.Flag;
    return flags;
}
