#pragma once

#include <algorithm>

#include <deque>
#include <functional>
#include <memory>

#include "engine/ui/widget.h"

namespace wick {

class EventListenerTouchOneByOne;
class EventListenerWheel;
class Renderer;

// A view onto a larger container that the user drags. The view is the scroll view's content box
// (its view size); the container is a child node whose lower left corner sits at the content offset
// in the view's space, so an offset of (0, view height - container height) shows the container's
// top edge at the view's top edge. The container is taken unscaled with anchor (0, 0).
//
// Scroll range, per axis: offsets from (view - container) to 0; when the container is smaller
// than the view, the single offset that puts its top (or left) edge at the view's. Dragging moves
// the offset (in the directions allowed), past the range with resistance when bounce is on; on
// release the content keeps moving with the finger's speed and slows down (inertia), and content
// beyond the range springs back. Motion runs on the engine's frame step. Code that sets the offset
// or jumps moves it at once, without animation and without events.
//
// Touches: the scroll view follows every touch that begins inside its view (and not clipped away
// by an ancestor), also when a widget inside it claims that touch: the widget sees its press, and
// when the finger has moved more than 10 design px the scroll view drags and the widget's press is
// taken over (Canceled). With swallowing on (the default) touches inside the view do not reach
// what lies behind the scroll view; widgets inside it still get them.
//
// The mouse wheel over the view scrolls it by an eighth of the view per notch (or the wheel step
// set, such as a text's line), within the scroll range; a vertical wheel scrolls a view that moves only sideways. A
// view inside another hears the wheel first.
//
// Scroll events (user motion only): Scrolling whenever the offset moves; ScrollTo<Edge> when the
// content reaches an edge of the range; Bounce<Edge> when content pulled past that edge starts to
// spring back; ScrollingEnded when the motion after a drag comes to rest.
// Main thread only.
class ScrollView : public Widget {
public:
    enum class Direction { Vertical, Horizontal, Both };
    enum class EventType {
        Scrolling,
        ScrollToTop,
        ScrollToBottom,
        ScrollToLeft,
        ScrollToRight,
        BounceTop,
        BounceBottom,
        BounceLeft,
        BounceRight,
        ScrollingEnded,
    };
    using ScrollCallback = std::function<void(Widget* sender, EventType type)>;

    static std::shared_ptr<ScrollView> create();
    // The plain kind: a view of `viewSize` onto `container` (null: an empty node).
    static std::shared_ptr<ScrollView> create(const Size& viewSize, std::shared_ptr<Node> container);

    ScrollView();
    ~ScrollView() override;
    bool init() override;

    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    void setContentSize(const Size& s) override;

    // Replaces the container (the old one is removed). Its anchor is set to (0, 0) and it is put
    // at the top left of the view. Not available on a list view, which keeps its own.
    virtual void setContainer(std::shared_ptr<Node> container);
    Node* getContainer() const { return m_container.get(); }
    // Sets the container's content size, keeping its top edge where it is.
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;

    // The container's lower left corner in the view's space. Set as given (no clamping).
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    // The scroll range of the offset on each axis (min <= max).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // Moves the content by `pages` views' heights (positive: down, to what lies below), within
    // the scroll range, at once (no bounce, no inertia), as the keyboard's Page Down and Page Up
    // do. True when it moved.
    bool scrollByPages(int pages);
    // Moves the content to its first lines (top) or its last (bottom) the same way, as Home and
    // End do. True when it moved.
    bool scrollToEdge(bool bottom);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    // Off by default.
    // The distance one wheel notch moves the content, in the view's own units; 0 (the default)
    // is an eighth of the view.
    void setWheelStep(float distance) { m_wheelStep = std::max(0.f, distance); }
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    bool isBounceEnabled() const { return m_bounce; }
    // On by default.
    void setInertiaScrollEnabled(bool enabled) { m_inertia = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertia; }
    // On by default.
    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingEnabled() const { return m_clipping; }
    bool clipsChildren() const override { return m_clipping; }

    // The scroll bar: a thin bar along the right edge (vertical) and the bottom edge (horizontal)
    // shown while the content moves, when the content is larger than the view. `offset` is its
    // distance from the lower right corner, in the view's units.
    void setScrollBarEnabled(bool enabled) { m_barEnabled = enabled; }
    void setScrollBarPositionFromCorner(Vec2 offset) { m_barCorner = offset; }
    Vec2 getScrollBarPositionFromCorner() const { return m_barCorner; }

