#pragma once

namespace wick {
class Node;
class Sprite;
} // namespace wick

// The scenes' small animation family. Each runs on the main thread and gives its node to the
// node tree: a sprite it makes belongs to `layer`, an action it starts to `node`.
class Animations {
public:
    // Plays frames 1..frames of `prefix` once at (x %, y %) with grid scale `scale`, `delay`
    // seconds per frame, z-order 3, then removes the sprite. Frame 1 should be in the texture
    // cache already. Returns the sprite (owned by `layer`; valid until it removes itself).
    static wick::Sprite* runAnimOnce(wick::Node& layer, const char* prefix, int frames, int x, int y, float scale,
                                     float delay);
    // As runAnimOnce, but (x, y) are framework coordinates and frame 1 is loaded if not cached.
    static wick::Sprite* runAnimOnceAt(wick::Node& layer, const char* prefix, int frames, float x, float y, float scale,
                                       float delay);
    // The same sprite and animation, repeated forever; kept with its family for the menu's looping
    // art, which no screen draws this way today; each pass ends on the frame shown before
    // it. The sprite is never removed.
    static wick::Sprite* runAnimRepeatForever(wick::Node& layer, const char* prefix, int frames, int x, int y,
                                              float scale, float delay);
    // Forever: scale by `factor` in 0.6 s, then back in 0.6 s.
    static void scaleBigToSmallRepeat(wick::Node& node, float factor = 1.1f);
    // Forever: turn 180 degrees every `secondsPerHalfTurn`.
    static void rotate(wick::Node& node, float secondsPerHalfTurn);
    // Forever: blink twice a second. Kept with its family for the menu and hub art; the puzzle
    // blinks its own nodes with a counted Blink.
    static void blink(wick::Node& node);
};
