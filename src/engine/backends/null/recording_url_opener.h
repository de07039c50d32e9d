#pragma once

#include "engine/services/url_opener.h"
#include <string>

namespace wick {

// Headless runs and tests: remembers the addresses and opens nothing.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const std::string& url) override {
        m_opened.push_back(url);
        return true;
    }
};

} // namespace wick
