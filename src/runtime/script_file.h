#pragma once

#include <cstddef>
#include <string>

namespace runtime {

// A tour script as read from the file named by --script.
struct ScriptFile {
    std::string text;
    std::string error; // empty when read; else "script PATH: why", for the user
};

// The longest script read, in bytes. Tours are a few kilobytes; this leaves room for long
// generated ones and stops a device or a runaway file from filling memory.
inline constexpr size_t kMaxScriptBytes = 1 << 20;

// Reads the whole script at `path`. Only a regular file is read: a folder, a device or a FIFO is
// an error (a FIFO is not waited on), as is a file larger than kMaxScriptBytes (also one that
// grows past it while it is read), a missing file and a failed read. Any thread.
[[nodiscard]] ScriptFile readScriptFile(const std::string& path);

} // namespace runtime
