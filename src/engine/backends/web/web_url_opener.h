#pragma once

#include "engine/services/url_opener.h"

namespace wick {

// Opens web pages in a new tab of the browser the app runs in (window.open, with no opener, so the
// page cannot reach back into the app). Only the addresses the desktop opener would open are
// opened: http:// or https:// with a host, no spaces or control characters. A browser may block a
// tab that no click of the user's opened; the page stays as it is then. Main thread only.
class WebUrlOpener final : public UrlOpener {
public:
    // False when the address is refused (logged).
    bool openUrl(const std::string& url) override;
};

} // namespace wick
