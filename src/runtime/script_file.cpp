#include "runtime/script_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {
namespace {

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

ScriptFile failure(const std::string& path, const std::string& why) { return {{}, "script " + path + ": " + why}; }

} // namespace

ScriptFile readScriptFile(const std::string& path) {
    // Non-blocking, so that opening a FIFO returns at once and is then refused as not a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failure(path, "cannot open: " + errnoText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(path, "cannot read: " + errnoText(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure(path, S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    const std::string tooLarge = "is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    if (static_cast<unsigned long long>(info.st_size) > kMaxScriptBytes) {
        ::close(fd);
        return failure(path, tooLarge);
    }
    // One byte beyond the bound tells a file that grew past it from one that ends there.
    std::string text(kMaxScriptBytes + 1, '\0');
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failure(path, "cannot read: " + errnoText(error));
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done > kMaxScriptBytes)
        return failure(path, tooLarge);
    text.resize(done);
    return {std::move(text), {}};
}

} // namespace runtime
