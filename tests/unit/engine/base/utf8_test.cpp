#include <gtest/gtest.h>

#include "engine/base/utf8.h"

using namespace wick;

TEST(Utf8, CountsCutsAndDropsByCodePointNeverByByte) {
    struct Case {
        std::string text;
        size_t length;
        size_t cut;
        std::string truncated;
        std::string dropped;
    };
    const Case cases[] = {
        {"", 0, 3, "", ""},
        {"abc", 3, 2, "ab", "ab"},
        {"成语故事", 4, 3, "成语故", "成语故"},
        {"a😀成", 3, 2, "a😀", "a😀"},
        {"😀😀", 2, 1, "😀", "😀"},
        {"\xff\xfe"
         "a",
         3, 1, "\xff", "\xff\xfe"}, // malformed bytes count one each
    };
    for (const auto& c : cases) {
        // For "a😀成" the length is 3 although the text has 1 + 4 + 3 = 8 bytes, and cutting to 2
        // keeps the first five bytes.
        EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
        EXPECT_EQ(utf8::truncate(c.text, c.cut), c.truncated) << c.text;
        EXPECT_EQ(utf8::dropLast(c.text), c.dropped) << c.text;
    }
    EXPECT_EQ(utf8::encode(utf8::decode("成语 ok 😀")), "成语 ok 😀");
}

TEST(Utf8, WhatIsNotUtf8DecodesAsReplacementCharacters) {
    const std::u32string r(1, U'\uFFFD');
    struct Case {
        const char* bytes;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"\xed\xa0\x80", r + r + r},         // a surrogate
        {"\xc1\xaf", r + r},                 // an overlong 'o'
        {"\xe0\x80\xaf", r + r + r},         // an overlong '/'
        {"\xf0\x8f\xbf\xbf", r + r + r + r}, // an overlong U+FFFF in four bytes
        {"\xf4\x90\x80\x80", r + r + r + r}, // past U+10FFFF
        {"\xf7\xbf\xbf\xbf", r + r + r + r},
        {"\xf4\x8f\xbf\xbf", U"\U0010FFFF"}, // the last code point is fine
        {"\xef\xbf\xbd", r},
    };
    for (const auto& c : cases) {
        const auto cps = utf8::decode(c.bytes);
        EXPECT_EQ(std::u32string(cps.begin(), cps.end()), c.decoded) << c.bytes;
    }
    EXPECT_EQ(utf8::encode(0xD800), "\xef\xbf\xbd");
    EXPECT_EQ(utf8::encode(0x110000), "\xef\xbf\xbd");
}
