/*
 * Builds a skin for the adapter tests from plain colours: one bitmap strip of 8-pixel squares,
 * each filled with one colour of Squares in order, and a skin.ini whose sections point each
 * control state at its square. Write draws the strip first and then writes the INI text, finding
 * every square's rectangle by looking up its colour in Squares. A test that reads a pixel can thus
 * tell which picture and state drew it. The skin file's path is the result.
 */
#include "AdapterTestSkin.h"

#include <vector>

#include "SkinTestImages.h"

namespace AdapterSkin {
namespace {
// One bitmap of 8-pixel squares, one colour each, in this order.
const std::vector<COLORREF> Squares = {ButtonNormal, ButtonHot,     ButtonPressed, ButtonDisabled, CheckNormal,
                                       CheckHot,     CheckedNormal, RadioNormal,   RadioChecked,   EditNormal,
                                       EditHot,      EditDisabled,  Panel,         ScrollTrack,    ScrollThumb,
                                       ScrollThumbPressed, ScrollUp, ScrollDown, ScrollDownHot,
                                       ScrollDownPressed,  ListNormal, ListHot, ListDisabled,
                                       TabNormal,          TabHot,     TabPressed, TabDisabled};
// Must agree with the "8,8" width and height written by Square.
const int Side = 8;

// Finds the colour's place in Squares and answers "x,0,8,8\r\n" with x = index * Side; CheckNormal
// at index 4 gives "32,0,8,8\r\n". The first match wins, and a colour not in the list gives an
// empty string. ScrollTrack is used for both normal and track of the scroll bar, so both get the
// same rectangle.
std::string Square(COLORREF colour)
{
    for (size_t index = 0; index < Squares.size(); ++index)
        if (Squares[index] == colour)
            return std::to_string(index * Side) + ",0,8,8\r\n";
    return "";
}
} // namespace

// The strip is 27 squares, 216 by 8 pixels; each pixel's colour depends only on x, so x = 35 falls
// in square 4, CheckNormal.
std::string Write(const std::string& folder)
{
    WriteBitmapFile(folder + "adapter.bmp", static_cast<int>(Squares.size()) * Side, Side,
                    [](int x, int) { return Squares[static_cast<size_t>(x / Side)]; });
    const std::string fileName = folder + "skin.ini";
    // Each value from Square ends in "\r\n", so the next key, or the next section header, starts
    // on its own line.
    WriteTextFile(fileName, "[skin]\r\nname=Adapter\r\n"
                            "[resizebutton]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(ButtonNormal)
                                + "hot=" + Square(ButtonHot) + "pressed=" + Square(ButtonPressed)
                                + "disabled=" + Square(ButtonDisabled)
                                + "[checkbox]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(CheckNormal)
                                + "hot=" + Square(CheckHot) + "checked.normal=" + Square(CheckedNormal)
                                + "[radiobox]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(RadioNormal)
                                + "checked.normal=" + Square(RadioChecked)
                                + "[memo]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(EditNormal)
                                + "hot=" + Square(EditHot) + "disabled=" + Square(EditDisabled)
                                + "[panel]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(Panel)
                                + "[vscrollbar]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(ScrollTrack)
                                + "track=" + Square(ScrollTrack) + "thumb=" + Square(ScrollThumb)
                                + "thumb.pressed=" + Square(ScrollThumbPressed) + "up=" + Square(ScrollUp)
                                + "down=" + Square(ScrollDown) + "down.hot=" + Square(ScrollDownHot)
                                + "down.pressed=" + Square(ScrollDownPressed)
                                + "[listbox]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(ListNormal)
                                + "hot=" + Square(ListHot) + "disabled=" + Square(ListDisabled)
                                + "[tab]\r\nbitmap=adapter.bmp\r\nnormal=" + Square(TabNormal)
                                + "hot=" + Square(TabHot) + "pressed=" + Square(TabPressed)
                                + "disabled=" + Square(TabDisabled));
    return fileName;
}
} // namespace AdapterSkin
