#pragma once

#include <functional>
#include <memory>

#include "engine/scene/node.h"

namespace wick {

class EventListenerTouchOneByOne;
class Touch;

// Base of the UI widgets: enabled state, touch handling and the event callback plumbing.
//
// Touch: a widget with touch enabled listens (one touch at a time, scene-graph priority) while it
// is in a running scene and visible. It claims a touch that begins inside its box when it and
// every widget above it are enabled, and the point is not clipped away by a clipping ancestor
// (a scroll view, a clipping layout). With swallowing on (the default) a claimed touch is not
// offered to what lies behind. The press follows the finger: moving out of the box releases the
// highlight, moving back in restores it; lifting the finger inside the box is Ended, anywhere else
// (or a system cancel) is Canceled. When a scroll view the widget sits in starts dragging, the press
// is taken over: Canceled is reported at once and the rest of the touch is ignored.
//
// Events reach the callbacks on the main thread, and only for user actions: setting a value
// from code never raises one. A disabled widget claims no touch and reports nothing.
// Main thread only.
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    // `sender` is the widget itself; valid for the duration of the call.
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    Widget();
    ~Widget() override;
    static std::shared_ptr<Widget> create();

    // A disabled widget (or one under a disabled widget) takes no touches and raises no events.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // True when this widget and every widget above it are enabled.
    bool isEnabledInTree() const;

    // Off by default for plain widgets and layouts; the interactive widgets turn it on.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallow; }

    // Replaces the touch callback (empty: none).
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }

    // True while a touch holds the widget and the finger is inside it.
    bool isHighlighted() const { return m_highlighted; }

    // Whether `worldPoint` (framework coordinates) is inside the widget's box and not clipped away
    // by a clipping ancestor.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Whether a clipping ancestor (scroll view, clipping layout) hides `worldPoint`.
    bool isClippedAway(Vec2 worldPoint) const;
    // The area this widget shows its children in, in framework coordinates, when it clips them.
    virtual bool clipsChildren() const { return false; }
    Rect worldClipRect() const;

    // A scroll view that starts dragging calls this on the widgets that hold the touch inside it:
    // their press ends with Canceled and they ignore the rest of the touch.
    void cancelPress();
    // Calls cancelPress() on every widget under `root` (root included) that holds a touch.
    static void cancelPressesUnder(Node* root);

    void onEnter() override;
    void onExit() override;
    const char* kind() const override { return "Widget"; }

protected:
    // Touch hooks; the defaults implement the press behaviour described above.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // Looks: the press state or the enabled state changed.
    virtual void onHighlightChanged() {}
    virtual void onEnabledChanged() {}
    // A tap: the touch ended inside the widget without being taken over. Called before Ended is
    // reported.
    virtual void onTapped() {}
    // The press ended without a tap (lifted outside, cancelled, taken over).
    virtual void onPressCancelled() {}

    void setHighlighted(bool h);
    void emitTouchEvent(TouchEventType type);
    bool isHoldingTouch() const { return m_holding; }

    // Design px (480 wide grid) turned into framework px for the window of the widget's context
    // (unchanged while the widget has none).
    [[nodiscard]] float designToWindow(float designPx) const;

private:
    void registerListener();
    void unregisterListener();

    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_swallow = true;
    bool m_highlighted = false;
    bool m_holding = false;
    TouchCallback m_touchCallback;
    std::shared_ptr<EventListenerTouchOneByOne> m_listener;
};

} // namespace wick
