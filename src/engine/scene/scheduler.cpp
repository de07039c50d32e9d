/*
 * Keeps timers in one vector and fires their callbacks as the clock is advanced. Scheduling
 * appends an entry, unscheduling marks entries dead, and update walks the vector by index, adding
 * the time step and calling what is due. Callbacks may schedule or unschedule during that walk, so
 * dead entries are erased only when no update is in progress or when the outermost one ends.
 */
#include "engine/scene/scheduler.h"

#include <algorithm>
#include <memory>

#include "engine/scene/node.h"

namespace wick {
namespace {
// Absorbs the rounding of summed frame steps (40 x 0.025 is a hair under 1.0 in binary).
constexpr double kEpsilon = 1e-6;
} // namespace

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    // During an update this just marks the old entry dead, and the replacement sits past the range
    // being walked, so it first counts on the next update.
    unschedule(target, key);
    Timer t;
    t.target = target;
    t.key = key;
    t.callback = std::move(callback);
    t.interval = std::max(0.0, static_cast<double>(interval));
    t.delay = std::max(0.0, static_cast<double>(delay));
    t.remaining = repeat;
    t.delayDone = t.delay <= 0.0;
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : m_timers)
        if (t.alive && t.target == target && t.key == key)
            t.alive = false;
    // Erasing during an update would shift the entries under the index that update holds across
    // callbacks.
    if (!m_updating)
        std::erase_if(m_timers, [](const Timer& tm) { return !tm.alive; });
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : m_timers)
        if (t.target == target)
            t.alive = false;
    if (!m_updating)
        std::erase_if(m_timers, [](const Timer& tm) { return !tm.alive; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.alive && t.target == target && t.key == key; });
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return t.alive; }));
}

void Scheduler::update(float dtf) {
    const double dt = dtf;
    const bool outer = !m_updating;
    m_updating = true;
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count; ++i) {
        // The alive test comes first, so the target of an unscheduled timer is not touched. A node
        // that is not running gains no elapsed time.
        if (!m_timers[i].alive || !m_timers[i].target->isRunning())
            continue;
        // Hold the target so a callback that removes it from the tree cannot free it mid-call.
        std::shared_ptr<Node> hold = m_timers[i].target->weak_from_this().lock();
        if (m_timers[i].interval <= 0.0 && m_timers[i].delayDone) {
            auto cb = m_timers[i].callback; // the timer vector may grow during the call
            cb(dtf);
            if (m_timers[i].alive && m_timers[i].remaining != kRepeatForever) {
                if (m_timers[i].remaining == 0)
                    m_timers[i].alive = false;
                else
                    --m_timers[i].remaining;
            }
            continue;
        }
        m_timers[i].elapsed += dt;
        if (!m_timers[i].delayDone) {
            if (m_timers[i].elapsed + kEpsilon < m_timers[i].delay)
                continue;
            m_timers[i].elapsed -= m_timers[i].delay;
            m_timers[i].delayDone = true;
        }
        // With interval 0.5 and a 1.2 second step this fires twice and carries 0.2 into the next
        // update.
        while (m_timers[i].alive && m_timers[i].elapsed + kEpsilon >= m_timers[i].interval) {
            m_timers[i].elapsed -= m_timers[i].interval;
            auto cb = m_timers[i].callback;
            const float interval = static_cast<float>(m_timers[i].interval);
            // Counted before the call, so on its last fire the timer is already dead inside the
            // callback. A repeat of 2 gives three calls.
            if (m_timers[i].remaining != kRepeatForever) {
                if (m_timers[i].remaining == 0)
                    m_timers[i].alive = false;
                else
                    --m_timers[i].remaining;
            }
            cb(interval);
            // A zero interval takes nothing off elapsed, so without this an endless timer would
            // loop forever.
            if (m_timers[i].interval <= 0.0)
                break;
        }
    }
    if (outer) {
        m_updating = false;
        std::erase_if(m_timers, [](const Timer& tm) { return !tm.alive; });
    }
}

} // namespace wick
