/*
 * Converts design-grid percentages and scales using the director's window size, read afresh on
 * each call, so a result already applied does not follow a later resize.
 */
#include "common/layout_grid.h"

#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/scene/node.h"

wick::Size LayoutGrid::winSize() { return wick::Engine::current().director().getWinSize(); }

wick::Vec2 LayoutGrid::gridPosition(float xPercent, float yPercent) {
    const wick::Size s = winSize();
    return {s.width * xPercent / 100.f, s.height * yPercent / 100.f};
}

void LayoutGrid::applyGridScale(wick::Node& node, float s) { applyGridScale(node, s, s); }

// Each axis scales separately: a 960 x 800 window turns (1, 1) into (2, 1).
void LayoutGrid::applyGridScale(wick::Node& node, float sx, float sy) {
    const wick::Size s = winSize();
    node.setScale(s.width / wick::kDesignWidth * sx, s.height / wick::kDesignHeight * sy);
}
