/*
 * Classifies one message: non-key messages pass, only WM_KEYDOWN can be dropped, and key-ups,
 * characters and system keys always go to the control.
 */
#include "KeyRoute.h"

TKeyRoute RouteBrowserKey(const MSG& message, const TKeyState& state)
{
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return TKeyRoute::Pass;
    if (message.message != WM_KEYDOWN)
        return TKeyRoute::Offer;
    const WPARAM key = message.wParam;
    if (state.Control && !state.Alt && (key == 'N' || key == 'O' || key == 'P'))
        return TKeyRoute::Drop;
    if (key == VK_BACK && !state.Control && !state.Alt && !state.EditableFocus)
        return TKeyRoute::Drop;
    return TKeyRoute::Offer;
}
