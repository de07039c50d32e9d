#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wick::utf8 {

// Decodes UTF-8 into code points. Malformed bytes (including overlong forms, surrogates and values
// past U+10FFFF) decode as U+FFFD one byte at a time, so counting and cutting never loop or split a
// character, and encode(decode(x)) is always valid UTF-8.
std::vector<char32_t> decode(std::string_view text);
std::string encode(char32_t cp);
std::string encode(const std::vector<char32_t>& cps);

// Number of code points in `text`.
size_t length(std::string_view text);

// The first `maxChars` code points of `text` (never cuts inside a character).
std::string truncate(std::string_view text, size_t maxChars);

// `text` without its last code point; empty stays empty.
std::string dropLast(std::string_view text);

// Byte offsets of each code point start, plus text.size() at the end.
std::vector<size_t> boundaries(std::string_view text);

// True for ideographs, kana, hangul and full-width punctuation: characters between any two of
// which a line may break.
bool isBreakAnywhere(char32_t cp);

// True for punctuation that must not start a line (，。！？、；：”’）》」 and their ASCII kin).
bool isNoLineStart(char32_t cp);

} // namespace wick::utf8
