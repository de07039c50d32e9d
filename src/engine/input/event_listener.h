#pragma once

#include <functional>
#include <memory>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace wick {

class Node;

// Base of the listeners. A listener is bound to a node: it hears events only while that node is
// in the running scene and visible, in front-to-back order of the scene graph, and is removed
// when the node is cleaned up.
class EventListener {
public:
    virtual ~EventListener() = default;
    [[nodiscard]] Node* getNode() const { return m_node; }
    void setEnabled(bool e) { m_enabled = e; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

private:
    friend class EventDispatcher;
    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_removed = false;
};

// One touch at a time. onTouchBegan returns whether the listener claims the touch; only a claimed
// touch is followed by moved / ended / cancelled. With swallowing on, a claimed touch is not
// offered to the listeners behind.
class EventListenerTouchOneByOne final : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    void setSwallowTouches(bool s) { m_swallow = s; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool m_swallow = false;
    bool m_claimed = false;
};

// The mouse wheel (or a touchpad's two-finger scroll) over the listener's node. `onWheel` gets
// the pointer's place in window coordinates and the scroll in notches (x to the right, y away from
// the user; a touchpad gives fractions) and returns whether it used the scroll; the first listener
// front to back that uses it ends the dispatch.
class EventListenerWheel final : public EventListener {
public:
    static std::shared_ptr<EventListenerWheel> create() { return std::make_shared<EventListenerWheel>(); }
    std::function<bool(Vec2 location, Vec2 notches)> onWheel;
};

// Keys, delivered on release (and on press for those that want it).
class EventListenerKeyboard final : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() { return std::make_shared<EventListenerKeyboard>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

} // namespace wick
