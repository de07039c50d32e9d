#include "engine/services/file_utils.h"

#include "engine/base/log.h"

#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wick {
namespace {

constexpr std::string_view kLog = "FileUtils";

std::string withSlash(std::string path) {
    // An empty path must not become "/", which would turn relative names into absolute ones.
    if (path.empty())
        return "./";
    if (path.back() != '/')
        path.push_back('/');
    return path;
}

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Folder part of a path, for fsync and for finding sibling temporary files.
std::string parentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drops "." and empty segments and resolves ".." against the segments before it. Empty optional when
// a ".." would climb above the start.
std::optional<std::string> normalizeRelative(std::string_view name) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    // start may equal the size, as after a trailing slash; that yields one empty segment, which is
    // dropped. "a/./b//../c" comes out as "a/c".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty())
                return std::nullopt;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string joined;
    for (const auto segment : segments) {
        if (!joined.empty())
            joined.push_back('/');
        joined.append(segment);
    }
    return joined;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeAll(int fd, std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. On
        // failure errno is left for the caller to report.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until `out` is full or the file ends; the count read, or -1 on a read error.
ssize_t readUpTo(int fd, std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        // read may return less than asked before the end, and haveSameContent needs full chunks to
        // compare like with like.
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// Copies from the current offset of `in` to its end into `out`, in the kernel where it can
// (copy_file_range), else through one small buffer: the file is never held in memory whole.
bool copyAll(int in, int out) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Not offered between these files (another file system, an old kernel): copy by hand
        // from where the kernel stopped.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
            return false;
        break;
    }
#endif
    for (;;) {
        uint8_t chunk[64 * 1024];
        const ssize_t n = readUpTo(in, chunk);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, std::span<const uint8_t>(chunk, static_cast<size_t>(n))))
            return false;
    }
}

// Atomic writes of one final path are serialised within the process, because they share one
// temporary name. Different paths proceed in parallel.
class InFlightPaths {
public:
    void acquire(const std::string& path) {
        std::unique_lock lock(m_mutex);
        // The test and the insert happen under one lock, so two threads cannot both claim a path.
        // A thread that asks again for a path it holds waits forever.
        m_released.wait(lock, [&] { return !m_paths.contains(path); });
        m_paths.insert(path);
    }
    void release(const std::string& path) {
        {
            std::lock_guard lock(m_mutex);
            m_paths.erase(path);
        }
        // Waiters may be after different paths; waking just one could pick a thread whose path is
        // still taken.
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::set<std::string> m_paths;
};

// Never destroyed: the detached database copy thread may still be writing while the process
// exits and static objects are torn down.
InFlightPaths& inFlightPaths() {
    static InFlightPaths* s_paths = new InFlightPaths;
    return *s_paths;
}

class InFlightGuard {
public:
    explicit InFlightGuard(const std::string& path) : m_path(path) { inFlightPaths().acquire(m_path); }
    ~InFlightGuard() { inFlightPaths().release(m_path); }
    InFlightGuard(const InFlightGuard&) = delete;
    InFlightGuard& operator=(const InFlightGuard&) = delete;

private:
    // A reference, so the string passed in must outlive the guard and keep its value until
    // release.
    const std::string& m_path;
};

// A process killed during an atomic write leaves its temporary file behind; it can be large (the
// database copy), so the next writer of the same name clears those whose writer is gone.
void removeStaleTempFiles(const std::string& path) {
    const std::string folder = parentFolder(path);
    // Must match tempPathFor: process 4321 writing "words.db" uses "words.db.tmp-4321".
    const std::string prefix = baseName(path) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix))
            continue;
        const std::string_view digits = name.substr(prefix.size());
        long pid = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // A suffix that is not wholly a number is not one of these files. Zero and negative ids
        // mean process groups to kill, and this process's own file name is about to be reused with
        // truncation.
        if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0 || pid == self)
            continue;
        // Signal 0 tests for existence without sending anything. ESRCH alone proves the writer
        // gone; EPERM, say, means it runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string stale = folder + "/" + std::string(name);
        if (::unlink(stale.c_str()) == 0)
            logInfo(kLog, "removed leftover temporary file " + stale);
    }
    ::closedir(dir);
}

