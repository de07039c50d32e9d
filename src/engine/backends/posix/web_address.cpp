/*
 * Decides by prefix, first host character and a scan of all bytes whether an address may be
 * opened; nothing is parsed further or decoded.
 */
#include "engine/backends/posix/web_address.h"

#include <cctype>
#include <cstring>

namespace wick {
namespace {

// Only s is lowered, so prefix must already be in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool isOpenableWebAddress(const std::string& url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // The host must be there: "http:///etc/passwd" or "http://" alone is not a web page.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // be refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace wick
