#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Search words typed in Latin letters, matched against the idioms' readings ("shǒu zhū dài tù"),
// for learners without a Chinese input method. Both the dictionary and the story list use it.
// Pure functions; any thread.
namespace pinyin_search {

// A search word read as pinyin: its letters without tones (lower case, "ü" as "v"), and where the
// user marked a syllable's end inside it (a space, a tone digit or an apostrophe), as offsets
// into `letters`.
struct Query {
    std::string letters;
    std::vector<size_t> breaks;
};

// The word as pinyin, or nothing when it is not pinyin: only ASCII letters, tone-marked vowels
// and "ü", the tone digits 0-5, spaces and apostrophes, with at least one letter. Any other
// character (a Chinese one, "%", "_") makes it a word for the name search.
[[nodiscard]] std::optional<Query> parse(std::string_view word);

enum class Anchor { Anywhere, Start, End };

// A reading as plain letters (no tones, lower case, "ü" as "v") and the offsets in them where
// its syllables begin, followed by where the last one ends; both empty without letters.
struct Syllables {
    std::string letters;
    std::vector<uint16_t> edges;
};
// Fills `out` (its memory reused) with the syllables of `reading`, whose syllables are written
// apart by spaces; punctuation between them ("，", ",") counts as a space.
void syllablesOf(std::string_view reading, Syllables& out);

// Whether the reading holds the query's letters as whole syllables: the match begins where a
// syllable begins and ends where one ends, and every break the user typed falls between two
// syllables ("shou zhu" and "shouzhu" match "shǒu zhū dài tù"; "an" does not match "rán";
// "sho uzhu" matches nothing). Tones are not compared; a "u" typed matches a "ü" of the reading.
// `Start` and `End` pin the match to the reading's first or last syllable.
[[nodiscard]] bool matches(const Query& query, std::string_view reading, Anchor anchor);
// The same for a reading already split (syllablesOf), as an index keeps it.
[[nodiscard]] bool matches(const Query& query, std::string_view letters, std::span<const uint16_t> edges,
                           Anchor anchor);

} // namespace pinyin_search