// Opens `path` for reading when it is a regular file; -1 otherwise (a missing file is not logged).
// O_NONBLOCK keeps a FIFO under the name from blocking the open; it changes nothing for a file.
int openRegularFile(const std::string& path, struct stat& info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            logWarn(kLog, "cannot open " + path + ": " + errnoText(errno));
        return -1;
    }
    // Checking the open descriptor rather than the path ties the answer to the very file that will
    // be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        logWarn(kLog, "not a readable file: " + path);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result = ::fsync(fd);
    // Some file systems cannot sync a folder; the rename is then as durable as they make it.
    if (result != 0 && (errno == EINVAL || errno == EROFS))
        result = 0;
    ::close(fd);
    return result == 0;
}

} // namespace

FileUtils::FileUtils(std::vector<std::string> searchPaths, std::string writablePath)
    : m_writablePath(withSlash(std::move(writablePath))) {
    setSearchPaths(std::move(searchPaths));
    std::error_code error;
    std::filesystem::create_directories(m_writablePath, error);
    if (error)
        logError(kLog, "cannot create writable folder " + m_writablePath + ": " + error.message());
}

void FileUtils::setSearchPaths(std::vector<std::string> searchPaths) {
    std::vector<std::string> cleaned;
    cleaned.reserve(searchPaths.size());
    for (auto& path : searchPaths) {
        if (!path.empty())
            cleaned.push_back(withSlash(std::move(path)));
    }
    // The list is prepared before locking, so lookups wait only for the swap.
    std::unique_lock lock(m_searchMutex);
    m_searchPaths = std::move(cleaned);
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::shared_lock lock(m_searchMutex);
    return m_searchPaths;
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    // System calls stop at a zero byte, so a name holding one would be tested as a shorter name.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return {};
    if (name.front() == '/') {
        std::string path(name);
        return isRegularFile(path) ? path : std::string();
    }
    const auto relative = normalizeRelative(name);
    if (!relative) {
        logOnce(LogLevel::Warn, kLog, "refused asset name leaving the asset folders: " + std::string(name));
        return {};
    }
    if (relative->empty())
        return {};
    std::shared_lock lock(m_searchMutex);
    for (const auto& folder : m_searchPaths) {
        std::string candidate = folder + *relative;
        if (isRegularFile(candidate))
            return candidate;
    }
    return {};
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path) const {
    struct stat info {};
    const int fd = openRegularFile(path, info);
    if (fd < 0)
        return std::nullopt;
    // Exactly the size fstat gave: growing the vector past it would reserve (and copy) the whole
    // file once more, which for the database doubled the first start's memory.
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    ssize_t n = readUpTo(fd, bytes);
    if (n == static_cast<ssize_t>(bytes.size())) {
        // The file may have grown since fstat: whatever follows is appended a chunk at a time.
        uint8_t more[16 * 1024];
        while ((n = readUpTo(fd, more)) > 0)
            bytes.insert(bytes.end(), more, more + n);
        if (n == 0)
            n = static_cast<ssize_t>(bytes.size());
    } else if (n >= 0) {
        bytes.resize(static_cast<size_t>(n)); // it shrank
    }
    if (n < 0) {
        logWarn(kLog, "cannot read " + path + ": " + errnoText(errno));
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return bytes;
}

bool FileUtils::writeFile(const std::string& path, std::span<const uint8_t> data) {
    // O_TRUNC drops the old content at once, so a failed write leaves a partial file;
    // writeFileAtomically avoids that.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError(kLog, "cannot create " + path + ": " + errnoText(errno));
        return false;
    }
    const bool written = writeAll(fd, data);
    // close may overwrite errno, so the write's own error is kept for the log.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        logError(kLog, "cannot write " + path + ": " + errnoText(written ? errno : writeError));
        return false;
    }
    return true;
}

