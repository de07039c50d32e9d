#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/action.h"

namespace wick {

// Waits `duration` seconds.
class DelayTime final : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float d) : ActionInterval(d) {}
    void update(float) override {}
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration); }
};

// Multiplies the node's scale by (sx, sy) over `duration`, from the scale it has at start.
class ScaleBy final : public ActionInterval {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float s) { return create(duration, s, s); }
    static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
    ScaleBy(float d, float sx, float sy) : ActionInterval(d), m_byX(sx), m_byY(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_byX, m_byY); }
    // Scales by the inverse factors: the way back to where a ScaleBy started.
    [[nodiscard]] std::shared_ptr<ScaleBy> reverse() const { return create(m_duration, 1.f / m_byX, 1.f / m_byY); }

private:
    float m_byX, m_byY;
    float m_startX = 1.f, m_startY = 1.f;
};

// Sets the scale to (sx, sy) over `duration`.
class ScaleTo final : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), m_toX(sx), m_toY(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_toX, m_toY); }

private:
    float m_toX, m_toY;
    float m_startX = 1.f, m_startY = 1.f;
};

// Turns the node by `degrees` (clockwise) over `duration`.
class RotateBy final : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float d, float deg) : ActionInterval(d), m_by(deg) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_by); }
    [[nodiscard]] std::shared_ptr<RotateBy> reverse() const { return create(m_duration, -m_by); }

private:
    float m_by;
    float m_start = 0.f;
};

// Hides and shows the node `times` times over `duration`; visibility is restored when it ends.
class Blink final : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(float duration, int times);
    Blink(float d, int times) : ActionInterval(d), m_times(times) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_times); }

private:
    int m_times;
    bool m_originalVisible = true;
};

// Moves the node's position to `to` over `duration`.
class MoveTo final : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 to);
    MoveTo(float d, Vec2 to) : ActionInterval(d), m_to(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_to); }

private:
    Vec2 m_to;
    Vec2 m_from;
};

// Moves the node by `by` over `duration`.
class MoveBy final : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 by);
    MoveBy(float d, Vec2 by) : ActionInterval(d), m_by(by) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_by); }

private:
    Vec2 m_by;
    Vec2 m_from;
};

// Sets the node's opacity to `to` over `duration`.
class FadeTo final : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t to);
    FadeTo(float d, uint8_t to) : ActionInterval(d), m_to(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_to); }

private:
    uint8_t m_to;
    uint8_t m_from = 255;
};

// Runs actions one after the other. Time left over when one ends carries into the next, so an
// instant action placed after a 0.75 s move runs at exactly 0.75 s.
// When an action stops the sequence (RemoveSelf, or anything else that stops the node's actions),
// the instant actions right after it still run in that same step, so a call placed after the
// removal happens once, with the node still alive; nothing with a duration runs after it.
class Sequence final : public FiniteTimeAction {
public:
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    template <typename... A> static std::shared_ptr<Sequence> make(std::shared_ptr<A>... actions) {
        return create({std::static_pointer_cast<FiniteTimeAction>(actions)...});
    }
    explicit Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return m_index >= m_actions.size(); }
    void update(float) override {}
    [[nodiscard]] std::shared_ptr<Action> clone() const override;

private:
    void runTrailingInstants(Node* target);

    std::vector<std::shared_ptr<FiniteTimeAction>> m_actions;
    size_t m_index = 0;
    bool m_currentStarted = false;
    float m_currentElapsed = 0.f;
};

// Runs `inner` again and again until stopped.
class RepeatForever final : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<FiniteTimeAction> inner);
    explicit RepeatForever(std::shared_ptr<FiniteTimeAction> inner) : m_inner(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_inner->cloneFinite()); }

private:
    std::shared_ptr<FiniteTimeAction> m_inner;
    float m_innerElapsed = 0.f;
};

} // namespace wick
