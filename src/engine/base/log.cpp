/*
 * Joins subsystem and message into one line and hands it to the installed sink, or else to stderr.
 * One mutex guards the sink, the output and the set of pairs already logged. The log-once path
 * records its pair first, then takes the ordinary path.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace wick {
namespace {

// Never destroyed: a detached thread (the database copy) may log while the process exits and
// static objects are torn down.
std::mutex& logMutex() {
    static std::mutex* s_mutex = new std::mutex;
    return *s_mutex;
}
LogSink& sink() {
    static LogSink* s_sink = new LogSink;
    return *s_sink;
}
std::set<std::string>& seen() {
    static std::set<std::string>* s_seen = new std::set<std::string>;
    return *s_seen;
}
bool debugEnabled() {
    // Read once, at the first Debug line bound for stderr; later changes to the variable have no
    // effect.
    static const bool s_enabled = [] {
        const char* v = std::getenv("FABLEWICK_LOG");
        return v && std::string_view(v) == "debug";
    }();
    return s_enabled;
}
const char* levelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
    }
    return "";
}

} // namespace

void logMessage(LogLevel level, std::string_view subsystem, std::string_view message) {
    std::string line;
    line.reserve(subsystem.size() + message.size() + 2);
    line.append(subsystem).append(": ").append(message);
    std::lock_guard lock(logMutex());
    if (sink()) {
        // Runs with the mutex held, so a sink must not call back into the log.
        sink()(level, line);
        return;
    }
    if (level == LogLevel::Debug && !debugEnabled())
        return;
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

void logOnce(LogLevel level, std::string_view subsystem, std::string_view message) {
    std::string key(subsystem);
    // The newline keeps "a" + "bc" apart from "ab" + "c".
    key.append("\n").append(message);
    {
        // Released before logMessage, which locks the same non-recursive mutex.
        std::lock_guard lock(logMutex());
        if (!seen().insert(std::move(key)).second)
            return;
    }
    logMessage(level, subsystem, message);
}

void setLogSink(LogSink s) {
    std::lock_guard lock(logMutex());
    sink() = std::move(s);
}

void resetLogOnce() {
    std::lock_guard lock(logMutex());
    seen().clear();
}

} // namespace wick
