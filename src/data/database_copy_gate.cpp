/*
 * Keeps one process-wide record, under one mutex, of the paths being written and the paths marked
 * unusable. A Writing counts itself in and out, and its end wakes the waiters. The two records are
 * independent, so a copy thread has to call setUsable before its Writing ends, or a woken waiter
 * could read the old mark.
 */
#include "data/database_copy_gate.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace {
struct GateState {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> writers; // path -> copies under way
    std::set<std::string> unusable;
};

GateState& state() {
    // Never destroyed: a detached copy thread may still leave the gate while the process exits.
    static GateState* s_state = new GateState;
    return *s_state;
}
} // namespace

DatabaseCopyGate::Writing::Writing(std::string path) : m_path(std::move(path)) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    ++s.writers[m_path];
}

DatabaseCopyGate::Writing::~Writing() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        // Two overlapping Writings of one path count 2, then 1, then the entry goes; waiters test
        // for its absence, so a zero must not stay.
        if (auto it = s.writers.find(m_path); it != s.writers.end() && --it->second <= 0)
            s.writers.erase(it);
    }
    s.changed.notify_all();
}

bool DatabaseCopyGate::waitUntilWritten(const std::string& path, std::chrono::milliseconds limit) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    return s.changed.wait_for(lock, limit, [&] { return s.writers.find(path) == s.writers.end(); });
}

void DatabaseCopyGate::setUsable(const std::string& path, bool usable) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (usable)
        s.unusable.erase(path);
    else
        s.unusable.insert(path);
}

bool DatabaseCopyGate::isUsable(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return !s.unusable.contains(path);
}
