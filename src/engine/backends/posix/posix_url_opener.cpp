/*
 * Checks an address, starts the browser program on it and leaves the waiting for that child to a
 * detached thread.
 */
#include "engine/backends/posix/posix_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/backends/posix/web_address.h"
#include "engine/base/log.h"

extern char** environ;

namespace wick {

std::optional<std::vector<std::string>> PosixUrlOpener::argvFor(const std::string& program, const std::string& url) {
    if (!isOpenableWebAddress(url))
        return std::nullopt;
    return std::vector<std::string>{program, url};
}

bool PosixUrlOpener::openUrl(const std::string& url) {
    auto args = argvFor(m_program, url);
    if (!args) {
        logWarn("Browser", "refused to open a non-web address");
        return false;
    }
    // These pointers refer to the strings inside args, so args must stay alive and unchanged until
    // the spawn call returns.
    std::vector<char*> argv;
    for (auto& a : *args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns its error code instead of setting errno, which is why rc goes to
    // strerror.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        logOnce(LogLevel::Warn, "Browser", "cannot start " + m_program + ": " + std::strerror(rc));
        return false;
    }
    // Without a waitpid the finished child would remain a zombie; a wait interrupted by a signal
    // is repeated.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    m_opened.push_back(url);
    return true;
}

} // namespace wick
