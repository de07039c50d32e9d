#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/geometry.h"

namespace wick {

// Where the app's picture lies in a window of another size. The app draws on a fixed canvas (the
// size it was started with; the scenes stretch to that); in a window of any size the canvas keeps
// its aspect, is scaled as large as fits and is centred, with plain bars on the two other sides.
// Window positions are pixels from the top-left corner (as window systems and the browser give
// them); canvas positions are the framework's (y up from the lower left). Every backend that
// shows the app in a resizable window (the desktop window, the browser's canvas) uses this one
// rule, so pictures and touches agree.
struct DrawingArea {
    Size canvas; // the app's own size
    Size window; // the window's size, pixels
    float scale = 1.f;
    Vec2 offset; // top-left corner of the picture in the window, pixels

    // The area for a canvas shown in a window of `window` pixels. An empty window or canvas
    // gives the canvas unscaled at the corner (nothing is shown then anyway).
    [[nodiscard]] static DrawingArea fit(Size canvas, Size window) {
        DrawingArea a;
        a.canvas = canvas;
        a.window = window;
        if (canvas.width <= 0.f || canvas.height <= 0.f || window.width <= 0.f || window.height <= 0.f)
            return a;
        a.scale = std::min(window.width / canvas.width, window.height / canvas.height);
        // Whole pixels, so the bars and the picture meet on a pixel edge.
        a.offset = Vec2(std::floor((window.width - canvas.width * a.scale) * 0.5f),
                        std::floor((window.height - canvas.height * a.scale) * 0.5f));
        return a;
    }

    // A window position (top-down pixels) as a canvas position (y up). Positions on the bars lie
    // outside the canvas (below 0 or beyond its size).
    [[nodiscard]] Vec2 toCanvas(Vec2 windowPx) const {
        return {(windowPx.x - offset.x) / scale, canvas.height - (windowPx.y - offset.y) / scale};
    }
    // A canvas position (y up) as a window position (top-down pixels).
    [[nodiscard]] Vec2 toWindow(Vec2 canvasPt) const {
        return {offset.x + canvasPt.x * scale, offset.y + (canvas.height - canvasPt.y) * scale};
    }
    // The picture's size in window pixels.
    [[nodiscard]] Size pixelSize() const { return canvas * scale; }
};

} // namespace wick
