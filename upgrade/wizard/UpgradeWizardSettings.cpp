/*
 * Manages the wizard settings' side picture and language choice. Each settings object owns its own
 * copy of the side bitmap, made with CopyImage on copy, assignment and set. Setting the language
 * also selects the process-wide text block that all upgrade windows read.
 */
#include "UpgradeWizardSettings.h"

namespace {
HBITMAP CopyBitmap(HBITMAP bitmap)
{
    if (bitmap == nullptr)
        return nullptr;
    // A copy at the bitmap's own size, as width and height 0 ask.
    return static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
}
} // namespace

TupUpgradeWizard::TupUpgradeWizard(const TupUpgradeWizard& other)
    : Enabled(other.Enabled), StayOnTop(other.StayOnTop), FSidePicture(CopyBitmap(other.SidePicture())),
      FLanguage(other.FLanguage)
{
}

TupUpgradeWizard& TupUpgradeWizard::operator=(const TupUpgradeWizard& other)
{
    if (this != &other) {
        Enabled = other.Enabled;
        StayOnTop = other.StayOnTop;
        SetSidePicture(other.SidePicture());
        FLanguage = other.FLanguage;
    }
    return *this;
}

void TupUpgradeWizard::SetSidePicture(HBITMAP picture)
{
    // The old picture is released by the scoped holder when it is replaced.
    FSidePicture.Reset(CopyBitmap(picture));
}

bool TupUpgradeWizard::HasSidePicture() const
{
    BITMAP info = {};
    // A bitmap the system cannot describe, or one with no width or no height, counts as no
    // picture.
    return FSidePicture.Get() != nullptr && GetObjectA(FSidePicture.Get(), sizeof(info), &info) != 0
           && info.bmWidth > 0 && info.bmHeight > 0;
}

HBITMAP TupUpgradeWizard::CopySidePicture() const
{
    return CopyBitmap(FSidePicture.Get());
}

void TupUpgradeWizard::SetLanguage(TupUpgradeLanguage language)
{
    FLanguage = language;
    // The system's default language is used only when the language is wlAuto.
    SelectLanguageBlock(language, GetSystemDefaultLangID());
}
