#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace wick {

class Node;

// Timers bound to nodes. Timing is exact against the clock the director feeds in: a callback with
// interval I fires floor(T / I) times over T seconds whatever the frame length, several times in
// one long frame if need be. Timers of nodes that are not in a running scene wait. Main thread only.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Calls `callback(interval)` after `delay` + `interval`, then every `interval` seconds;
    // `repeat` more times after the first (kRepeatForever: until unscheduled). Interval 0 calls
    // every frame with the frame's dt. A second schedule with the same target and key replaces
    // the first.
    void schedule(Node* target, std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    [[nodiscard]] size_t timerCount() const;

    // Advances every timer by `dt` seconds. Timers added during the call start counting on the
    // next call.
    void update(float dt);

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned remaining = 0; // fires left after the next one; kRepeatForever for ever
        bool alive = true;
        bool delayDone = false;
    };
    std::vector<Timer> m_timers;
    bool m_updating = false;
};

} // namespace wick
