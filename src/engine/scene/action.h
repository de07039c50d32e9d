#pragma once

#include <memory>

namespace wick {

class Node;

// Something that changes a node over time. An action is started on one node (Node::runAction),
// stepped by the ActionManager every frame with the frame's dt, and released when it is done or
// stopped. Actions keep a plain pointer to their node; the manager stops them before the node goes.
class Action {
public:
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target) { m_target = target; }
    // Called once when the action ends or is removed; the target pointer is cleared.
    virtual void stop() { m_target = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;
    // A fresh, unstarted copy (used by repeats and reverses).
    [[nodiscard]] virtual std::shared_ptr<Action> clone() const = 0;

    [[nodiscard]] Node* getTarget() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    int m_tag = -1;
};

// An action with a known length in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }
    // Applies the state at fraction t (0..1) of the action.
    virtual void update(float t) = 0;
    [[nodiscard]] std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration) {}
    float m_duration;
};

// Runs over `duration` seconds; update() gets elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] float getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    float m_elapsed = 0.f;
    bool m_firstTick = true;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return m_done; }

protected:
    ActionInstant() : FiniteTimeAction(0.f) {}
    bool m_done = false;
};

} // namespace wick
