#pragma once
// Forms the skin tests show.

#include "Form.h"
#include "SkinData.h"

// A shown form with a caption, a close and a minimise icon, skinned by a skin form drawing
// from skin; owned by owner.
TForm* ShowFramedForm(TComponent* owner, TSkinData* skin, int clientWidth, int clientHeight, POINT position,
                      const std::string& caption);
