#include "engine/ui/widget.h"

#include "engine/base/design_grid.h"
#include "engine/input/event_listener.h"
#include "engine/scene/director.h"
#include "engine/scene/node_context.h"

namespace wick {

Widget::Widget() = default;

Widget::~Widget() = default;

std::shared_ptr<Widget> Widget::create() { return makeNode<Widget>(); }

void Widget::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!enabled && m_holding) {
        // The touch in progress no longer belongs to a usable widget: end it silently.
        m_holding = false;
        setHighlighted(false);
    }
    // Runs after a held press is dropped, so a subclass already sees the final highlight state
    // here.
    onEnabledChanged();
}

bool Widget::isEnabledInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->m_enabled)
            return false;
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled)
        return;
    m_touchEnabled = enabled;
    // Outside a running scene only the flag changes; onEnter() registers the listener later.
    if (enabled && isRunning())
        registerListener();
    else if (!enabled)
        unregisterListener();
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    if (m_listener)
        m_listener->setSwallowTouches(swallow);
}

bool Widget::isClippedAway(Vec2 worldPoint) const {
    // Starts at the parent, because a clipping widget's own area limits its children and not
    // itself. One clipping ancestor that misses the point is enough.
    for (const Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<const Widget*>(n); w && w->clipsChildren())
            if (!w->worldClipRect().containsPoint(worldPoint))
                return true;
    return false;
}

Rect Widget::worldClipRect() const { return getWorldBoundingBox(); }

bool Widget::hitTest(Vec2 worldPoint) const {
    return getWorldBoundingBox().containsPoint(worldPoint) && !isClippedAway(worldPoint);
}

void Widget::cancelPress() {
    if (!m_holding)
        return;
    m_holding = false;
    setHighlighted(false);
    onPressCancelled();
    emitTouchEvent(TouchEventType::Canceled);
}

void Widget::cancelPressesUnder(Node* root) {
    if (!root)
        return;
    // Copy: a callback may change the tree.
    std::shared_ptr<Node> hold = root->weak_from_this().lock();
    if (auto* w = dynamic_cast<Widget*>(root))
        w->cancelPress();
    // Taken after the root's own cancel, so children removed by its callback are not visited.
    const auto children = root->getChildren();
    for (const auto& c : children)
        cancelPressesUnder(c.get());
}

void Widget::onEnter() {
    Node::onEnter();
    if (m_touchEnabled)
        registerListener();
}

void Widget::onExit() {
    unregisterListener();
    // Leaving the scene drops the press without onPressCancelled() or a Canceled event.
    m_holding = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::registerListener() {
    if (m_listener)
        return;
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(m_swallow);
    l->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    l->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    m_listener = l;
    addInputListener(std::move(l));
}

void Widget::unregisterListener() {
    if (!m_listener)
        return;
    removeInputListener(m_listener.get());
    m_listener.reset();
}

bool Widget::onTouchBegan(Touch* touch) {
    m_holding = false;
    if (!m_touchEnabled || !isEnabledInTree() || !isVisibleInTree() || !isRunning())
        return false;
    if (!hitTest(touch->getLocation()))
        return false;
    m_holding = true;
    setHighlighted(true);
    emitTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (!m_holding)
        return;
    // Moved is reported outside the box too; only the highlight depends on the position.
    setHighlighted(hitTest(touch->getLocation()));
    emitTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    if (!m_holding)
        return;
    // Cleared before the hooks and the callback run, so a cancelPress() they trigger returns at
    // once and the press gets a single ending.
    m_holding = false;
    const bool inside = hitTest(touch->getLocation());
    setHighlighted(false);
    if (inside) {
        onTapped();
        emitTouchEvent(TouchEventType::Ended);
    } else {
        onPressCancelled();
        emitTouchEvent(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch*) { cancelPress(); }

void Widget::setHighlighted(bool h) {
    if (m_highlighted == h)
        return;
    m_highlighted = h;
    onHighlightChanged();
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (!m_touchCallback)
        return;
    // The callback may remove this widget from the tree; keep it alive until the call returns.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    // Called through a copy, since the callback may replace m_touchCallback and would otherwise
    // destroy itself while running.
    auto callback = m_touchCallback;
    callback(this, type);
}

float Widget::designToWindow(float designPx) const {
    NodeContext* c = getContext();
    if (!c || !c->isAttached())
        return designPx;
    const float w = c->director().getWinSize().width;
    return w > 0.f ? designPx * w / kDesignWidth : designPx;
}

} // namespace wick
