/*
 * Changes a node over time and chains such changes together. The actions that alter a node record
 * its start value in startWithTarget(), and update(t) then sets an absolute value worked out from
 * that start and t, so uneven frames add no drift. Sequence and RepeatForever override step()
 * instead: they deal the frame time out to their inner actions and carry the rest over, calling
 * startWithTarget(), step() and stop() on them in that order. An inner step can stop the outer
 * action itself; a null m_target afterwards is how both notice.
 */
#include "engine/scene/interval_actions.h"

#include <cmath>

#include "engine/scene/node.h"

namespace wick {
namespace {
// Slack, in seconds, for comparing the time left in a step with the time an action still needs, so
// that float rounding does not hold a finished action over to the next step.
constexpr float kEps = 1e-6f;
}

std::shared_ptr<DelayTime> DelayTime::create(float d) { return std::make_shared<DelayTime>(d); }

std::shared_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) { return std::make_shared<ScaleBy>(d, sx, sy); }
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleBy::update(float t) {
    if (!m_target)
        return;
    // From a start scale of 2 with a factor of 3 this is 2 + (6 - 2) * t: 4 at t = 0.5 and 6 at t
    // = 1.
    m_target->setScale(m_startX + (m_startX * m_byX - m_startX) * t, m_startY + (m_startY * m_byY - m_startY) * t);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (m_target)
        m_target->setScale(m_startX + (m_toX - m_startX) * t, m_startY + (m_toY - m_startY) * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float deg) { return std::make_shared<RotateBy>(d, deg); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    if (m_target)
        m_target->setRotation(m_start + m_by * t);
}

std::shared_ptr<Blink> Blink::create(float d, int times) { return std::make_shared<Blink>(d, times); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}
// A blink stopped half way may have the node hidden, so the recorded visibility is put back,
// before the base stop() because m_target is still needed here.
void Blink::stop() {
    if (m_target)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}
void Blink::update(float t) {
    if (!m_target || m_times <= 0)
        return;
    // With m_times = 2 a slice is 0.5: t = 0.1 hides the node and t = 0.3 shows it. At t = 1 the
    // remainder is 0, which would hide it, hence the separate case for the end.
    const float slice = 1.f / static_cast<float>(m_times);
    const float m = std::fmod(t, slice);
    m_target->setVisible(t >= 1.f ? m_originalVisible : m > slice / 2.f);
}

std::shared_ptr<MoveTo> MoveTo::create(float d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getPosition();
}
void MoveTo::update(float t) {
    if (m_target)
        m_target->setPosition(m_from + (m_to - m_from) * t);
}

std::shared_ptr<MoveBy> MoveBy::create(float d, Vec2 by) { return std::make_shared<MoveBy>(d, by); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getPosition();
}
// Counts from m_from, not from the current position, so two moves running on one node overwrite
// each other instead of adding up.
void MoveBy::update(float t) {
    if (m_target)
        m_target->setPosition(m_from + m_by * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float d, uint8_t to) { return std::make_shared<FadeTo>(d, to); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}
void FadeTo::update(float t) {
    // The difference is taken in int, so fading down works. From 255 to 0 at t = 0.5 gives 127.5,
    // which rounds to 128.
    if (m_target)
        m_target->setOpacity(static_cast<uint8_t>(std::lround(m_from + (m_to - m_from) * t)));
}

static float totalDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    float d = 0.f;
    for (const auto& a : actions)
        d += a->getDuration();
    return d;
}

// The base is initialised before m_actions, so the durations are summed before the vector is moved
// from.
Sequence::Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : FiniteTimeAction(totalDuration(actions)), m_actions(std::move(actions)) {}

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

// Only rewinds. The first action is started by the next step(), so it reads the node's state at
// that moment.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_index = 0;
    m_currentStarted = false;
    m_currentElapsed = 0.f;
}

// Only an action that was started gets a stop(); m_index may already be past the end when the
// sequence is done.
void Sequence::stop() {
    if (m_currentStarted && m_index < m_actions.size())
        m_actions[m_index]->stop();
    m_currentStarted = false;
    FiniteTimeAction::stop();
}

// A step of 0.5 s over actions of 0.3 s, 0 s and 1 s gives the first 0.3 and the instant 0, then
// passes 0.2 to the third, which stays current with m_currentElapsed = 0.2.
void Sequence::step(float dt) {
    float left = dt;
    while (m_target && m_index < m_actions.size()) {
        // A copy of the pointer, which keeps the action alive through its own step.
        auto current = m_actions[m_index];
        if (!m_currentStarted) {
            current->startWithTarget(m_target);
            m_currentStarted = true;
            m_currentElapsed = 0.f;
        }
        const float remaining = std::max(0.f, current->getDuration() - m_currentElapsed);
        if (left + kEps >= remaining) {
            // Saved first, because a stop during the step clears m_target.
            Node* target = m_target;
            current->step(remaining);
            if (!m_target) {
                // The step stopped this sequence (its node was removed or its actions stopped).
                // The node lives until the action manager's step ends, so the instants due now
                // still see it.
                runTrailingInstants(target);
                return;
            }
            current->stop();
            m_currentStarted = false;
            left = std::max(0.f, left - remaining);
            ++m_index;
        } else {
            current->step(left);
            m_currentElapsed += left;
            return;
        }
    }
}

// Goes on from the action after the current one and halts at the first with a duration. For a
// removal, a call, a delay and a second call, only the first call runs here.
void Sequence::runTrailingInstants(Node* target) {
    for (size_t i = m_index + 1; i < m_actions.size() && m_actions[i]->getDuration() <= 0.f; ++i) {
        const auto& instant = m_actions[i];
        instant->startWithTarget(target);
        instant->step(0.f);
        instant->stop();
    }
    // Makes isDone() true, so what was skipped cannot run later.
    m_index = m_actions.size();
}

// Clones the inner actions too, since they hold their own target and start values and cannot be
// shared between two runs.
std::shared_ptr<Action> Sequence::clone() const {
    std::vector<std::shared_ptr<FiniteTimeAction>> copies;
    copies.reserve(m_actions.size());
    for (const auto& a : m_actions)
        copies.push_back(a->cloneFinite());
    return create(std::move(copies));
}

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<FiniteTimeAction> inner) {
    return std::make_shared<RepeatForever>(std::move(inner));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
    m_innerElapsed = 0.f;
}

void RepeatForever::stop() {
    if (m_target)
        m_inner->stop();
    Action::stop();
}

// A 0.4 s body in a 1 s step runs twice in full, then starts again and gets the last 0.2 s.
void RepeatForever::step(float dt) {
    float left = dt;
    const float d = m_inner->getDuration();
    while (m_target) {
        const float remaining = std::max(0.f, d - m_innerElapsed);
        if (d > 0.f && left + kEps < remaining) {
            m_inner->step(left);
            m_innerElapsed += left;
            return;
        }
        m_inner->step(remaining);
        // The body stopped this action, for instance by removing the node, so it must not be
        // started again.
        if (!m_target)
            return;
        m_inner->stop();
        left = std::max(0.f, left - remaining);
        m_inner->startWithTarget(m_target);
        m_innerElapsed = 0.f;
        if (d <= 0.f)
            return; // an instant body runs once per frame, not in an endless loop
    }
}

} // namespace wick
