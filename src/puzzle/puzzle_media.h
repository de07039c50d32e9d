#pragma once

namespace wick {
class Sprite;
} // namespace wick

// What the two puzzle scenes share of sound and look. Main thread only.
namespace puzzle_media {

inline constexpr const char* kWrongSound = "ef_wrong.mp3";

// `file` as an effect: no loop, pitch 1, pan 0, gain 1, whatever the sound switch.
void playEffect(const char* file);
// Anti-aliased (linear) filtering for the sprite's texture; nothing for a sprite without one.
void smooth(wick::Sprite* sprite);

} // namespace puzzle_media
