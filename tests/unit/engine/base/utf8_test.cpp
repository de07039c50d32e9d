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
        {"\xff\xfe" "a", 3, 1, "\xff", "\xff\xfe"}, // malformed bytes count one each
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
        EXPECT_EQ(utf8::truncate(c.text, c.cut), c.truncated) << c.text;
        EXPECT_EQ(utf8::dropLast(c.text), c.dropped) << c.text;
    }
    EXPECT_EQ(utf8::encode(utf8::decode("成语 ok 😀")), "成语 ok 😀");
}
