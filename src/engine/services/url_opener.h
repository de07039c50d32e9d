#pragma once

#include <string>
#include <vector>

namespace wick {

// Opens a web address in the system browser. Implementations start the browser with an argument
// vector, never through a shell, so the address cannot run commands.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the browser was started (not whether the page loads).
    virtual bool openUrl(const std::string& url) = 0;

    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return m_opened; }

protected:
    std::vector<std::string> m_opened;
};

} // namespace wick