// The process id keeps two processes apart; threads of one process share the name and rely on
// InFlightGuard.
std::string FileUtils::tempPathFor(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

bool FileUtils::writeFileAtomically(const std::string& path, std::span<const uint8_t> data) {
    return replaceAtomically(path, [&](int fd) { return writeAll(fd, data); });
}

bool FileUtils::copyFileAtomically(const std::string& source, const std::string& path) {
    struct stat info {};
    const int in = openRegularFile(source, info);
    if (in < 0)
        return false;
    int readError = 0;
    const bool copied = replaceAtomically(path, [&](int out) {
        const bool ok = copyAll(in, out);
        readError = ok ? 0 : errno;
        return ok;
    });
    if (!copied && readError != 0)
        logError(kLog, "cannot copy " + source + " to " + path + ": " + errnoText(readError));
    ::close(in);
    return copied;
}

void FileUtils::removeLeftoverTempFiles(const std::string& path) { removeStaleTempFiles(path); }

bool FileUtils::replaceAtomically(const std::string& path, const std::function<bool(int fd)>& fill) {
    if (path.empty() || path.back() == '/') {
        logError(kLog, "cannot write a file without a name: " + path);
        return false;
    }
    InFlightGuard guard(path);
    removeStaleTempFiles(path);

    const std::string temp = tempPathFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError(kLog, "cannot create " + temp + ": " + errnoText(errno));
        return false;
    }
    const bool written = fill(fd) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        logError(kLog, "cannot write " + temp + ": " + errnoText(written ? errno : writeError));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        logError(kLog, "cannot rename " + temp + " to " + path + ": " + errnoText(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (!syncFolder(parentFolder(path))) {
        // The new content is in place but its name may not survive a power loss; say so.
        logError(kLog, "cannot flush the folder of " + path + ": " + errnoText(errno));
        return false;
    }
    return true;
}

// Empty means that a file could not be opened or read, which callers must not take for a
// difference.
std::optional<bool> FileUtils::haveSameContent(const std::string& a, const std::string& b) const {
    struct stat infoA {
    }, infoB{};
    const int fdA = openRegularFile(a, infoA);
    if (fdA < 0)
        return std::nullopt;
    const int fdB = openRegularFile(b, infoB);
    if (fdB < 0) {
        ::close(fdA);
        return std::nullopt;
    }
    std::optional<bool> same = infoA.st_size == infoB.st_size;
    constexpr size_t kChunk = 64 * 1024;
    std::vector<uint8_t> chunkA(*same ? kChunk : 0), chunkB(chunkA.size());
    // Two equal files of 100000 bytes are compared as 65536, then 34464, then 0, which ends the
    // loop. A read error resets same, and value_or ends the loop then too.
    while (same.value_or(false)) {
        const ssize_t nA = readUpTo(fdA, chunkA);
        const ssize_t nB = readUpTo(fdB, chunkB);
        if (nA < 0 || nB < 0) {
            logWarn(kLog, "cannot read " + (nA < 0 ? a : b) + ": " + errnoText(errno));
            same.reset();
        } else if (nA != nB || std::memcmp(chunkA.data(), chunkB.data(), static_cast<size_t>(nA)) != 0) {
            same = false;
        } else if (nA == 0) {
            break;
        }
    }
    ::close(fdA);
    ::close(fdB);
    return same;
}

bool FileUtils::isFileExist(const std::string& path) const { return !path.empty() && isRegularFile(path); }

bool FileUtils::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0)
        return true;
    // A file that was not there gives false without a warning, so false is not always a failure.
    if (errno != ENOENT)
        logWarn(kLog, "cannot remove " + path + ": " + errnoText(errno));
    return false;
}

} // namespace wick
