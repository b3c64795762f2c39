/*
 * Builds a single-bordered, captioned form of the given client size and position, gives it a skin
 * form drawing from skin with system-menu and minimise icons, then creates its handle and shows
 * it, so the returned form is already on screen.
 */
#include "SkinTestForms.h"

#include "SkinForm.h"

TForm* ShowFramedForm(TComponent* owner, TSkinData* skin, int clientWidth, int clientHeight, POINT position,
                      const std::string& caption)
{
    auto* form = new TForm(owner);
    form->SetBorderStyle(bsSingle);
    form->SetClientSize(clientWidth, clientHeight);
    form->MoveTo(position.x, position.y);
    form->SetCaption(caption);
    auto* skinForm = new TSkinForm(form);
    skinForm->SetSkinData(skin);
    skinForm->SetBorderIcons(biSystemMenu | biMinimize);
    form->CreateHandle();
    form->Show();
    return form;
}
