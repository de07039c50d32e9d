#include "common/pinyin_search.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace pinyin_search {

namespace {

// The plain letter of a toned or umlauted pinyin vowel (or n), by code point; 0 for any other.
// One case a form: a table the compiler turns into its fastest lookup, run for every toned
// letter of thirty thousand readings a search.
// NOLINTNEXTLINE(readability-function-size)
char plainOf(char32_t cp) {
    switch (cp) {
    case U'ā':
    case U'á':
    case U'ǎ':
    case U'à':
    case U'Ā':
    case U'Á':
    case U'Ǎ':
    case U'À': return 'a';
    case U'ē':
    case U'é':
    case U'ě':
    case U'è':
    case U'ê':
    case U'Ē':
    case U'É':
    case U'Ě':
    case U'È':
    case U'Ê': return 'e';
    case U'ī':
    case U'í':
    case U'ǐ':
    case U'ì':
    case U'Ī':
    case U'Í':
    case U'Ǐ':
    case U'Ì': return 'i';
    case U'ō':
    case U'ó':
    case U'ǒ':
    case U'ò':
    case U'Ō':
    case U'Ó':
    case U'Ǒ':
    case U'Ò': return 'o';
    case U'ū':
    case U'ú':
    case U'ǔ':
    case U'ù':
    case U'Ū':
    case U'Ú':
    case U'Ǔ':
    case U'Ù': return 'u';
    case U'ü':
    case U'ǖ':
    case U'ǘ':
    case U'ǚ':
    case U'ǜ':
    case U'Ü':
    case U'Ǖ':
    case U'Ǘ':
    case U'Ǚ':
    case U'Ǜ': return 'v';
    case U'ń':
    case U'ň':
    case U'ǹ':
    case U'Ń':
    case U'Ň':
    case U'Ǹ': return 'n';
    default: return 0;
    }
}

// The character at the start of `s` (not empty, not ASCII): its plain letter (0 when it has none)
// and its length in bytes. A malformed sequence is one byte.
std::pair<char, size_t> tonedAt(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    const size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
    if (len != 2 || s.size() < 2 || (static_cast<unsigned char>(s[1]) & 0xC0) != 0x80)
        return {0, std::min(len, s.size())};
    const char32_t cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[1]) & 0x3F);
    return {plainOf(cp), 2};
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

void syllablesOf(std::string_view reading, Syllables& out) {
    out.letters.clear();
    out.edges.clear();
    bool inSyllable = false;
    for (size_t i = 0; i < reading.size();) {
        char plain = 0;
        size_t len = 1;
        if (static_cast<unsigned char>(reading[i]) < 0x80) {
            plain = isLetter(reading[i]) ? lower(reading[i]) : 0;
        } else {
            std::tie(plain, len) = tonedAt(reading.substr(i));
        }
        if (plain) {
            if (!inSyllable)
                out.edges.push_back(static_cast<uint16_t>(out.letters.size())); // where the last ended
            inSyllable = true;
            out.letters.push_back(plain);
        } else if (inSyllable) {
            // A space, a comma or any other mark ends the syllable.
            inSyllable = false;
        }
        i += len;
    }
    if (!out.letters.empty())
        out.edges.push_back(static_cast<uint16_t>(out.letters.size()));
}

namespace {

bool isEdge(std::span<const uint16_t> edges, size_t offset) {
    return offset <= UINT16_MAX && std::binary_search(edges.begin(), edges.end(), static_cast<uint16_t>(offset));
}

bool sameLetters(std::string_view typed, std::string_view reading) {
    for (size_t i = 0; i < typed.size(); ++i)
        if (typed[i] != reading[i] && !(typed[i] == 'u' && reading[i] == 'v'))
            return false;
    return true;
}

} // namespace

std::optional<Query> parse(std::string_view word) {
    Query q;
    for (size_t i = 0; i < word.size();) {
        const char c = word[i];
        if (isLetter(c)) {
            q.letters.push_back(lower(c));
            ++i;
        } else if (c == ' ' || c == '\'' || (c >= '0' && c <= '5')) {
            if (!q.letters.empty() && (q.breaks.empty() || q.breaks.back() != q.letters.size()))
                q.breaks.push_back(q.letters.size());
            ++i;
        } else if (auto [plain, len] =
                       static_cast<unsigned char>(c) < 0x80 ? std::pair<char, size_t>{0, 1} : tonedAt(word.substr(i));
                   plain) {
            q.letters.push_back(plain);
            i += len;
        } else {
            return std::nullopt;
        }
    }
    if (q.letters.empty())
        return std::nullopt;
    // A break after the last letter marks nothing inside the word.
    if (!q.breaks.empty() && q.breaks.back() == q.letters.size())
        q.breaks.pop_back();
    return q;
}

bool matches(const Query& query, std::string_view reading, Anchor anchor) {
    // Thirty thousand readings a search: their letters go into memory kept for the next.
    thread_local Syllables s_syllables;
    syllablesOf(reading, s_syllables);
    return matches(query, s_syllables.letters, s_syllables.edges, anchor);
}

bool matches(const Query& query, std::string_view letters, std::span<const uint16_t> edges, Anchor anchor) {
    const size_t n = query.letters.size();
    if (n == 0 || n > letters.size())
        return false;
    for (const uint16_t start : edges) {
        if (start + n > letters.size())
            break;
        if (anchor == Anchor::Start && start != 0)
            break;
        if (anchor == Anchor::End && start + n != letters.size())
            continue;
        if (!isEdge(edges, start + n) || !sameLetters(query.letters, letters.substr(start, n)))
            continue;
        if (std::all_of(query.breaks.begin(), query.breaks.end(), [&](size_t b) { return isEdge(edges, start + b); }))
            return true;
    }
    return false;
}

} // namespace pinyin_search
