#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/url_opener.h"

namespace wick {

// Opens web pages with the desktop's `xdg-open`, started directly (posix_spawnp with an
// argument vector, no shell). The child is reaped by a detached thread, so the main thread never
// waits for the browser. Only http:// and https:// addresses are opened. Main thread only.
class PosixUrlOpener final : public UrlOpener {
public:
    explicit PosixUrlOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}

    // False when the address is refused or the program cannot be started (logged).
    bool openUrl(const std::string& url) override;

    // The argument vector that would open `url`, or nothing when the address is refused: not
    // http(s), no host, or control characters or spaces in it.
    [[nodiscard]] static std::optional<std::vector<std::string>> argvFor(const std::string& program,
                                                                         const std::string& url);

private:
    std::string m_program;
};

} // namespace wick
