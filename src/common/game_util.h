#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/scene/transition.h"

namespace wick {
class Node;
class Sprite;
} // namespace wick

// Helpers every scene shares: the sound switch, the click sound and music policy, text lookup,
// number to text, the 480 x 800 layout grid and the small animation family. Main thread only
// (except changeIntToString / int2str / frameName, which are pure).
class GameUtil {
public:
    // The sound switch: gates the background music of the menu, hub and puzzle scenes and a few
    // click sounds. Nothing writes it; it keeps its initial value true.
    static bool isSoundOpen;

    // --- texts
    // The value under `key` in the strings dictionary; "" when the key is absent.
    static std::string text(std::string_view key);

    // --- numbers
    // Decimal text: 12 -> "12", -5 -> "-5", 0 -> "0".
    static std::string changeIntToString(int value);
    static std::string int2str(const int& value);
    // a + rand() % (b - a + 1): a value from a to b inclusive when a <= b.
    static int range_random(int a, int b);
    // The name of frame `number` of a series: prefix, number, ".png" ("firework", 1 ->
    // "firework1.png").
    static std::string frameName(std::string_view prefix, int number);
    // An id read the way the lists read their rows' ids: leading blanks and a sign allowed,
    // reading stops at the first other character, no digits give 0; out of int range clamps.
    static int parseId(const std::string& text);
    // "共 N 个": the texts of "gong" and "ge" around the count, separated by single spaces.
    static std::string countText(const std::string& gong, int count, const std::string& ge);
    // The size of a headline (an idiom's name, a story's title) by its length in UTF-8 bytes: up
    // to 12 gives 100, 13 to 27 gives 70, 28 and more gives 50 (4, 5-9 and 10+ Chinese
    // characters).
    static int titleFontSize(const std::string& title);

    // --- sounds
    // "ef_btn.mp3" as an effect (no loop, pitch 1, pan 0, gain 1), whatever the switch.
    static void playClick();
    // The same, only while the sound switch is on (the few places that depend on it).
    static void playClickIfSoundOpen();
    static void preloadClick();
    // Scenes with music of their own: when the switch is on, stop what plays, set the volume when
    // `volume` is 0..1 (a negative value leaves it), and loop `file`. Off: nothing happens.
    static void startSceneMusic(const std::string& file, float volume = -1.f);
    // Scenes without music: stop what plays, whatever the switch. The track stays loaded.
    static void stopSceneMusic();

    // --- layout grid (designed on 480 x 800, stretched to the window)
    static wick::Size winSize();
    // (x %, y %) of the window in framework coordinates.
    static wick::Vec2 gridPosition(float xPercent, float yPercent);
    // Scale (W / 480 * s, H / 800 * s).
    static void applyGridScale(wick::Node& node, float s);
    static void applyGridScale(wick::Node& node, float sx, float sy);

    // --- animation helpers; each gives its node to `layer`'s tree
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
