/*
 * Keeps a tree of nodes, with each node's placement, look, lifecycle and requests for timed work
 * or input. Setters compare first, then mark the cached transform dirty, raise a redraw flag on
 * the tree's root, or both; the transform is rebuilt when next asked for, and children are sorted
 * when next visited. Requests for actions, timers and listeners go to the services of the node's
 * context, or wait in the pending work until bindContext() hands them over. Adding to a running
 * parent binds the child first and then enters it; removal runs the exit callbacks, then the
 * optional cleanup, and only then cuts the parent link.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cassert>

#include "engine/input/event_listener.h"
#include "engine/scene/action.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/node_context.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"

namespace wick {

// Holds requests made before the node has a context. It is created on first use by pending(),
// emptied into the services by handOverPendingWork(), and discarded by cleanup().
struct Node::PendingWork {
    struct Timer {
        std::function<void(float)> callback;
        float interval = 0.f;
        unsigned repeat = 0;
        std::string key;
    };
    std::vector<std::shared_ptr<Action>> actions; // already started
    std::vector<Timer> timers;
    std::vector<std::shared_ptr<EventListener>> listeners;
};

// One counter serves all parents, so arrival numbers grow across the whole program and only their
// order among siblings matters.
unsigned Node::s_arrivalCounter = 0;

Node::Node() = default;

Node::~Node() {
    // Children go first so that their own teardown still sees a consistent parent.
    for (auto& c : m_children)
        c->m_parent = nullptr;
    // Clearing here, not in the implicit member teardown, destroys the children while this node's
    // context is still held. A child that is also owned elsewhere survives as a root without a
    // parent.
    m_children.clear();
    if (NodeContext* c = liveContext()) {
        // The services are given this node as a raw pointer, so its entries must be gone before
        // the memory is.
        c->actionManager().removeAllActionsFromTarget(this);
        c->scheduler().unscheduleAll(this);
        c->eventDispatcher().removeListenersForTarget(this);
    }
}

// Null has two meanings: no context yet, or a detached one. Callers that queue work test m_context
// as well, so that nothing is queued after detachment, when no handover would follow.
NodeContext* Node::liveContext() const { return m_context && m_context->isAttached() ? m_context.get() : nullptr; }

Node::PendingWork& Node::pending() {
    if (!m_pending)
        m_pending = std::make_unique<PendingWork>();
    return *m_pending;
}

// Binding the same context again returns at once without visiting the children; those added later
// are bound by addChild(). The context must be owned by a shared_ptr, because the node takes a
// share of it.
void Node::bindContext(NodeContext& context) {
    if (m_context.get() == &context)
        return;
    assert(!m_context && "Node: a node keeps the context it was given");
    if (m_context)
        return;
    m_context = context.shared_from_this();
    // Needs m_context to be set already. The node's own held work reaches the services before
    // onContextBound() runs, and the children follow after both.
    handOverPendingWork();
    onContextBound();
    // The index loop stays valid if onContextBound() adds children and the vector reallocates.
    // Such children were already bound by addChild(), so binding them again returns early.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->bindContext(context);
}

void Node::handOverPendingWork() {
    if (!m_pending)
        return;
    // Taking the work out first leaves m_pending null, so anything asked of the node during the
    // handover goes to the live services and not into the list being walked.
    std::unique_ptr<PendingWork> work = std::move(m_pending);
    for (auto& a : work->actions)
        m_context->actionManager().addStartedAction(std::move(a), this);
    for (auto& t : work->timers)
        m_context->scheduler().schedule(this, std::move(t.callback), t.interval, t.repeat, 0.f, t.key);
    for (auto& l : work->listeners)
        m_context->eventDispatcher().addListenerWithSceneGraphPriority(std::move(l), this);
}

std::shared_ptr<Node> Node::create() { return makeNode<Node>(); }

void Node::setPosition(Vec2 p) {
    if (p == m_position)
        return;
    m_position = p;
    markTransformDirty();
    markLookChanged();
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == m_anchor)
        return;
    m_anchor = a;
    markTransformDirty();
    markLookChanged();
}

void Node::setContentSize(const Size& s) {
    if (s == m_contentSize)
        return;
    m_contentSize = s;
    // The anchor offset is a fraction of the size, so a new size shifts the content even when the
    // position stays the same.
    markTransformDirty();
    markLookChanged();
}

void Node::setScale(float sx, float sy) {
    if (sx == m_scaleX && sy == m_scaleY)
        return;
    m_scaleX = sx;
    m_scaleY = sy;
    markTransformDirty();
    markLookChanged();
}

void Node::setRotation(float degrees) {
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    markTransformDirty();
    markLookChanged();
}

void Node::setVisible(bool v) {
    if (v == m_visible)
        return;
    m_visible = v;
    // Visibility, like opacity and colour, is not part of the matrix, so the cached transform
    // stays valid.
    markLookChanged();
}

void Node::setOpacity(uint8_t o) {
    if (o == m_opacity)
        return;
    m_opacity = o;
    markLookChanged();
}

void Node::setColor(const Color3B& c) {
    if (c == m_color)
        return;
    m_color = c;
    markLookChanged();
}

// The flag lives on the root, so one check there covers the whole tree. The cost is a walk up the
// ancestors on each change.
void Node::markLookChanged() {
    if (!m_running)
        return;
    Node* root = this;
    while (root->m_parent)
        root = root->m_parent;
    root->m_lookChanged = true;
}

void Node::addChild(const std::shared_ptr<Node>& child) {
    // Null is tolerated here and in the next overload so that the check in the last one handles
    // it.
    const int z = child ? child->m_localZ : 0;
    addChild(child, z);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    const int tag = child ? child->m_tag : -1;
    addChild(child, localZOrder, tag);
}

// With asserts compiled out, a null child or one that already has a parent is ignored; move a node
// by removing it from its old parent first.
void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    assert(child && "Node: addChild with a null child");
    assert(!child->m_parent && "Node: child already has a parent");
    if (!child || child->m_parent)
        return;
    child->m_localZ = localZOrder;
    child->m_tag = tag;
    child->m_arrival = ++s_arrivalCounter;
    child->m_parent = this;
    m_children.push_back(child);
    // Sorting waits for the next visit, so adding many children costs one sort. Until then
    // getChildren() shows the new child last, whatever its z-order.
    m_childrenSorted = false;
    if (m_context)
        child->bindContext(*m_context);
    if (m_running) {
        // A child that joins a running tree gets both entry callbacks in a row, since there is no
        // transition to wait for.
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    markLookChanged();
}

// The local shared_ptr keeps the child alive through its callbacks and the erase. Exit and cleanup
// run while m_parent is still set, so overrides can still look up the tree.
void Node::detachChild(size_t index, Cleanup cleanup) {
    std::shared_ptr<Node> child = m_children[index];
    markLookChanged();
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup == Cleanup::Stop)
        child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    // `child` is released here, after it has left the tree.
}

// Only direct children are searched; a pointer that is not among them changes nothing.
void Node::removeChild(Node* child, Cleanup cleanup) {
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, Cleanup cleanup) {
    if (Node* c = getChildByTag(tag))
        removeChild(c, cleanup);
}

void Node::removeAllChildren(Cleanup cleanup) {
    // Taking the last child each time means no others have to shift. Reading the size again on
    // each pass also copes with callbacks that change the list.
    while (!m_children.empty())
        detachChild(m_children.size() - 1, cleanup);
}

void Node::removeFromParent(Cleanup cleanup) {
    if (m_parent) {
        // Keep this node alive until the call returns, even if the parent held the last reference.
        auto self = shared_from_this();
        m_parent->removeChild(this, cleanup);
    }
}

// Looks at direct children only. With duplicate tags the first in the current list order wins, and
// that order can change after a sort.
Node* Node::getChildByTag(int tag) const {
    for (const auto& c : m_children)
        if (c->m_tag == tag)
            return c.get();
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : m_children)
        if (c->m_name == name)
            return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZ)
        return;
    m_localZ = z;
    if (m_parent)
        m_parent->m_childrenSorted = false;
    markLookChanged();
}

void Node::sortChildrenIfNeeded() {
    if (m_childrenSorted)
        return;
    // Arrival breaks ties so that earlier sorts leave no trace. Take A (arrival 5) and B (arrival
    // 6), both at z 0: raising A to 1 gives B, A, and setting it back to 0 gives A, B again.
    // Stability alone would keep B first.
    std::stable_sort(m_children.begin(), m_children.end(), [](const auto& a, const auto& b) {
        if (a->m_localZ != b->m_localZ)
            return a->m_localZ < b->m_localZ;
        return a->m_arrival < b->m_arrival;
    });
    m_childrenSorted = true;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (m_transformDirty) {
        // Asked before the dirty flag is cleared, because a node that sizes itself here may mark
        // the transform dirty again.
        const Size& cs = getContentSize(); // labels size themselves on first ask
        const Vec2 anchorPx(m_anchor.x * cs.width, m_anchor.y * cs.height);
        // The rightmost factor applies first: shift the anchor to the origin, scale, rotate, then
        // move to the position. With size 100 x 40, anchor (0.5, 0.5), scale 2, no rotation and
        // position (200, 100), the corner (0, 0) becomes (-50, -20), then (-100, -40), then (100,
        // 60), while the centre (50, 20) lands on (200, 100).
        m_toParent = AffineTransform::translation(m_position.x, m_position.y) *
                     AffineTransform::rotationClockwise(m_rotation) * AffineTransform::scaling(m_scaleX, m_scaleY) *
                     AffineTransform::translation(-anchorPx.x, -anchorPx.y);
        m_transformDirty = false;
    }
    return m_toParent;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getNodeToWorldTransform().inverted().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    const Size& s = getContentSize();
    return getNodeToParentTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

Rect Node::getWorldBoundingBox() const {
    const Size& s = getContentSize();
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

// Each request below goes to the context's service when the node has one, is held in the
// pending work until the context comes when it has none, and is dropped once the context is
// detached (the engine is gone).

Action* Node::runAction(std::shared_ptr<Action> action) {
    assert(action && "Node: runAction with a null action");
    // Taken before the move, which leaves `action` empty.
    Action* raw = action.get();
    if (NodeContext* c = liveContext()) {
        c->actionManager().addAction(std::move(action), this);
    } else if (!m_context && action) {
        // Started now, so an action that records a starting value reads the node as it is at this
        // call, not as it is when the context arrives.
        action->startWithTarget(this);
        pending().actions.push_back(std::move(action));
    }
    return raw;
}

void Node::stopAllActions() {
    if (NodeContext* c = liveContext())
        c->actionManager().removeAllActionsFromTarget(this);
    else if (m_pending)
        m_pending->actions.clear();
}

void Node::stopAction(Action* action) {
    if (NodeContext* c = liveContext())
        c->actionManager().removeAction(action);
    else if (m_pending)
        std::erase_if(m_pending->actions, [action](const auto& a) { return a.get() == action; });
}

void Node::stopActionByTag(int tag) {
    if (NodeContext* c = liveContext()) {
        c->actionManager().removeActionByTag(tag, this);
    } else if (m_pending) {
        auto& list = m_pending->actions;
        // While held, only the oldest action with this tag is dropped; others with the same tag
        // stay.
        auto it = std::find_if(list.begin(), list.end(), [tag](const auto& a) { return a->getTag() == tag; });
        if (it != list.end())
            list.erase(it);
    }
}

size_t Node::getNumberOfRunningActions() const {
    if (NodeContext* c = liveContext())
        return c->actionManager().numberOfRunningActions(this);
    return m_pending ? m_pending->actions.size() : 0;
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    if (NodeContext* c = liveContext()) {
        c->scheduler().schedule(this, std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
    } else if (!m_context) {
        unschedule(key); // a second schedule with the same key replaces the first
        pending().timers.push_back({std::move(callback), interval, Scheduler::kRepeatForever, key});
    }
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    if (NodeContext* c = liveContext()) {
        // The delay travels as the interval with a repeat count of 0, and the separate delay
        // argument stays 0. The held form below uses the same layout, as Timer has no delay field.
        c->scheduler().schedule(this, std::move(callback), delay, 0, 0.f, key);
    } else if (!m_context) {
        unschedule(key);
        pending().timers.push_back({std::move(callback), delay, 0, key});
    }
}

void Node::unschedule(const std::string& key) {
    if (NodeContext* c = liveContext())
        c->scheduler().unschedule(this, key);
    else if (m_pending)
        std::erase_if(m_pending->timers, [&key](const auto& t) { return t.key == key; });
}

void Node::unscheduleAllCallbacks() {
    if (NodeContext* c = liveContext())
        c->scheduler().unscheduleAll(this);
    else if (m_pending)
        m_pending->timers.clear();
}

void Node::scheduleUpdate() {
    // The callback captures a raw `this`, which relies on the destructor and cleanup() removing
    // the timer. Its fixed key shares the namespace of schedule(), so unschedule("__update") stops
    // it.
    schedule([this](float dt) { update(dt); }, 0.f, "__update");
}

void Node::addInputListener(std::shared_ptr<EventListener> listener) {
    if (!listener)
        return;
    if (NodeContext* c = liveContext())
        c->eventDispatcher().addListenerWithSceneGraphPriority(std::move(listener), this);
    else if (!m_context)
        pending().listeners.push_back(std::move(listener));
}

void Node::removeInputListener(EventListener* listener) {
    if (NodeContext* c = liveContext())
        c->eventDispatcher().removeListener(listener);
    else if (m_pending)
        std::erase_if(m_pending->listeners, [listener](const auto& l) { return l.get() == listener; });
}

void Node::update(float) {}

void Node::onEnter() {
    // Set before the children enter, so an ancestor already counts as running in their callbacks.
    // Overrides must call this base version, or the children never enter.
    m_running = true;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->onExit();
    // Cleared last, the mirror of onEnter(): the node still counts as running while its children
    // exit.
    m_running = false;
}

void Node::cleanup() {
    if (NodeContext* c = liveContext()) {
        c->actionManager().removeAllActionsFromTarget(this);
        c->scheduler().unscheduleAll(this);
        c->eventDispatcher().removeListenersForTarget(this);
    }
    // Also covers a node without a context, whose requests exist only here. The context itself is
    // kept, so the node can be added to a tree again and take new requests.
    m_pending.reset();
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->cleanup();
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    // A hidden node skips its whole subtree, whatever the children's own visibility.
    if (!m_visible)
        return;
    sortChildrenIfNeeded();
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // Works in fractions from 0 to 1: opacity 128 under a parent drawn at 128 gives about 0.502 *
    // 0.502 = 0.25.
    const float opacity = parentOpacity * (static_cast<float>(m_opacity) / 255.f);
    size_t i = 0;
    // Stops at the first child with z 0 or more, which is correct only because the list was sorted
    // above. The index carries on into the second loop, so with z-orders -1, 0, 2 the first child
    // is drawn behind the node and the other two in front.
    for (; i < m_children.size() && m_children[i]->m_localZ < 0; ++i)
        m_children[i]->visit(renderer, toWorld, opacity);
    draw(renderer, toWorld, opacity);
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(renderer, toWorld, opacity);
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible)
            return false;
    return true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->m_parent)
        n = n->m_parent;
    // The cast gives null when the topmost node is not a Scene, as in a tree that has not been
    // added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

} // namespace wick
