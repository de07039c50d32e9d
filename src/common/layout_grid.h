#pragma once

#include "engine/base/geometry.h"

namespace wick {
class Node;
} // namespace wick

// The 480 x 800 design grid stretched to the running window: positions in percent of the window,
// scales of W / 480 and H / 800 times an element's base scale. Main thread only (it reads the
// running director's window size).
class LayoutGrid {
public:
    static wick::Size winSize();
    // (x %, y %) of the window in framework coordinates.
    static wick::Vec2 gridPosition(float xPercent, float yPercent);
    // Scale (W / 480 * s, H / 800 * s).
    static void applyGridScale(wick::Node& node, float s);
    static void applyGridScale(wick::Node& node, float sx, float sy);
};
