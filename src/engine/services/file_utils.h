#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wick {

// The file system as the app sees it: read-only asset folders searched in order, and one writable
// folder for everything the app keeps (key-value store, working copy of the resource database).
//
// Threading: every method may be called from any thread at the same time. The search paths are the
// only mutable state and are guarded; the writable path never changes after construction.
//
// Paths: "/" separated. A path handed to readFile, writeFile, isFileExist and removeFile is used as
// given (absolute, or relative to the process's current folder); asset names are turned into paths
// with fullPathForFilename first.
class FileUtils {
public:
    // Creates the writable folder (and its parents) when it is missing; a failure is logged and the
    // path is kept, so later writes fail honestly instead of landing elsewhere. An empty writable path
    // means the current folder.
    FileUtils(std::vector<std::string> searchPaths, std::string writablePath);

    // Replaces the asset folders. Each is searched as a folder; a missing '/' is added, empty entries
    // are dropped.
    void setSearchPaths(std::vector<std::string> searchPaths);
    [[nodiscard]] std::vector<std::string> searchPaths() const;

    // Always ends with '/'. The reference stays valid for the object's lifetime.
    [[nodiscard]] const std::string& writablePath() const { return m_writablePath; }

    // The first regular file named `name` under the search paths, in their order; "" when none.
    // An absolute name is returned as is when it names an existing file. A relative name whose ".."
    // segments would climb out of the asset folder gives "" (logged once): assets are read-only
    // content and a name must not reach outside them.
    [[nodiscard]] std::string fullPathForFilename(std::string_view name) const;

    // The whole file, or nothing when it cannot be opened or read or is not a regular file (a folder,
    // a device, a FIFO: none of them is waited on). A missing file is not logged, other failures are.
    // An empty file gives an empty vector.
    [[nodiscard]] std::optional<std::vector<uint8_t>> readFile(const std::string& path) const;

    // Whether the files at `a` and `b` hold the same bytes: their sizes are compared first, then
    // their content, read a chunk at a time (neither is held whole). Empty when either is not a
    // regular file that can be read; a read error is logged.
    [[nodiscard]] std::optional<bool> haveSameContent(const std::string& a, const std::string& b) const;

    // Creates or truncates the file and writes every byte. The parent folder must exist. On false the
    // file may hold part of the data; use writeFileAtomically where that matters.
    [[nodiscard]] bool writeFile(const std::string& path, std::span<const uint8_t> data);

    // Writes to tempPathFor(path), flushes it to disk, renames it over `path` and flushes the folder, so
    // `path` holds either its previous content (or nothing) or all of `data`, never a part, even when
    // the process dies midway. Concurrent atomic writes to the same path in this process run one after
    // the other. Leftover temporary files of the same name from processes no longer running are
    // removed first. False when any step fails; the temporary file is then removed.
    [[nodiscard]] bool writeFileAtomically(const std::string& path, std::span<const uint8_t> data);

    // The file at `source` copied to `path` as writeFileAtomically writes, without holding it in
    // memory (the kernel copies where it can). False when `source` is not a readable regular file
    // or any step fails; `path` then keeps what it held.
    [[nodiscard]] bool copyFileAtomically(const std::string& source, const std::string& path);

    // Removes the temporary files of `path` left by processes no longer running (a start ended in
    // the middle of an atomic write). Those of this process, whose writes may still be under way,
    // and of processes still running are kept.
    void removeLeftoverTempFiles(const std::string& path);

    // Name of the temporary file writeFileAtomically uses for `path` in this process:
    // path + ".tmp-" + process id. Its presence means a write of `path` is under way here.
    [[nodiscard]] static std::string tempPathFor(const std::string& path);

    // True when `path` names a regular file (symbolic links followed).
    [[nodiscard]] bool isFileExist(const std::string& path) const;

    // Removes the file. False when it was not there or could not be removed.
    bool removeFile(const std::string& path);

private:
    // The temp-and-rename of the atomic writes; `fill` writes the content to the open temporary
    // file and returns false on failure (errno set).
    bool replaceAtomically(const std::string& path, const std::function<bool(int fd)>& fill);

    mutable std::shared_mutex m_searchMutex;
    std::vector<std::string> m_searchPaths;
    const std::string m_writablePath;
};

} // namespace wick
