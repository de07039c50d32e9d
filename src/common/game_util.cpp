#include "common/game_util.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/nodes/animation.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"
#include "engine/services/configuration.h"
#include "engine/services/simple_audio_engine.h"

bool GameUtil::isSoundOpen = true;

namespace {
constexpr const char* kClickSound = "ef_btn.mp3";
constexpr int kAnimZOrder = 3;

std::shared_ptr<wick::Animation> frameAnimation(const char* prefix, int frames, float delay) {
    std::vector<std::string> files;
    for (int i = 1; i <= frames; ++i)
        files.push_back(GameUtil::frameName(prefix, i));
    return wick::Animation::createWithFiles(wick::Engine::current().textureCache(), files, delay);
}

// The one-shot family's end: frames 1..frames once, keeping the last, then the sprite goes.
wick::Sprite* playOnceThenRemove(wick::Sprite* sprite, const char* prefix, int frames, float delay) {
    if (!sprite)
        return nullptr;
    auto animation = frameAnimation(prefix, frames, delay);
    animation->setRestoreOriginalFrame(false);
    sprite->runAction(wick::Sequence::make(wick::Animate::create(animation), wick::RemoveSelf::create()));
    return sprite;
}

wick::Sprite* placeFirstFrame(wick::Node& layer, const char* prefix, wick::Vec2 at, float scale, bool loadIfMissing) {
    auto& cache = wick::Engine::current().textureCache();
    const std::string first = GameUtil::frameName(prefix, 1);
    auto texture = loadIfMissing ? cache.addImage(first) : cache.getTextureForKey(first);
    auto sprite = texture ? wick::Sprite::createWithTexture(texture)
                          : wick::Sprite::create(wick::Engine::current().nodeContext(), first);
    if (!sprite)
        return nullptr;
    sprite->setPosition(at);
    GameUtil::applyGridScale(*sprite, scale);
    wick::Sprite* raw = sprite.get();
    layer.addChild(std::move(sprite), kAnimZOrder);
    return raw;
}
} // namespace

std::string GameUtil::text(std::string_view key) { return wick::Engine::current().configuration().valueForKey(key); }

std::string GameUtil::changeIntToString(int value) { return std::to_string(value); }

std::string GameUtil::int2str(const int& value) { return std::to_string(value); }

int GameUtil::range_random(int a, int b) {
    // A reversed or single-value range must not divide by zero or a negative span.
    const int span = b - a + 1;
    if (span <= 0)
        return a;
    return a + std::rand() % span;
}

std::string GameUtil::frameName(std::string_view prefix, int number) {
    std::string name(prefix);
    name += std::to_string(number);
    name += ".png";
    return name;
}

int GameUtil::parseId(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX; // out of range: clamp rather than wrap
    }
    return static_cast<int>(negative ? -value : value);
}

std::string GameUtil::countText(const std::string& gong, int count, const std::string& ge) {
    return gong + " " + std::to_string(count) + " " + ge;
}

int GameUtil::titleFontSize(const std::string& title) {
    const size_t bytes = title.size();
    if (bytes <= 12)
        return 100;
    if (bytes <= 27)
        return 70;
    return 50;
}

void GameUtil::playClick() { wick::Engine::current().simpleAudio().playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f); }

void GameUtil::playClickIfSoundOpen() {
    if (isSoundOpen)
        playClick();
}

void GameUtil::preloadClick() { wick::Engine::current().simpleAudio().preloadEffect(kClickSound); }

void GameUtil::startSceneMusic(const std::string& file, float volume) {
    if (!isSoundOpen)
        return;
    auto& audio = wick::Engine::current().simpleAudio();
    if (audio.isBackgroundMusicPlaying())
        audio.stopBackgroundMusic();
    if (volume >= 0.f)
        audio.setBackgroundMusicVolume(volume);
    audio.playBackgroundMusic(file, true);
}

void GameUtil::stopSceneMusic() {
    auto& audio = wick::Engine::current().simpleAudio();
    if (audio.isBackgroundMusicPlaying())
        audio.stopBackgroundMusic();
}

void GameUtil::changeScene(std::shared_ptr<wick::Scene> next, wick::TransitionKind kind) {
    wick::Engine::current().director().replaceScene(wick::TransitionScene::create(kind, 1.0f, std::move(next)));
}

wick::Size GameUtil::winSize() { return wick::Engine::current().director().getWinSize(); }

wick::Vec2 GameUtil::gridPosition(float xPercent, float yPercent) {
    const wick::Size s = winSize();
    return {s.width * xPercent / 100.f, s.height * yPercent / 100.f};
}

void GameUtil::applyGridScale(wick::Node& node, float s) { applyGridScale(node, s, s); }

void GameUtil::applyGridScale(wick::Node& node, float sx, float sy) {
    const wick::Size s = winSize();
    node.setScale(s.width / wick::kDesignWidth * sx, s.height / wick::kDesignHeight * sy);
}

wick::Sprite* GameUtil::runAnimOnce(wick::Node& layer, const char* prefix, int frames, int x, int y, float scale,
                                    float delay) {
    return playOnceThenRemove(
        placeFirstFrame(layer, prefix, gridPosition(static_cast<float>(x), static_cast<float>(y)), scale, false),
        prefix, frames, delay);
}

wick::Sprite* GameUtil::runAnimOnceAt(wick::Node& layer, const char* prefix, int frames, float x, float y, float scale,
                                      float delay) {
    return playOnceThenRemove(placeFirstFrame(layer, prefix, wick::Vec2(x, y), scale, true), prefix, frames, delay);
}

wick::Sprite* GameUtil::runAnimRepeatForever(wick::Node& layer, const char* prefix, int frames, int x, int y,
                                             float scale, float delay) {
    wick::Sprite* sprite =
        placeFirstFrame(layer, prefix, gridPosition(static_cast<float>(x), static_cast<float>(y)), scale, false);
    if (!sprite)
        return nullptr;
    auto animation = frameAnimation(prefix, frames, delay);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(wick::RepeatForever::create(wick::Animate::create(animation)));
    return sprite;
}

void GameUtil::scaleBigToSmallRepeat(wick::Node& node, float factor) {
    auto grow = wick::ScaleBy::create(0.6f, factor);
    node.runAction(wick::RepeatForever::create(wick::Sequence::make(grow, grow->reverse())));
}

void GameUtil::rotate(wick::Node& node, float secondsPerHalfTurn) {
    node.runAction(wick::RepeatForever::create(wick::RotateBy::create(secondsPerHalfTurn, 180.f)));
}

void GameUtil::blink(wick::Node& node) { node.runAction(wick::RepeatForever::create(wick::Blink::create(1.0f, 2))); }
