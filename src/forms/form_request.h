#pragma once

#include <optional>
#include <string>
#include <string_view>

// The forms' rules that do not depend on a screen: how a form's body is written and where it is
// sent. Pure functions, callable from any thread.
namespace form_request {

// `value` encoded by the rules of application/x-www-form-urlencoded over its bytes (UTF-8 text
// stays UTF-8): ASCII letters, digits and "*-._" stay as they are, a space becomes "+", every other
// byte becomes "%XX" with upper-case hex. So "&", "=", "+", "%", line breaks and Chinese text reach
// the server unchanged after form decoding and cannot start a field of their own.
[[nodiscard]] std::string formEncode(std::string_view value);

// The feedback and account-update body: "packge=" + package id + "&comment=" + text +
// "&userid=" + user id, each value encoded; field names and separators as they stand.
[[nodiscard]] std::string commentBody(std::string_view packge, std::string_view text, std::string_view userId);

// The account-deletion body: "packge=" + package id + "&userid=" + user id, values encoded.
[[nodiscard]] std::string accountBody(std::string_view packge, std::string_view userId);

// The address a form posts to: the server base followed by `path` (which starts with "/"), or
// nothing when the base is not a usable server address. Usable means "http://" or "https://" (any
// letter case), then a host name of ASCII letters, digits, "-" and "." or an IPv6 address in
// brackets, then optionally ":" and a port of 1 to 65535, then optionally a path prefix of
// unreserved characters, "%" and "/". Trailing "/" of the base are dropped so that the path joins
// with one. Anything else (empty, another scheme, user info, a query, a fragment, spaces or
// control characters) is refused: a base that cannot be read must not send the user's text
// somewhere unintended.
[[nodiscard]] std::optional<std::string> formUrl(std::string_view base, std::string_view path);

} // namespace form_request
