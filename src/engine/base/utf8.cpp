/*
 * Converts between UTF-8 and code points and cuts text without splitting a character. Decoding,
 * counting and cutting all step through next(), so they agree on where characters lie, even in
 * malformed input. next() consumes at least one byte per call, which is what makes the loops end.
 * Two tests on single code points serve line breaking.
 */
#include "engine/base/utf8.h"

namespace wick::utf8 {
namespace {

// Returns the code point at text[i] and advances i past it.
char32_t next(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Gives the six payload bits of the byte k places on, or -1 if the text ends there or it is no
    // continuation byte.
    auto cont = [&](size_t k) -> int {
        if (i + k >= text.size())
            return -1;
        const auto b = static_cast<unsigned char>(text[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int n = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        const int c = cont(static_cast<size_t>(k));
        // Only the lead byte is skipped, so a valid character after a broken sequence survives: E4
        // 41 decodes as U+FFFD and then 'A'.
        if (c < 0) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. For E4 B8 AD the value goes 4, 0x138, 0x4E2D.
        cp = (cp << 6) | static_cast<char32_t>(c);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8: they too decode as
    // U+FFFD one byte at a time, so nothing invalid is ever passed on.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by the number of continuation bytes. C0 80 yields 0, below the 0x80 a
    // two-byte form must reach, so it is rejected.
    if (cp < kSmallest[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(n) + 1;
    return cp;
}

} // namespace

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    // An upper bound, since a code point takes at least one byte.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        out.push_back(next(text, i));
    return out;
}

std::string encode(char32_t cp) {
    // Replaced rather than refused, so the result is never empty.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits, 3, go into the lead byte and the low six, 0x29, into
        // the next.
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps)
        s += encode(c);
    return s;
}

size_t length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n)
        next(text, i);
    return n;
}

std::vector<size_t> boundaries(std::string_view text) {
    std::vector<size_t> b;
    size_t i = 0;
    while (i < text.size()) {
        b.push_back(i);
        next(text, i);
    }
    // The closing entry lets neighbouring offsets delimit each character; empty text gives just
    // {0}.
    b.push_back(text.size());
    return b;
}

std::string truncate(std::string_view text, size_t maxChars) {
    size_t i = 0;
    for (size_t n = 0; n < maxChars && i < text.size(); ++n)
        next(text, i);
    return std::string(text.substr(0, i));
}

std::string dropLast(std::string_view text) {
    if (text.empty())
        return {};
    const auto b = boundaries(text);
    // The last entry is the end of the text and the one before it the start of the last character.
    // For "a中" the offsets are 0, 1, 4, so the cut is at 1. Text that is not empty has at least
    // two entries.
    return std::string(text.substr(0, b[b.size() - 2]));
}

bool isBreakAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||   // CJK radicals, punctuation, kana, ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||   // hangul
           (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||   // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFFEF) ||   // full-width forms
           (cp >= 0x1F300 && cp <= 0x1FAFF) || // emoji
           (cp >= 0x20000 && cp <= 0x3FFFF);   // ideograph extensions
}

// Some of these also satisfy isBreakAnywhere(), such as '，' (U+FF0C), so neither test can stand in
// for the other.
bool isNoLineStart(char32_t cp) {
    switch (cp) {
    case U'，':
    case U'。':
    case U'！':
    case U'？':
    case U'、':
    case U'；':
    case U'：':
    case U'”':
    case U'’':
    case U'）':
    case U'》':
    case U'」':
    case U'』':
    case U'…':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')': return true;
    default: return false;
    }
}

} // namespace wick::utf8
