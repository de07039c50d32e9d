/*
 * Hands web addresses to an external program without waiting for it. openUrl has argvFor check the
 * address and build the arguments, spawns the program, and leaves the child to a detached thread.
 */
#include "engine/backends/posix/posix_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/log.h"

extern char** environ;

namespace wick {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n)
        return false;
    // Only `s` is lowered, so `prefix` must be given in lower case.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

std::optional<std::vector<std::string>> PosixUrlOpener::argvFor(const std::string& program, const std::string& url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return std::nullopt;
    // The host must be there: "http:///etc/passwd" or "http://" alone is not a web page.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return std::nullopt;
    // Read as unsigned, bytes of 0x80 and above stay above 0x20 and pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return std::nullopt;
    return std::vector<std::string>{program, url};
}

bool PosixUrlOpener::openUrl(const std::string& url) {
    auto args = argvFor(m_program, url);
    if (!args) {
        logWarn("Browser", "refused to open a non-web address");
        return false;
    }
    std::vector<char*> argv;
    for (auto& a : *args)
        argv.push_back(a.data());
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so strerror gets rc, not errno.
    if (rc != 0) {
        logOnce(LogLevel::Warn, "Browser", "cannot start " + m_program + ": " + std::strerror(rc));
        return false;
    }
    // An ended child stays a zombie until waited for. The pid is captured by value because openUrl
    // returns first, and a wait broken by a signal is repeated.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    m_opened.push_back(url);
    return true;
}

} // namespace wick
