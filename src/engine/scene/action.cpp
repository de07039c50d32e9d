/*
 * Turns frame times into update() fractions: an interval gets 0 on its first step, then elapsed
 * over duration, ending on exactly 1, while an instant gets a single 1.
 */
#include "engine/scene/action.h"

#include <algorithm>

namespace wick {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.f;
    m_firstTick = true;
}

void ActionInterval::step(float dt) {
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.f;
        update(0.f);
        // update(0) may have stopped this action, which clears the target.
        if (!m_target)
            return;
    }
    m_elapsed += dt;
    const float t = m_duration > 0.f ? std::clamp(m_elapsed / m_duration, 0.f, 1.f) : 1.f;
    update(isDone() ? 1.f : t);
}

bool ActionInterval::isDone() const { return m_elapsed + 1e-6f >= m_duration; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    if (m_done)
        return;
    m_done = true;
    update(1.f);
}

} // namespace wick
