#include "engine/backends/web/web_url_opener.h"

#include <emscripten/emscripten.h>

#include "engine/backends/posix/web_address.h"
#include "engine/base/log.h"

namespace wick {
namespace {

// clang-format off
EM_JS(void, openInNewTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

} // namespace

bool WebUrlOpener::openUrl(const std::string& url) {
    // The same address rules as the desktop opener's.
    if (!isOpenableWebAddress(url)) {
        logWarn("Browser", "refused to open a non-web address");
        return false;
    }
    m_opened.push_back(url);
    openInNewTab(url.c_str());
    return true;
}

} // namespace wick
