/*
 * Passes closures between threads: drain() swaps the queue out under the lock and runs it
 * unlocked, so a task may itself post without deadlock.
 */
#include "engine/base/main_thread_queue.h"

namespace wick {

void MainThreadQueue::post(Task task) {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

size_t MainThreadQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_tasks);
    }
    for (auto& t : batch)
        t();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

} // namespace wick
