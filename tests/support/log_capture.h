#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace wick::test {

// Collects what the app logs while it lives, for tests that check a failure is reported (once).
// logOnce starts afresh at both ends, so earlier tests of the process do not hide a line.
class LogCapture {
public:
    LogCapture() {
        resetLogOnce();
        setLogSink([this](LogLevel level, const std::string& line) { m_lines.push_back({level, line}); });
    }
    ~LogCapture() {
        setLogSink({});
        resetLogOnce();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of `level` that start with `prefix` ("Subsystem" or "Subsystem: what failed").
    [[nodiscard]] int count(LogLevel level, std::string_view prefix) const {
        int n = 0;
        for (const auto& [lineLevel, line] : m_lines)
            n += lineLevel == level && std::string_view(line).starts_with(prefix);
        return n;
    }

private:
    std::vector<std::pair<LogLevel, std::string>> m_lines;
};

} // namespace wick::test
