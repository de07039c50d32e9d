/*
 * Builds sprites from numbered frame images and starts actions on nodes. The functions that make a
 * sprite share one path: placeFirstFrame puts frame 1 on the layer, frameAnimation gathers the
 * whole series, and an action then plays it. The others add no node and only start an endless
 * action on the one they are given.
 */
#include "common/animations.h"

#include <memory>
#include <string>
#include <vector>

#include "common/layout_grid.h"
#include "common/texts.h"
#include "engine/engine.h"
#include "engine/nodes/animation.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"

namespace {
constexpr int kAnimZOrder = 3;

// FromCache only asks the cache for frame 1, and a miss falls back to creating the sprite by file
// name; LoadIfMissing has the cache add the image first.
enum class FirstFrame { FromCache, LoadIfMissing };

std::shared_ptr<wick::Animation> frameAnimation(const char* prefix, int frames, float delay) {
    std::vector<std::string> files;
    // Frame numbers start at 1, so `frames` is both the count and the last number.
    for (int i = 1; i <= frames; ++i)
        files.push_back(Texts::frameName(prefix, i));
    return wick::Animation::createWithFiles(wick::Engine::current().textureCache(), files, delay);
}

// The one-shot family's end: frames 1..frames once, keeping the last, then the sprite goes.
wick::Sprite* playOnceThenRemove(wick::Sprite* sprite, const char* prefix, int frames, float delay) {
    // A first frame that could not be made ends here, before the other frames are requested.
    if (!sprite)
        return nullptr;
    auto animation = frameAnimation(prefix, frames, delay);
    animation->setRestoreOriginalFrame(false);
    sprite->runAction(wick::Sequence::make(wick::Animate::create(animation), wick::RemoveSelf::create()));
    return sprite;
}

// Returns null when no sprite could be made; the layer is then unchanged.
wick::Sprite* placeFirstFrame(wick::Node& layer, const char* prefix, wick::Vec2 at, float scale, FirstFrame first) {
    auto& cache = wick::Engine::current().textureCache();
    const std::string name = Texts::frameName(prefix, 1);
    auto texture = first == FirstFrame::LoadIfMissing ? cache.addImage(name) : cache.getTextureForKey(name);
    auto sprite = texture ? wick::Sprite::createWithTexture(texture)
                          : wick::Sprite::create(wick::Engine::current().nodeContext(), name);
    if (!sprite)
        return nullptr;
    sprite->setPosition(at);
    LayoutGrid::applyGridScale(*sprite, scale);
    // Taken before the move, which hands the sprite to the layer; callers get this pointer without
    // owning it.
    wick::Sprite* raw = sprite.get();
    layer.addChild(std::move(sprite), kAnimZOrder);
    return raw;
}

wick::Vec2 percentPosition(int x, int y) {
    return LayoutGrid::gridPosition(static_cast<float>(x), static_cast<float>(y));
}
} // namespace

wick::Sprite* Animations::runAnimOnce(wick::Node& layer, const char* prefix, int frames, int x, int y, float scale,
                                      float delay) {
    return playOnceThenRemove(placeFirstFrame(layer, prefix, percentPosition(x, y), scale, FirstFrame::FromCache),
                              prefix, frames, delay);
}

// The position is used as given, but `scale` still goes through the design grid.
wick::Sprite* Animations::runAnimOnceAt(wick::Node& layer, const char* prefix, int frames, float x, float y,
                                        float scale, float delay) {
    return playOnceThenRemove(placeFirstFrame(layer, prefix, wick::Vec2(x, y), scale, FirstFrame::LoadIfMissing),
                              prefix, frames, delay);
}

wick::Sprite* Animations::runAnimRepeatForever(wick::Node& layer, const char* prefix, int frames, int x, int y,
                                               float scale, float delay) {
    wick::Sprite* sprite = placeFirstFrame(layer, prefix, percentPosition(x, y), scale, FirstFrame::FromCache);
    if (!sprite)
        return nullptr;
    auto animation = frameAnimation(prefix, frames, delay);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(wick::RepeatForever::create(wick::Animate::create(animation)));
    return sprite;
}

void Animations::scaleBigToSmallRepeat(wick::Node& node, float factor) {
    // Relative to the node's own scale: with factor 1.1, 0.8 grows to 0.88 and returns to 0.8.
    auto grow = wick::ScaleBy::create(0.6f, factor);
    node.runAction(wick::RepeatForever::create(wick::Sequence::make(grow, grow->reverse())));
}

// A full turn takes two passes: 2 seconds per half turn means 4 seconds.
void Animations::rotate(wick::Node& node, float secondsPerHalfTurn) {
    node.runAction(wick::RepeatForever::create(wick::RotateBy::create(secondsPerHalfTurn, 180.f)));
}

void Animations::blink(wick::Node& node) { node.runAction(wick::RepeatForever::create(wick::Blink::create(1.0f, 2))); }
