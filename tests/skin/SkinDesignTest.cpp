// The skin engine's components built from a window design, as the main window's is.

#include <gtest/gtest.h>

#include "Exceptions.h"
#include "Form.h"
#include "FormLoader.h"
#include "SkinButton.h"
#include "SkinData.h"
#include "SkinDesignClasses.h"
#include "SkinForm.h"
#include "SkinPanel.h"
#include "SkinPopupMenu.h"
#include "SkinTrayIcon.h"
#include "UiTestSupport.h"

namespace {
// dsfMain names tiMain, which appears later in the text, and the test expects that link to hold
// once loading ends.
const char* const Design = R"(object fmSkinned: TSkinnedForm
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 120
  object sdFull: TSkinData
  end
  object pnlCaption: TSkinPanel
    Left = 60
    Top = 3
    Width = 250
    Height = 15
    Cursor = crSizeAll
    SkinData = sdFull
    SkinElement = 'caption_panel'
  end
  object btnClose: TSkinButton
    Left = 362
    Top = 1
    Width = 36
    Height = 15
    SkinData = sdFull
    ImageResource = 'BTNCLOSE'
  end
  object pmTray: TSkinPopupMenu
    SkinData = sdFull
    AutoHotkeys = False
    AutoLineReduction = False
  end
  object dsfMain: TSkinForm
    SkinData = sdFull
    DraggAble = True
    Magnetic = True
    MagneticSize = 10
    Sizeable = False
    BorderIcons = [biMinimize]
    TrayIcon = tiMain
  end
  object tiMain: TSkinTrayIcon
    Hint = 'Player'
    IconResource = 'TRAYICON'
    PopupMenu = pmTray
    OnDblClick = tiMainDblClick
  end
end
)";

class TSkinnedForm : public TForm {
    VOKARO_CLASS_NAME(TSkinnedForm)
public:
    explicit TSkinnedForm(TComponent* owner) : TForm(owner)
    {
        // Ties the handler name used in the design's OnDblClick to this member.
        BindEvent("tiMainDblClick", &TSkinnedForm::TrayDoubleClick);
    }
    int DoubleClicks = 0;

private:
    void TrayDoubleClick(TComponent*) { ++DoubleClicks; }
};

// Linear search of the owner's components by name. It returns nullptr when none matches or the
// match is not a T.
template <class T>
T* Named(const TComponent& owner, const std::string& name)
{
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (owner.Components(i)->Name() == name)
            return dynamic_cast<T*>(owner.Components(i));
    return nullptr;
}

class SkinDesign : public ApplicationTest {
protected:
    SkinDesign() : ApplicationTest("SkinDesign") {}
};
} // namespace

TEST_F(SkinDesign, ComponentsAreBuiltFromTheDesign)
{
    // Registration comes before loading, so the design's class names resolve.
    RegisterSkinDesignClasses();
    auto* form = new TSkinnedForm(Application);
    // Any error in the design reaches the test here.
    LoadFormDesign(*form, Design);
    form->CreateHandle();
    auto* skin = Named<TSkinData>(*form, "sdFull");
    auto* caption = Named<TSkinPanel>(*form, "pnlCaption");
    auto* close = Named<TSkinButton>(*form, "btnClose");
    auto* menu = Named<TSkinPopupMenu>(*form, "pmTray");
    auto* skinForm = Named<TSkinForm>(*form, "dsfMain");
    auto* tray = Named<TSkinTrayIcon>(*form, "tiMain");
    // ASSERT stops the test before any null component is used.
    ASSERT_TRUE(skin && caption && close && menu && skinForm && tray);
    EXPECT_EQ(caption->SkinData(), skin);
    EXPECT_EQ(caption->SkinElement(), "caption_panel");
    EXPECT_EQ(caption->Cursor(), crSizeAll);
    EXPECT_EQ(close->Width(), 36);
    // The design sets no cursor on the button, yet it shows the hand cursor.
    EXPECT_EQ(close->Cursor(), crHandPoint);
    EXPECT_FALSE(menu->AutoHotkeys());
    EXPECT_FALSE(menu->AutoLineReduction());
    EXPECT_TRUE(skinForm->DraggAble());
    EXPECT_EQ(skinForm->MagneticSize(), 10);
    EXPECT_EQ(skinForm->BorderIcons(), biMinimize);
    EXPECT_EQ(skinForm->TrayIcon(), tray);
    EXPECT_EQ(tray->Hint(), "Player");
    EXPECT_EQ(tray->PopupMenu(), menu);
    // The tray icon's main window is the form that owns it.
    EXPECT_EQ(tray->MainWindow(), form);
    ASSERT_TRUE(tray->OnDblClick);
    // Calling the handler directly shows that the bound member reaches the form.
    tray->OnDblClick(tray);
    EXPECT_EQ(form->DoubleClicks, 1);
    // The form's window has the minimise box only.
    const LONG_PTR style = GetWindowLongPtrA(form->Handle(), GWL_STYLE);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
}

TEST_F(SkinDesign, WrongReferencesAreReadErrors)
{
    RegisterSkinDesignClasses();
    // Each design breaks one rule: SkinData naming a panel, BorderIcons with biHelp, a tray icon
    // that is its own PopupMenu, and an icon resource that does not exist.
    const char* const designs[] = {
        "object fmSkinned: TSkinnedForm\n object a: TSkinPanel\n SkinData = b\n end\n"
        " object b: TSkinPanel\n end\nend\n",
        "object fmSkinned: TSkinnedForm\n object f: TSkinForm\n BorderIcons = [biHelp]\n end\nend\n",
        "object fmSkinned: TSkinnedForm\n object t: TSkinTrayIcon\n PopupMenu = t\n end\nend\n",
        "object fmSkinned: TSkinnedForm\n object t: TSkinTrayIcon\n IconResource = 'NOSUCHICON'\n end\nend\n",
    };
    for (const char* design : designs) {
        // A fresh unowned form for each design, destroyed at the end of each pass.
        TSkinnedForm form(nullptr);
        EXPECT_THROW(LoadFormDesign(form, design), EReadError) << design;
    }
}
