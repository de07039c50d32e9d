#pragma once

#include <string>

namespace wick {

// Whether `url` is an address a URL opener may hand to a browser: http:// or https:// (either
// case) followed by a host, with no spaces or control characters anywhere. Everything else (a
// file path, another scheme, "http:///etc/passwd") is refused.
[[nodiscard]] bool isOpenableWebAddress(const std::string& url);

} // namespace wick
