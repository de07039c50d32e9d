/*
 * Moves a container node behind a clipped view by touch drag, fling, wheel, paging or code. The
 * container's position is the scroll offset, bounded by minContainerOffset and maxContainerOffset,
 * and nearly everything here works in that one value. Touches arrive through a non-swallowing
 * listener on a catcher node; a drag sets the offset directly, and the release hands a velocity to
 * update, which coasts or springs back until at rest. Offset changes pass through
 * setOffsetInternal, which raises events only for user motion. Listeners exist only between
 * onEnter and onExit.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/input/event_listener.h"
#include "engine/render/renderer.h"
#include "engine/scene/director.h"
#include "engine/scene/node_context.h"

namespace wick {

namespace {
constexpr float kTapDistance = 10.f;    // design px a finger may move and still tap
constexpr double kVelocityWindow = 0.1; // seconds of finger movement that set the fling speed
constexpr float kMaxSpeed = 8000.f;     // view units per second
constexpr float kFriction = 3.5f;       // inertia: speed falls by e every 1 / kFriction s
constexpr float kStopSpeed = 8.f;       // below this the content stops
constexpr float kSpring = 14.f;         // spring back: angular frequency, critically damped
constexpr float kDragResistance = 0.5f; // share of a drag that moves content past an edge
constexpr float kBarWidth = 4.f;
constexpr float kBarMinLength = 16.f;
constexpr float kBarHoldTime = 0.3f;
constexpr float kBarFadeTime = 0.3f;

// If the bounds ever cross, lo wins, because it is applied last.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
} // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

std::shared_ptr<ScrollView> ScrollView::create() { return makeNode<ScrollView>(); }

std::shared_ptr<ScrollView> ScrollView::create(const Size& viewSize, std::shared_ptr<Node> container) {
    auto s = makeNode<ScrollView>();
    if (!s)
        return nullptr;
    s->setViewSize(viewSize);
    if (container)
        s->setContainer(std::move(container));
    return s;
}

bool ScrollView::init() {
    m_catcher = Node::create();
    m_catcher->setName("ScrollViewTouch");
    // The qualified call makes the catcher a child of the view itself, ordered at INT_MAX while
    // the container sits at 0. It has to exist before onEnter, which attaches the touch listener
    // to it.
    Node::addChild(m_catcher, INT_MAX);
    ScrollView::setContainer(Node::create());
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(const Size& s) {
    // The content keeps its place under the view's top edge.
    const float grow = s.height - getContentSize().height;
    Widget::setContentSize(s);
    if (m_container)
        m_container->setPositionY(m_container->getPositionY() + grow);
    onContainerMoved();
}

void ScrollView::setContainer(std::shared_ptr<Node> container) {
    if (!container)
        container = Node::create();
    // The old container leaves the tree before its pointer is overwritten; otherwise both would
    // remain children.
    if (m_container)
        removeChild(m_container.get());
    m_container = std::move(container);
    // With the anchor at the lower left corner, position equals offset, which the range functions
    // rely on. The new container starts with its top edge at the view's top.
    m_container->setAnchorPoint({0.f, 0.f});
    const Size c = m_container->getContentSize();
    m_container->setPosition(0.f, getContentSize().height - c.height);
    Node::addChild(m_container, 0);
    onContainerMoved();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // The top edge is read before the resize, since the offset is measured from the bottom. Offset
    // -200 with height 300 puts the top at 100; a new height of 500 then needs offset -400 to keep
    // it there.
    const float top = getContentOffset().y + m_container->getContentSize().height;
    m_container->setContentSize(size);
    m_container->setPosition(getContentOffset().x, top - size.height);
    onContainerMoved();
}

Size ScrollView::getInnerContainerSize() const {
    ensureLayout();
    return m_container ? m_container->getContentSize() : Size();
}

void ScrollView::setContentOffset(Vec2 offset) {
    // Motion in progress would overwrite the new offset on the next frame, so it is ended first.
    // The offset is not clamped here, and no event is raised.
    stopAutoScroll();
    setOffsetInternal(offset, MovedBy::Code);
}

Vec2 ScrollView::getContentOffset() const {
    ensureLayout();
    return m_container ? m_container->getPosition() : Vec2();
}

Vec2 ScrollView::minContainerOffset() const {
    ensureLayout();
    const Size v = getContentSize();
    const Size c = getInnerContainerSize();
    // The minimum y shows the top of the content and the minimum x its right end. A view of 100
    // over content of 300 gives -200 on either axis.
    return {c.width >= v.width ? v.width - c.width : 0.f, v.height - c.height};
}

Vec2 ScrollView::maxContainerOffset() const {
    ensureLayout();
    const Size v = getContentSize();
    const Size c = getInnerContainerSize();
    // The maximum y shows the bottom and the maximum x the left end. Content shorter than the view
    // has equal y limits, so it stays pinned to the top: view 100 and content 60 give 40 for both.
    return {0.f, c.height >= v.height ? 0.f : v.height - c.height};
}

void ScrollView::jumpToTop() { setContentOffset({getContentOffset().x, minContainerOffset().y}); }
void ScrollView::jumpToBottom() { setContentOffset({getContentOffset().x, maxContainerOffset().y}); }
void ScrollView::jumpToLeft() { setContentOffset({maxContainerOffset().x, getContentOffset().y}); }
void ScrollView::jumpToRight() { setContentOffset({minContainerOffset().x, getContentOffset().y}); }

void ScrollView::setOffsetInternal(Vec2 offset, MovedBy by) {
    if (!m_container)
        return;
    const Vec2 before = m_container->getPosition();
    // An unchanged offset ends here, so pushing against a hard edge raises no Scrolling events and
    // does not wake the bars.
    if (before == offset)
        return;
    m_container->setPosition(offset);
    onContainerMoved();
    if (by == MovedBy::Code)
        return;
    // User motion shows the bars at full strength and restarts the hold time that update counts.
    m_barOpacity = 1.f;
    m_barIdle = 0.f;
    // Several callbacks may run below, and any of them may release the view.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    emitScrollEvent(EventType::Scrolling);
    reportEdges(before, offset);
}

void ScrollView::reportEdges(Vec2 before, Vec2 after) {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    if (allowsY()) {
        // Only the step that arrives at an edge reports it. With the minimum at -200, going from
        // -190 to -205 raises ScrollToTop, while going on from -205 to -210 raises nothing.
        if (before.y > lo.y && after.y <= lo.y)
            emitScrollEvent(EventType::ScrollToTop);
        if (before.y < hi.y && after.y >= hi.y)
            emitScrollEvent(EventType::ScrollToBottom);
    }
    if (allowsX()) {
        if (before.x < hi.x && after.x >= hi.x)
            emitScrollEvent(EventType::ScrollToLeft);
        if (before.x > lo.x && after.x <= lo.x)
            emitScrollEvent(EventType::ScrollToRight);
    }
}

void ScrollView::emitScrollEvent(EventType type) {
    if (!m_scrollCallback)
        return;
    std::shared_ptr<Node> hold = weak_from_this().lock();
    auto callback = m_scrollCallback;
    callback(this, type);
}

// --- touches

bool ScrollView::insideView(Vec2 p) const {
    // The point must lie in the view's own clip rectangle and not be clipped away, so content
    // scrolled out of sight cannot start a scroll.
    return isTouchEnabled() && isEnabledInTree() && isVisibleInTree() && isRunning() &&
           worldClipRect().containsPoint(p) && !isClippedAway(p);
}

bool ScrollView::onTouchBegan(Touch* touch) { return isSwallowTouches() && insideView(touch->getLocation()); }

void ScrollView::onEnter() {
    Widget::onEnter();
    bindCatcher();
    scheduleUpdate();
}

void ScrollView::onExit() {
    unbindCatcher();
    // With the listeners gone no release will arrive, so a touch in progress is forgotten here. A
    // stale drag flag would block wheel and paging after the view enters again.
    m_following = false;
    m_dragging = false;
    Widget::onExit();
}

double ScrollView::clockNow() const {
    NodeContext* c = getContext();
    // Without an attached context every time reads 0; velocityAtRelease then falls back on the
    // frame interval as its time span.
    return c && c->isAttached() ? c->director().totalTime() : 0.0;
}

double ScrollView::frameInterval() const {
    NodeContext* c = getContext();
    return c && c->isAttached() ? c->director().getAnimationInterval() : 1.0 / 60.0;
}

void ScrollView::bindCatcher() {
    // The stored listener doubles as the bound flag, so a second call cannot register the handlers
    // twice.
    if (m_catcherListener)
        return;
    auto l = EventListenerTouchOneByOne::create();
    // Never swallows: the widgets inside the view must still hear the touch.
    l->setSwallowTouches(false);
    l->onTouchBegan = [this](Touch* t) { return scrollTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t) { scrollTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t) { scrollTouchEnded(t, TouchEnd::Released); };
    l->onTouchCancelled = [this](Touch* t) { scrollTouchEnded(t, TouchEnd::Cancelled); };
    // A shared copy is kept before the move, because unbindCatcher needs the same object to remove
    // it. The handlers capture a raw this, which makes that removal on exit necessary.
    m_catcherListener = l;
    m_catcher->addInputListener(std::move(l));
    // On the view itself, not the catcher: a view inside this one is drawn after this node, so
    // it hears the wheel first.
    auto wheel = EventListenerWheel::create();
    wheel->onWheel = [this](Vec2 location, Vec2 notches) { return scrollByWheel(location, notches); };
    m_wheelListener = wheel;
    addInputListener(std::move(wheel));
}

void ScrollView::unbindCatcher() {
    if (!m_catcherListener)
        return;
    m_catcher->removeInputListener(m_catcherListener.get());
    removeInputListener(m_wheelListener.get());
    m_catcherListener.reset();
    m_wheelListener.reset();
}

bool ScrollView::scrollByWheel(Vec2 location, Vec2 notches) {
    // A finger that is dragging owns the offset; a wheel step in between would fight with it.
    if (m_dragging || !insideView(location))
        return false;
    ensureLayout();
    Vec2 n = notches;
    if (m_direction == Direction::Horizontal && n.x == 0.f)
        n = Vec2(-n.y, 0.f); // wheel down scrolls on, to the right
    const Size view = getViewSize();
    // Wheel down (negative y) shows what lies below: the container moves up. Wheel right shows
    // what lies to the right: the container moves left.
    const float stepX = m_wheelStep > 0.f ? m_wheelStep : view.width / 8.f;
    const float stepY = m_wheelStep > 0.f ? m_wheelStep : view.height / 8.f;
    // One notch moves an eighth of the view unless a step is set: in a view 400 high, a notch of
    // -1 gives a step of +50, and the container rises by 50.
    Vec2 step(allowsX() ? -n.x * stepX : 0.f, allowsY() ? -n.y * stepY : 0.f);
    if (step == Vec2())
        return false;
    stopAutoScroll();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const Vec2 off = getContentOffset();
    // The wheel clamps to the range and never bounces. The notch still counts as handled at an
    // edge, even though the offset does not change.
    setOffsetInternal(Vec2(clampf(off.x + step.x, lo.x, hi.x), clampf(off.y + step.y, lo.y, hi.y)), MovedBy::User);
    return true;
}

bool ScrollView::scrollByPages(int pages) {
    if (m_dragging || pages == 0 || !allowsY())
        return false;
    ensureLayout();
    // Positive pages go towards the bottom. With view 100, content 300 and offset -200, one page
    // gives -100, and five pages ask for 300 and are clamped to 0.
    return moveYTo(getContentOffset().y + static_cast<float>(pages) * getViewSize().height);
}

bool ScrollView::scrollToEdge(bool bottom) {
    if (m_dragging || !allowsY())
        return false;
    ensureLayout();
    return moveYTo(bottom ? maxContainerOffset().y : minContainerOffset().y);
}

bool ScrollView::moveYTo(float y) {
    const Vec2 off = getContentOffset();
    const float to = clampf(y, minContainerOffset().y, maxContainerOffset().y);
    // False tells the caller that nothing moved, for instance at the edge already; a running fling
    // is then left alone.
    if (to == off.y)
        return false;
    stopAutoScroll();
    setOffsetInternal(Vec2(off.x, to), MovedBy::User);
    return true;
}

Vec2 ScrollView::toLocalDelta(Vec2 worldDelta) const {
    const AffineTransform inv = getNodeToWorldTransform().inverted();
    // Only the linear part of the inverse is applied, since a delta has no position to translate.
    // In a view drawn at twice its size, a finger movement of 10 becomes 5 local units.
    return {inv.a * worldDelta.x + inv.c * worldDelta.y, inv.b * worldDelta.x + inv.d * worldDelta.y};
}

bool ScrollView::scrollTouchBegan(Touch* touch) {
    m_following = false;
    if (!insideView(touch->getLocation()))
        return false;
    ensureLayout();
    m_following = true;
    m_dragging = false;
    m_draggedThisTouch = false;
    m_tapSoFar = true;
    // Remembered before the flag is cleared below, so that later code can tell a touch that caught
    // moving content from a plain one.
    m_touchStoppedMotion = m_autoScrolling;
    if (m_autoScrolling) {
        // A finger on moving content stops it where it is (content past an edge springs back on
        // release).
        m_autoScrolling = false;
        m_velocity = {};
    }
    // Samples from an earlier touch would distort the fling speed, so each touch starts with its
    // own first point.
    m_samples.clear();
    m_samples.push_back({clockNow(), touch->getLocation()});
    return true;
}

bool ScrollView::isTapSoFar(const Touch& touch) const {
    // The tap distance is in design pixels and touch locations are in window units, hence the
    // conversion.
    return m_tapSoFar && (touch.getLocation() - touch.getStartLocation()).length() <= designToWindow(kTapDistance);
}

void ScrollView::scrollTouchMoved(Touch* touch) {
    if (!m_following)
        return;
    std::shared_ptr<Node> hold = weak_from_this().lock();
    const Vec2 p = touch->getLocation();
    const double now = clockNow();
    m_samples.push_back({now, p});
    // Twice the velocity window is kept, and at least two samples, so velocityAtRelease has a
    // point to measure from without the queue growing during a long drag.
    while (m_samples.size() > 2 && now - m_samples.front().time > kVelocityWindow * 2)
        m_samples.pop_front();

    Vec2 worldDelta = touch->getDelta();
    // Once lost, the tap is lost for the whole touch, even if the finger comes back to where it
    // started.
    if (m_tapSoFar && (p - touch->getStartLocation()).length() > designToWindow(kTapDistance))
        m_tapSoFar = false;
    if (!m_dragging) {
        if (m_tapSoFar)
            return;
        // The finger has left the tap distance: this touch scrolls, and whatever widget inside
        // was pressed loses its press. The content catches up with the whole way moved so far.
        m_dragging = true;
        m_draggedThisTouch = true;
        cancelPressesUnder(m_container.get());
        worldDelta = p - touch->getStartLocation();
    }
    Vec2 d = toLocalDelta(worldDelta);
    if (!allowsX())
        d.x = 0.f;
    if (!allowsY())
        d.y = 0.f;
    const Vec2 off = getContentOffset();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const Size view = getContentSize();
    // Past an edge only half of the drag counts. With limits -200 and 0, x = -10 and dx = 30 would
    // reach 20, and the 20 beyond the edge is halved to give 10. A further 10 from there adds 5,
    // giving 15. The overshoot never exceeds half the view length, and without bounce the offset
    // stops at the edge.
    auto axis = [&](float x, float dx, float l, float h, float viewLen) {
        float n = x + dx;
        if (n >= l && n <= h)
            return n;
        if (!m_bounce)
            return clampf(n, l, h);
        const float edge = n < l ? l : h;
        // Already out on the same side, x includes earlier resistance, so only the new movement is
        // scaled. Scaling the whole overshoot again would pull the content back while the finger
        // still moves outward.
        const bool wasOutSameSide = (n < l && x < l) || (n > h && x > h);
        if (wasOutSameSide)
            n = x + dx * kDragResistance;
        else
            n = edge + (n - edge) * kDragResistance;
        const float limit = viewLen * 0.5f;
        return clampf(n, l - limit, h + limit);
    };
    Vec2 next(axis(off.x, d.x, lo.x, hi.x, view.width), axis(off.y, d.y, lo.y, hi.y, view.height));
    setOffsetInternal(next, MovedBy::User);
}

Vec2 ScrollView::velocityAtRelease(Vec2 releasePoint) const {
    if (!m_inertia || m_samples.empty())
        return {};
    const double now = clockNow();
    // The finger rested before lifting: no fling.
    if (now - m_samples.back().time > kVelocityWindow)
        return {};
    // The loop picks the oldest sample inside the window. With samples at 0.05, 0.12 and 0.15 s
    // and a release at 0.16 s, it is the one at 0.12; 40 units moved since then give 40 / 0.04 =
    // 1000 units per second.
    const Sample* ref = &m_samples.front();
    for (const Sample& s : m_samples) {
        if (now - s.time <= kVelocityWindow) {
            ref = &s;
            break;
        }
    }
    const double interval = frameInterval();
    // The span is at least one frame, so samples taken within the same frame cannot divide by zero
    // or give a huge speed.
    const double dt = std::max(now - ref->time, interval > 0 ? interval : 1.0 / 60.0);
    Vec2 v = toLocalDelta(releasePoint - ref->position) * static_cast<float>(1.0 / dt);
    if (!allowsX())
        v.x = 0.f;
    if (!allowsY())
        v.y = 0.f;
    return {clampf(v.x, -kMaxSpeed, kMaxSpeed), clampf(v.y, -kMaxSpeed, kMaxSpeed)};
}

void ScrollView::scrollTouchEnded(Touch* touch, TouchEnd end) {
    if (!m_following)
        return;
    std::shared_ptr<Node> hold = weak_from_this().lock();
    m_following = false;
    const bool wasDragging = m_dragging;
    m_dragging = false;
    // A cancelled touch or one that never became a drag gets no fling, but content left past an
    // edge still springs back below.
    m_velocity = wasDragging && end == TouchEnd::Released ? velocityAtRelease(touch->getLocation()) : Vec2();
    const Vec2 off = getContentOffset();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const bool outside = off.x < lo.x || off.x > hi.x || off.y < lo.y || off.y > hi.y;
    // When motion follows, ScrollingEnded waits until update brings it to rest; otherwise a
    // finished drag reports it at once.
    if (std::fabs(m_velocity.x) > kStopSpeed || std::fabs(m_velocity.y) > kStopSpeed || outside) {
        startAutoScroll();
    } else if (wasDragging) {
        emitScrollEvent(EventType::ScrollingEnded);
    }
}

// --- motion on its own

void ScrollView::startAutoScroll() {
    m_autoScrolling = true;
    // Cleared so that the first step past an edge in this motion raises its bounce event.
    m_bouncingX = m_bouncingY = false;
}

void ScrollView::stopAutoScroll() {
    m_autoScrolling = false;
    m_velocity = {};
    m_bouncingX = m_bouncingY = false;
}

void ScrollView::update(float dt) {
    std::shared_ptr<Node> hold = weak_from_this().lock();
    if (m_autoScrolling && m_container) {
        const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        Vec2 off = getContentOffset();
        // An axis that may not scroll is never stepped, so it counts as at rest and cannot keep
        // the motion going.
        bool restX = true, restY = true;
        // Small steps keep the spring stable whatever the frame length.
        const int steps = std::max(1, static_cast<int>(std::ceil(dt * 240.f)));
        const float h = dt / static_cast<float>(steps);
        // Advances one axis in place, changing the local offset and the stored velocity, and
        // returns whether it has come to rest within its limits. Past an edge a spring drives it;
        // inside, friction does.
        auto axis = [&](float& x, float& v, float l, float hgh, bool& bouncing, EventType lowEdge, EventType highEdge) {
            for (int i = 0; i < steps; ++i) {
                if (x < l || x > hgh) {
                    if (!m_bounce) {
                        x = clampf(x, l, hgh);
                        v = 0.f;
                        break;
                    }
                    const float edge = x < l ? l : hgh;
                    // One bounce event per excursion: the flag stays set until the content is back
                    // inside the range.
                    if (!bouncing) {
                        bouncing = true;
                        emitScrollEvent(x < l ? lowEdge : highEdge);
                    }
                    // Pull towards the edge plus damping of twice the frequency, which returns the
                    // content without swinging around the edge. At rest 10 units outside, the
                    // acceleration is -196 * 10 = -1960. The velocity is updated before the
                    // position, which keeps the stepping stable.
                    const float a = -kSpring * kSpring * (x - edge) - 2.f * kSpring * v;
                    v += a * h;
                    x += v * h;
                    // The spring only approaches the edge ever more slowly, so it is snapped there
                    // once close and slow; otherwise the motion would take long to count as at
                    // rest.
                    if (std::fabs(x - edge) < 0.5f && std::fabs(v) < 20.f) {
                        x = edge;
                        v = 0.f;
                    }
                } else {
                    bouncing = false;
                    // Exponential decay makes the distance coasted about speed / kFriction: a
                    // fling at 1000 units per second travels roughly 285 units.
                    v *= std::exp(-kFriction * h);
                    x += v * h;
                    if (std::fabs(v) < kStopSpeed)
                        v = 0.f;
                    if (!m_bounce && (x < l || x > hgh)) {
                        x = clampf(x, l, hgh);
                        v = 0.f;
                    }
                }
            }
            return v == 0.f && x >= l && x <= hgh;
        };
        if (allowsX())
            restX = axis(off.x, m_velocity.x, lo.x, hi.x, m_bouncingX, EventType::BounceRight, EventType::BounceLeft);
        if (allowsY())
            restY = axis(off.y, m_velocity.y, lo.y, hi.y, m_bouncingY, EventType::BounceTop, EventType::BounceBottom);
        setOffsetInternal(off, MovedBy::User);
        // The flag is tested again because a callback during this frame may have stopped the
        // motion; ScrollingEnded is then not raised here.
        if (restX && restY && m_autoScrolling) {
            stopAutoScroll();
            emitScrollEvent(EventType::ScrollingEnded);
        }
    }
    if (m_barOpacity > 0.f && !m_dragging && !m_autoScrolling) {
        m_barIdle += dt;
        // Full strength is held for 0.3 s and then falls linearly to nothing over another 0.3 s:
        // at 0.45 s idle the opacity is 1 - 0.15 / 0.3 = 0.5. At zero the outer test fails and the
        // view stops marking itself changed.
        if (m_barIdle > kBarHoldTime) {
            m_barOpacity = std::max(0.f, 1.f - (m_barIdle - kBarHoldTime) / kBarFadeTime);
            markLookChanged(); // the bars are drawn by the view itself
        }
    }
}

// --- drawing

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    if (!isVisible())
        return;
    // Layout may change the size and position, so it is settled before the transform and the clip
    // are computed from them.
    ensureLayout();
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const Size v = getContentSize();
    if (m_clipping)
        renderer.pushClip(toWorld.applyToRect(Rect(0, 0, v.width, v.height)));
    // Node::visit receives the parent's transform, not toWorld, which already includes this node's
    // own.
    Node::visit(renderer, parentToWorld, parentOpacity);
    // Drawn after the children so the bars lie on top, yet inside the clip. The view's own opacity
    // is multiplied in here because the bars are not nodes that would inherit it.
    drawScrollBars(renderer, toWorld, parentOpacity * static_cast<float>(getOpacity()) / 255.f);
    if (m_clipping)
        renderer.popClip();
}

void ScrollView::drawScrollBars(Renderer& renderer, const AffineTransform& toWorld, float opacity) {
    if (!m_barEnabled || m_barOpacity <= 0.f)
        return;
    const Size v = getContentSize();
    const Size c = getInnerContainerSize();
    const Vec2 off = getContentOffset();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const auto alpha = static_cast<uint8_t>(clampf(150.f * m_barOpacity * opacity, 0.f, 255.f));
    const Color4B color(52, 52, 52, alpha);
    if (allowsY() && c.height > v.height) {
        const float track = v.height - 2.f * m_barCorner.y;
        // The bar takes the visible share of the track, but never less than the minimum length, so
        // it stays visible over very long content.
        const float len = std::max(kBarMinLength, track * v.height / c.height);
        // 0 at the top of the content, 1 at its bottom.
        const float frac = hi.y > lo.y ? clampf((off.y - lo.y) / (hi.y - lo.y), 0.f, 1.f) : 0.f;
        // The bar travels over track - len, so it ends flush at both ends. View 100, content 400
        // and no margin give a length of 25; offset -150 between -300 and 0 is halfway, so the top
        // is at 100 - 0.5 * 75 = 62.5.
        const float top = v.height - m_barCorner.y - frac * (track - len);
        fillQuad(renderer, Rect(v.width - m_barCorner.x - kBarWidth, top - len, kBarWidth, len), toWorld, color);
    }
    if (allowsX() && c.width > v.width) {
        const float track = v.width - 2.f * m_barCorner.x;
        const float len = std::max(kBarMinLength, track * v.width / c.width);
        // Measured from the maximum, unlike the vertical bar: x starts at its maximum at the left
        // end and falls as the content scrolls right.
        const float frac = hi.x > lo.x ? clampf((hi.x - off.x) / (hi.x - lo.x), 0.f, 1.f) : 0.f;
        const float left = m_barCorner.x + frac * (track - len);
        fillQuad(renderer, Rect(left, m_barCorner.y, len, kBarWidth), toWorld, color);
    }
}

} // namespace wick
