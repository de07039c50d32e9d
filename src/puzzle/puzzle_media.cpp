/*
 * Plays puzzle sound effects through the current engine and sets linear texture filtering, with
 * null sprites and missing textures skipped.
 */
#include "puzzle/puzzle_media.h"

#include "engine/engine.h"
#include "engine/nodes/sprite.h"

namespace puzzle_media {

void playEffect(const char* file) { wick::Engine::current().simpleAudio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

void smooth(wick::Sprite* sprite) {
    if (sprite && sprite->getTexture())
        sprite->getTexture()->setFilter(wick::TextureFilter::Linear);
}

} // namespace puzzle_media
