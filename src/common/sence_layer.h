#pragma once

#include <memory>
#include <string>

#include "engine/input/key_code.h"
#include "engine/scene/scene.h"

namespace wick {
class Configuration;
class ListView;
class NodeContext;
class Sprite;
class Touch;
} // namespace wick

// The layer every screen derives from: it captures the window size and the strings dictionary at
// set-up and wires the one touch listener (one touch at a time, never swallowing) and the one key
// listener the scenes share. A scene overrides the handlers it needs; key code 6 runs keyback().
// Main thread only.
class SenceLayer : public wick::Layer {
public:
    // The scene's back action (the back key, or the scene's back image or button).
    virtual void keyback() {}

    // Wraps `layer` as the only child of a new scene; a null layer (its set-up failed) gives an
    // empty scene.
    static std::shared_ptr<wick::Scene> wrapInScene(std::shared_ptr<wick::Node> layer);

    // Whether a hidden element can still be hit (the scenes' back images are hit while hidden).
    enum class HitTest { EvenHidden, VisibleOnly };
    // True when `node` exists, is visible (for HitTest::VisibleOnly) and its box in the layer
    // contains `point` (framework coordinates); the scenes' elements are direct children of the
    // layer.
    static bool hits(const wick::Node* node, wick::Vec2 point, HitTest test);

protected:
    // The context the layer was given at set-up; nodes the screen makes take it.
    [[nodiscard]] wick::NodeContext& nodeContext() const { return *getContext(); }

    // The framework layer's own set-up, then (when `seedRandom`) the pseudo-random generator seeded
    // with the current time in seconds, then W, H and the dictionary. False when the layer's
    // set-up fails.
    bool initSence(bool seedRandom = true);
    void registerInput();
    // Adds a sprite of `file` at (x, y) as fractions of the window, scaled (W / 480 * sx,
    // H / 800 * sy), with `anchor` and z-order `z`. The layer owns it; the pointer stays valid
    // while the layer lives.
    wick::Sprite* addGridSprite(const std::string& file, float x, float y, float sx, float sy, int z = 0,
                                wick::Vec2 anchor = wick::Vec2(0.5f, 0.5f));

    // A vertical result list as the search screens show it: `designSize` in design px, centred at
    // (x, y) as fractions of the window and stretched with the grid, bouncing, `itemsMargin`
    // between items and the scroll bar 7 px in from its corner. The caller gives it its items,
    // listeners and place in the tree.
    [[nodiscard]] std::shared_ptr<wick::ListView> makeResultList(wick::Size designSize, float itemsMargin, float x,
                                                                 float y) const;
    // The size of the image `file` (loaded into the texture cache), or `fallback` when it cannot
    // be loaded.
    static wick::Size imageSize(const std::string& file, wick::Size fallback);

    // Touch-began always claims the touch so that it also ends here.
    virtual bool onTouchBegan(wick::Touch* touch);
    virtual void onTouchMoved(wick::Touch*) {}
    virtual void onTouchEnded(wick::Touch*) {}
    virtual void onTouchCancelled(wick::Touch*) {}
    virtual void onKeyReleased(wick::KeyCode code);

    float m_w = 0.f;
    float m_h = 0.f;
    const wick::Configuration* m_dictionary = nullptr;
};