    // Replaces the scroll callback (empty: none).
    void addScrollEventListener(ScrollCallback callback) { m_scrollCallback = std::move(callback); }

    // True while the content moves on its own (inertia or spring back).
    bool isAutoScrolling() const { return m_autoScrolling; }
    // True while a touch drags the content.
    bool isDragging() const { return m_dragging; }

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) override;
    void onEnter() override;
    void onExit() override;
    const char* kind() const override { return "ScrollView"; }

protected:
    // The scroll view's own listener only swallows touches inside the view (when swallowing is on);
    // following the touch is done by the listener that hears before the children.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch*) override {}
    void onTouchEnded(Touch*) override {}
    void onTouchCancelled(Touch*) override {}

    // Called after the offset changed, by code or by motion.
    virtual void onContainerMoved() {}
    // Called before any geometry is read, so subclasses can lay out lazily.
    virtual void ensureLayout() const {}
    // The touch the scroll view follows. `began` returns whether the touch is followed.
    virtual bool scrollTouchBegan(Touch* touch);
    virtual void scrollTouchMoved(Touch* touch);
    // How a touch the view followed ended.
    enum class TouchEnd { Released, Cancelled };
    virtual void scrollTouchEnded(Touch* touch, TouchEnd end);
    // Whether the touch followed has stayed within the tap distance of where it began, so far and
    // where it is now (an end reported far away without moves in between is no tap).
    bool isTapSoFar(const Touch& touch) const;
    // Whether the touch began while the content was moving by itself (such a touch only stops it).
    bool touchStoppedMotion() const { return m_touchStoppedMotion; }
    // Who moved the content: code (setContentOffset, jumps) or the user (drags, wheel, inertia).
    enum class MovedBy { Code, User };
    void setOffsetInternal(Vec2 offset, MovedBy by);
    void stopAutoScroll();
    void emitScrollEvent(EventType type);

    std::shared_ptr<Node> m_container;

private:
    struct Sample {
        double time;
        Vec2 position;
    };
    bool allowsX() const { return m_direction != Direction::Vertical; }
    bool allowsY() const { return m_direction != Direction::Horizontal; }
    Vec2 toLocalDelta(Vec2 worldDelta) const;
    void startAutoScroll();
    void reportEdges(Vec2 before, Vec2 after);
    void bindCatcher();
    // The director's clock and frame interval, in seconds (0 and 1/60 without a context).
    [[nodiscard]] double clockNow() const;
    [[nodiscard]] double frameInterval() const;
    void unbindCatcher();
    // A wheel scroll at `location`: moves the content within its range (no bounce, no inertia).
    bool scrollByWheel(Vec2 location, Vec2 notches);
    // The offset's y set to `y` within the range, as the user's motion. True when it moved.
    bool moveYTo(float y);
    void drawScrollBars(Renderer& renderer, const AffineTransform& toWorld, float opacity);
    bool insideView(Vec2 worldPoint) const;
    Vec2 velocityAtRelease(Vec2 releasePoint) const;

    Direction m_direction = Direction::Both;
    bool m_bounce = false;
    float m_wheelStep = 0.f;
    bool m_inertia = true;
    bool m_clipping = true;
    bool m_barEnabled = true;
    Vec2 m_barCorner{7.f, 7.f};
    float m_barOpacity = 0.f;
    float m_barIdle = 0.f;
    ScrollCallback m_scrollCallback;

    // Touch following.
    std::shared_ptr<Node> m_catcher; // drawn last, so its listener hears before the children
    std::shared_ptr<EventListenerTouchOneByOne> m_catcherListener;
    std::shared_ptr<EventListenerTouchOneByOne> m_backstopListener;
    std::shared_ptr<EventListenerWheel> m_wheelListener;
    bool m_following = false;
    bool m_dragging = false;
    bool m_tapSoFar = false;
    bool m_touchStoppedMotion = false;
    bool m_draggedThisTouch = false;
    std::deque<Sample> m_samples;

    // Motion on its own.
    bool m_autoScrolling = false;
    Vec2 m_velocity;
    bool m_bouncingX = false;
    bool m_bouncingY = false;
};

} // namespace wick
