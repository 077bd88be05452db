/*
 * Computes the pop-up's top-left corner from the pointer, the pop-up's size and the screen's size,
 * keeping no state.
 */
#include "app/popup_placement.h"

namespace lawcrate {

PopupPosition PlacePopup(int pointerX, int pointerY, int width, int height, int screenWidth,
                         int screenHeight) {
    constexpr int kGap = 12;
    PopupPosition p;
    p.x = pointerX - width / 2;
    if (p.x < 0)
        p.x = 0;
    else if (pointerX + width / 2 > screenWidth)
        p.x = screenWidth - width;
    // Example: height 100 at pointerY 700 on a 768-high screen gives 700 + 100 + 12 > 768, so y =
    // 588.
    p.y = pointerY + height + kGap > screenHeight ? pointerY - height - kGap : pointerY + kGap;
    return p;
}

} // namespace lawcrate
