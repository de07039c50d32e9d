#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/image.h"

namespace runtime {

// Writes screenshots on a worker thread, one after the other in the order they were given, so a
// scripted run moves on while the last frame is compressed (most of a screenshot's cost). At most
// kMostWaiting images wait for the worker: a run that shoots faster than they are written waits
// for a place. write() and finish() are for one thread (the main thread); `save` runs on the
// worker and must not touch the scene.
class ScreenshotWriter {
public:
    using Save = std::function<bool(const wick::Image& image, const std::string& path)>;
    static constexpr size_t kMostWaiting = 1;

    explicit ScreenshotWriter(Save save);
    // Finishes: no screenshot is lost when the run ends.
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Queues `image` for `path`. `onFailure` runs in finish(), on the caller's thread, when the
    // file could not be written.
    void write(wick::Image image, std::string path, std::function<void()> onFailure);
    // Waits until every queued screenshot is written, then runs the failures' callbacks in order.
    void finish();

private:
    struct Job {
        wick::Image image;
        std::string path;
        std::function<void()> onFailure;
    };
    void work();

    Save m_save;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_waiting;
    bool m_writing = false;
    bool m_stopping = false;
    std::vector<std::function<void()>> m_failures;
    std::thread m_worker;
};

} // namespace runtime
