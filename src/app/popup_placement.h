#pragma once
// Where a small pop-up stands next to the pointer: centred on it
// horizontally and kept on the screen, 12 pixels below it, or above it when
// there is no room below.

namespace lawcrate {

struct PopupPosition {
    int x = 0, y = 0;
    bool operator==(const PopupPosition&) const = default;
};

// pointerX/Y in screen pixels; the screen spans [0, screenWidth) × [0, screenHeight).
PopupPosition PlacePopup(int pointerX, int pointerY, int width, int height, int screenWidth,
                         int screenHeight);

} // namespace lawcrate
