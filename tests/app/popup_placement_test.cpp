/*
 * Checks where a popup is placed around the pointer and kept inside the screen.
 */
#include <gtest/gtest.h>

#include "app/popup_placement.h"

namespace lawcrate {
namespace {

// A 300 by 100 popup goes at x-150, y+12, so 500,300 gives 350,312. A left edge below 0 becomes 0,
// and one running past the right edge becomes 1000-300=700. If y+12+100 passes 800, the popup goes
// above at y-12-100: 689 gives 801, so 577, while 688 just fits at 700.
TEST(PopupPlacement, CentredUnderThePointerAndKeptOnTheScreen) {
    constexpr int kScreenW = 1000, kScreenH = 800, kW = 300, kH = 100;
    const struct {
        const char* name;
        int x, y;
        PopupPosition expected;
    } cases[] = {
        {"in the middle", 500, 300, {350, 312}},
        {"near the left edge", 100, 300, {0, 312}},
        {"near the right edge: its right edge touches the screen's", 900, 300, {700, 312}},
        {"near the bottom: above the pointer", 500, 700, {350, 588}},
        {"exactly room below", 500, 688, {350, 700}},
        {"one pixel short of room below", 500, 689, {350, 577}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlacePopup(c.x, c.y, kW, kH, kScreenW, kScreenH), c.expected);
    }
}

} // namespace
} // namespace lawcrate
