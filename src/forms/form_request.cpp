/*
 * Builds form bodies and checks the address they are posted to, using nothing but its arguments.
 * The body functions join fixed field names with values passed through formEncode(). formUrl()
 * cuts the base into scheme, host, port and path prefix, has a small checker judge each part, and
 * joins the path only when all of them pass.
 */
#include "forms/form_request.h"

#include <cctype>

namespace form_request {

namespace {

// The cast matters: passing a negative char to std::isalnum is undefined behaviour.
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

bool isHostName(std::string_view h) {
    if (h.empty() || h.front() == '.' || h.front() == '-')
        return false;
    for (char c : h)
        if (!isAlnum(c) && c != '-' && c != '.')
            return false;
    return true;
}

bool isBracketedIpv6(std::string_view h) {
    // The shortest form accepted is "[::]", four characters. Only the character set is checked,
    // not the grouping.
    if (h.size() < 4 || h.front() != '[' || h.back() != ']')
        return false;
    for (char c : h.substr(1, h.size() - 2))
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
            return false;
    return true;
}

bool isPort(std::string_view p) {
    // At most five digits keeps n at 99999 or less, so the sum cannot overflow before the range
    // check.
    if (p.empty() || p.size() > 5)
        return false;
    long n = 0;
    for (char c : p) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 65535;
}

bool isPathPrefix(std::string_view p) {
    for (char c : p)
        if (!isAlnum(c) && c != '-' && c != '.' && c != '_' && c != '~' && c != '%' && c != '/')
            return false;
    return true;
}

} // namespace

std::string formEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        const auto b = static_cast<unsigned char>(ch);
        // The 0x80 test keeps bytes of multi-byte UTF-8 characters out of isAlnum(), whose answer
        // for them could depend on the locale.
        if ((b < 0x80 && isAlnum(ch)) || ch == '*' || ch == '-' || ch == '.' || ch == '_') {
            out += ch;
        } else if (ch == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high half of the byte comes first: "&" is 0x26 and becomes "%26".
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string commentBody(std::string_view packge, std::string_view text, std::string_view userId) {
    return "packge=" + formEncode(packge) + "&comment=" + formEncode(text) + "&userid=" + formEncode(userId);
}

std::string accountBody(std::string_view packge, std::string_view userId) {
    return "packge=" + formEncode(packge) + "&userid=" + formEncode(userId);
}

std::optional<std::string> formUrl(std::string_view base, std::string_view path) {
    size_t schemeEnd = 0;
    if (startsWithNoCase(base, "https://"))
        schemeEnd = 8;
    else if (startsWithNoCase(base, "http://"))
        schemeEnd = 7;
    else
        return std::nullopt;
    while (base.size() > schemeEnd && base.back() == '/')
        base.remove_suffix(1);

    const std::string_view rest = base.substr(schemeEnd);
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view prefix = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    // A port follows the last ':' outside an IPv6 address's brackets.
    const size_t closing = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    std::string_view host = authority;
    // In "[::]:80" the last colon (index 4) follows the bracket (index 3), so 80 is the port. In
    // "[::]" it lies inside the brackets and the whole text is the host.
    if (colon != std::string_view::npos && (closing == std::string_view::npos || colon > closing)) {
        if (!isPort(authority.substr(colon + 1)))
            return std::nullopt;
        host = authority.substr(0, colon);
    }
    if (!(isHostName(host) || isBracketedIpv6(host)) || !isPathPrefix(prefix))
        return std::nullopt;
    return std::string(base) + std::string(path);
}

} // namespace form_request
