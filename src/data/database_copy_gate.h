#pragma once

#include <chrono>
#include <string>

// Tells the opens of the resource database about its working copy: while the copy thread holds a
// Writing the copy is still being checked or written, so the first open waits for it instead of
// finding no file; afterwards the thread may have marked the file unusable (not the packaged
// database, and it could not be replaced), so opens read the packaged database instead.
// Process-wide; safe from any thread.
class DatabaseCopyGate {
public:
    // Marks `path` as being written while it lives.
    class Writing {
    public:
        explicit Writing(std::string path);
        ~Writing();
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;

    private:
        std::string m_path;
    };

    // Waits until no copy of `path` is being written, at most `limit`. True when none is (or it
    // finished in time), false when the limit was reached with the copy still under way.
    static bool waitUntilWritten(const std::string& path, std::chrono::milliseconds limit);

    // Marks the file at `path` as usable or not. Every path is usable until marked otherwise.
    static void setUsable(const std::string& path, bool usable);
    static bool isUsable(const std::string& path);
};
