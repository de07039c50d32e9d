// The form encoder on any bytes: the body must hold only the form alphabet, decode back to exactly
// what the user typed, and a server base must never become an address with user info, a query,
// a fragment or blanks in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/form_request.h"
#include "fuzz_check.h"

using fuzz::check;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower-case hex is not what the encoder writes
}

std::string formDecode(std::string_view body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            check(i + 2 < body.size());
            const int hi = hexValue(body[i + 1]), lo = hexValue(body[i + 2]);
            check(hi >= 0 && lo >= 0);
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                               c == '-' || c == '.' || c == '_';
            check(plain);
            out += c;
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const std::string encoded = form_request::formEncode(value);
    check(encoded.find_first_of("&= \r\n") == std::string::npos);
    check(formDecode(encoded) == value);

    const std::string body = form_request::commentBody("pkg", value, value);
    check(body == "packge=pkg&comment=" + encoded + "&userid=" + encoded);

    if (auto url = form_request::formUrl(value, "/app/addComment.php")) {
        const std::string_view u = *url;
        std::string scheme(u.substr(0, u.find("://")));
        for (char& c : scheme)
            c = static_cast<char>(c | 0x20);
        check(scheme == "http" || scheme == "https");
        check(u.size() >= 19 && u.substr(u.size() - 19) == "/app/addComment.php");
        for (char c : u)
            check(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F && c != '@' &&
                  c != '?' && c != '#' && c != '\\');
    }
    return 0;
}
