#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace wick {

// The one way work crosses from another thread to the main thread. Any thread may post; the
// director drains the queue once per frame on the main thread, in posting order.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);

    // Runs every task posted before the call (tasks posted while draining wait for the next
    // drain). Main thread only. Returns how many ran.
    size_t drain();

    size_t pending() const;

private:
    mutable std::mutex m_mutex;
    std::deque<Task> m_tasks;
};

} // namespace wick
