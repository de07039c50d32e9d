#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wick {

enum class LogLevel { Debug, Info, Warn, Error };

// One log for the whole program. Messages read "Subsystem: what failed". Safe from any thread.
void logMessage(LogLevel level, std::string_view subsystem, std::string_view message);
inline void logDebug(std::string_view s, std::string_view m) { logMessage(LogLevel::Debug, s, m); }
inline void logInfo(std::string_view s, std::string_view m) { logMessage(LogLevel::Info, s, m); }
inline void logWarn(std::string_view s, std::string_view m) { logMessage(LogLevel::Warn, s, m); }
inline void logError(std::string_view s, std::string_view m) { logMessage(LogLevel::Error, s, m); }

// Logs the message the first time this exact subsystem + message pair is seen; later calls are
// dropped, so a missing file or device is reported once rather than every frame.
void logOnce(LogLevel level, std::string_view subsystem, std::string_view message);

// Where lines go. The default sink writes to stderr, dropping Debug unless FABLEWICK_LOG=debug.
// Tests install their own to read what was logged. Passing an empty function restores the default.
using LogSink = std::function<void(LogLevel, const std::string& line)>;
void setLogSink(LogSink sink);

// Forgets what logOnce has seen (between independent test runs in one process).
void resetLogOnce();

} // namespace wick
