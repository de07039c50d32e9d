/*
 * Escapes typed text in one pass, so that "5%_a" becomes "5\%\_a" and "\" becomes "\\".
 */
#include "data/like_pattern.h"

namespace like_pattern {

std::string literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '%' || c == '_' || c == kEscape)
            out += kEscape;
        out += c;
    }
    return out;
}

} // namespace like_pattern
