#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace wick {

class Action;
class EventListener;
class NodeContext;
class Renderer;
class Scene;

// Everything on screen is a node: it has a place in its parent (position of its anchor point),
// scale, rotation, z-order, tag, visibility, colour and opacity, and owns its children. A node
// added to a parent is owned by it (shared_ptr) and released with it; raw pointers that scenes keep
// to their children stay valid while the child is in the tree.
//
// A node reaches the director, the texture cache and the text engine through its NodeContext
// (node_context.h), which it gets when it joins a tree (or from a factory that is given one). A
// node without a context yet keeps the timers, actions and listeners asked of it and hands them
// over when its context arrives, so a scene's set-up may schedule and run actions on nodes it has
// not added yet; the actions start at once, so they see the node as it is when asked.
//
// Coordinates: a node's own space has (0, 0) at the lower left of its content box; a child's
// position is in its parent's space. Rotation is in degrees, clockwise.
//
// Main thread only.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();
    // Second construction step; subclasses load what can fail here. False means unusable.
    virtual bool init() { return true; }

    // --- placement
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    // Normalised point of the content box that sits at the position; (0.5, 0.5) is the centre.
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(const Size& s);
    virtual const Size& getContentSize() const { return m_contentSize; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, m_scaleY); }
    void setScaleY(float sy) { setScale(m_scaleX, sy); }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Only meaningful when both factors are equal.
    float getScale() const { return m_scaleX; }
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    // --- identity and looks
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& getName() const { return m_name; }
    void setVisible(bool v);
    bool isVisible() const { return m_visible; }
    // Opacity multiplies down the tree: a child is drawn with its own opacity times its parent's.
    void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return m_opacity; }
    // Tint: multiplies the node's own pixels (not the children's).
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return m_color; }

    // --- tree
    void addChild(const std::shared_ptr<Node>& child);
    void addChild(const std::shared_ptr<Node>& child, int localZOrder);
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
    // Removing a child stops its actions, timers and listeners for good (Cleanup::Stop); with
    // Cleanup::Keep they only pause while it is out of a running scene.
    enum class Cleanup { Stop, Keep };
    void removeChild(Node* child, Cleanup cleanup = Cleanup::Stop);
    void removeChildByTag(int tag, Cleanup cleanup = Cleanup::Stop);
    void removeAllChildren(Cleanup cleanup = Cleanup::Stop);
    void removeFromParent(Cleanup cleanup = Cleanup::Stop);
    Node* getParent() const { return m_parent; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    // Equal z-orders keep the order in which children were added.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZ; }

    // --- geometry
    // Content box mapped into the parent's space, scale and rotation included.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Bounding box in window coordinates (for dumps and hit tests across parents).
    Rect getWorldBoundingBox() const;

    // --- context
    // The context this node has (from its tree, or from its factory), or null before it has one.
    // The pointer stays valid while the node lives.
    [[nodiscard]] NodeContext* getContext() const { return m_context.get(); }
    // Gives this node and its children that have none `context`, hands over what was asked of
    // them while they had none, and tells each through onContextBound(). A node keeps its
    // context for its life; binding it to a second one is a programming mistake.
    void bindContext(NodeContext& context);

    // --- behaviour
    // Starts `action` on this node and returns it (the node's action list owns it).
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // Calls `callback(dt)` every `interval` seconds (0: every frame) while the node is in a
    // running scene, until unscheduled or cleaned up. `key` names the timer for unschedule.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    virtual void update(float dt);
    // Input listeners bound to this node: they hear events while the node is in the running scene
    // and visible, in the order of the tree (event_dispatcher.h); cleanup removes them.
    void addInputListener(std::shared_ptr<EventListener> listener);
    void removeInputListener(EventListener* listener);

    // --- lifecycle (called by the tree and the director)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its children for good.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- drawing
    // Draws this node and its children: z < 0 children first, then the node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity);
    // Draws the node's own content; `toWorld` maps node space to window space.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, float opacity);

    // --- what a script dump and the tests read
    virtual const char* kind() const { return "Node"; }
    // The image file a sprite shows, "" otherwise.
    virtual std::string describeImage() const { return {}; }
    // The text a label or edit box shows, "" otherwise.
    virtual std::string describeText() const { return {}; }

    // Arrival order among siblings, for stable z sorting.
    unsigned arrivalOrder() const { return m_arrival; }
    // True when this node and every ancestor is visible.
    bool isVisibleInTree() const;
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- redrawing
    // Tells the tree this node is shown in that the screen must be drawn again. Every setter of a
    // look (placement, visibility, colour, children, and the nodes' own texture, text or bar) calls
    // it when the value changes; a node that draws state of its own calls it when that state
    // changes. Nothing happens for a node outside a running scene: adding it marks the change.
    void markLookChanged();
    // On the root of a tree: whether a node in it changed its look since the last clearLookChanged().
    bool hasLookChanged() const { return m_lookChanged; }
    void clearLookChanged() { m_lookChanged = false; }

protected:
    // Runs once, when the node has just got its context (its children get theirs after it).
    virtual void onContextBound() {}
    void sortChildrenIfNeeded();
    void markTransformDirty() { m_transformDirty = true; }

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    int m_tag = -1;
    std::string m_name;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color = Color3B::white();
    int m_localZ = 0;
    unsigned m_arrival = 0;
    Node* m_parent = nullptr;
    std::vector<std::shared_ptr<Node>> m_children;
    bool m_childrenSorted = true;
    bool m_running = false;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_toParent;

private:
    struct PendingWork;
    bool m_lookChanged = false; // meaningful on a tree's root
    std::shared_ptr<NodeContext> m_context;
    std::unique_ptr<PendingWork> m_pending; // what was asked before the context came
    // The context when it can still be used: null before the node has one and after shutdown.
    [[nodiscard]] NodeContext* liveContext() const;
    PendingWork& pending();
    void handOverPendingWork();
    void detachChild(size_t index, Cleanup cleanup);
    static unsigned s_arrivalCounter;
};

// Creates a node of type T (constructed with `args`), runs its init() and returns it; null when
// init() returns false.
template <typename T, typename... Args> std::shared_ptr<T> makeNode(Args&&... args) {
    auto n = std::make_shared<T>(std::forward<Args>(args)...);
    if (!n->init())
        return nullptr;
    return n;
}

} // namespace wick
