/*
 * Saves images on one background thread that is started by the first write, or directly in the
 * caller when no thread can be had. Callers put jobs in a bounded queue, and the worker saves them
 * in order. Failure callbacks are collected and run only in finish, on the thread that calls it.
 */
#include "runtime/screenshot_writer.h"

#include <system_error>

#include "engine/base/threads.h"

namespace runtime {

ScreenshotWriter::ScreenshotWriter(Save save) : m_save(std::move(save)) {}

ScreenshotWriter::~ScreenshotWriter() {
    // Drains the queue and reports failures before the worker is told to stop.
    finish();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void ScreenshotWriter::write(wick::Image image, std::string path, std::function<void()> onFailure) {
    if (!wick::kThreadsAvailable) {
        // No threads in this build: written here and now.
        if (!m_save(image, path) && onFailure)
            m_failures.push_back(std::move(onFailure));
        return;
    }
    if (!m_worker.joinable()) {
        try {
            m_worker = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // No thread: written here and now, as before there was a worker.
            if (!m_save(image, path) && onFailure)
                m_failures.push_back(std::move(onFailure));
            return;
        }
    }
    std::unique_lock lock(m_mutex);
    // Blocks the caller while the queue is full, which bounds the images held in memory.
    m_changed.wait(lock, [&] { return m_waiting.size() < kMostWaiting; });
    m_waiting.push_back({std::move(image), std::move(path), std::move(onFailure)});
    m_changed.notify_all();
}

void ScreenshotWriter::finish() {
    std::vector<std::function<void()>> failures;
    {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough: the last job may already be taken but still saving.
        m_changed.wait(lock, [&] { return m_waiting.empty() && !m_writing; });
        failures.swap(m_failures);
    }
    // The callbacks run without the lock, so one may call write without deadlocking on the mutex.
    for (auto& report : failures)
        if (report)
            report();
}

void ScreenshotWriter::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty())
            return; // stopping, nothing left
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Set under the same lock as the pop, so finish never sees a taken job as done.
        m_writing = true;
        m_changed.notify_all(); // a place is free
        lock.unlock();
        const bool written = m_save(job.image, job.path);
        lock.lock();
        m_writing = false;
        if (!written && job.onFailure)
            m_failures.push_back(std::move(job.onFailure));
        m_changed.notify_all();
    }
}

} // namespace runtime
