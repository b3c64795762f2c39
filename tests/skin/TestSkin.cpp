/*
 * Writes five bitmaps of flat colour bands taken from the TestSkin constants, then a skin.ini
 * whose areas pick out those bands. Every skinned area therefore shows one known colour.
 */
#include "TestSkin.h"

#include "SkinTestImages.h"

namespace TestSkin {
std::string Write(const std::string& folder, const std::string& extra)
{
    WriteBitmapFile(folder + "form.bmp", 8, 8, [](int, int) { return Form; });
    // Row 0 and row 14 get their own colours, and margins 0,1,0,1 keep those two rows fixed while
    // the middle stretches.
    WriteBitmapFile(folder + "caption.bmp", 8, 15, [](int, int y) {
        return y == 0 ? CaptionTop : y == 14 ? CaptionBottom : CaptionMiddle;
    });
    // Three 26-pixel bands, matching the normal, hot and pressed areas at x 0, 26 and 52.
    WriteBitmapFile(folder + "button.bmp", 78, 15, [](int x, int) {
        return x < 26 ? ButtonNormal : x < 52 ? ButtonHot : ButtonPressed;
    });
    WriteBitmapFile(folder + "menuitem.bmp", 32, 20, [](int x, int) { return x < 16 ? ItemNormal : ItemHot; });
    // Four 16-pixel bands: caption, then close normal, hot and pressed, at x 0, 16, 32 and 48 as
    // the [caption] and [closebutton] areas index them.
    WriteBitmapFile(folder + "frame.bmp", 64, 16, [](int x, int) {
        return x < 16 ? FrameCaption : x < 32 ? CloseNormal : x < 48 ? CloseHot : ClosePressed;
    });
    const std::string fileName = folder + "skin.ini";
    WriteTextFile(fileName, "[skin]\r\nname=Test\r\n"
                            "[form]\r\nbitmap=form.bmp\r\nnormal=0,0,8,8\r\n"
                            "[caption_panel]\r\nbitmap=caption.bmp\r\nnormal=0,0,8,15\r\nmargins=0,1,0,1\r\n"
                            "[button]\r\nbitmap=button.bmp\r\nnormal=0,0,26,15\r\nhot=26,0,26,15\r\n"
                            "pressed=52,0,26,15\r\n"
                            "[menuitem]\r\nbitmap=menuitem.bmp\r\nnormal=0,0,16,20\r\nhot=16,0,16,20\r\n"
                            "textcolor=#000000\r\nhottextcolor=#FFFFFF\r\n"
                            "[caption]\r\nbitmap=frame.bmp\r\nnormal=0,0,16,16\r\n"
                            "[closebutton]\r\nbitmap=frame.bmp\r\nnormal=16,0,16,16\r\nhot=32,0,16,16\r\n"
                            "pressed=48,0,16,16\r\n"
                                + extra);
    return fileName;
}
} // namespace TestSkin
