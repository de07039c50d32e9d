#pragma once

#include <memory>
#include <string>

#include "engine/input/key_code.h"
#include "engine/scene/scene.h"

namespace wick {
class Configuration;
class ListView;
class ScrollView;
class Sprite;
class Touch;
} // namespace wick

// The layer every screen derives from: it captures the window size and the strings dictionary at
// set-up and wires the one touch listener (one touch at a time, never swallowing) and the one key
// listener the scenes share. A scene overrides the handlers it needs; key code 6 runs keyback().
// Page Up / Page Down move the scene's scrolling list or pane (keyScrollTarget) a view's height,
// Home / End to its first or last lines; Home and End belong to a text field while one is edited.
// Main thread only.
class SenceLayer : public wick::Layer {
public:
    // The scene's back action (the back key, or the scene's back image or button).
    virtual void keyback() {}

    // Wraps `layer` as the only child of a new scene; a null layer (its set-up failed) gives an
    // empty scene.
    static std::shared_ptr<wick::Scene> wrapInScene(std::shared_ptr<wick::Node> layer);

    // True when `node` exists, is visible (when `visibleOnly`) and its box in the layer contains
    // `point` (framework coordinates); the scenes' elements are direct children of the layer.
    static bool hits(const wick::Node* node, wick::Vec2 point, bool visibleOnly);

protected:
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
    // The list or text pane the page keys scroll; none by default.
    [[nodiscard]] virtual wick::ScrollView* keyScrollTarget() const { return nullptr; }
    // Whether a text field is being edited (keys that edit text are then the field's).
    [[nodiscard]] static bool editingText();

    float m_w = 0.f;
    float m_h = 0.f;
    const wick::Configuration* m_dictionary = nullptr;
};
