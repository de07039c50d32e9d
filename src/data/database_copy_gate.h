#pragma once

#include <chrono>
#include <string>

// Tells the first open of the resource database that its working copy is still being written,
// so the open waits for it instead of finding no file. The copy thread holds a Writing for the
// whole copy; any thread may wait. Process-wide; safe from any thread.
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
    static bool isWriting(const std::string& path);
};
