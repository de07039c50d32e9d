/*
 * Checks the small helpers that turn numbers into text and back, draw random numbers from a range,
 * and build frame names, counted labels and title sizes. Each test feeds fixed inputs, mostly at
 * the edges, and keeps no state between calls.
 */
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/texts.h"

namespace {

TEST(TextsAndNumbers, NumbersToText) {
    const struct {
        int value;
        // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, and
        // negating it would not give an int.
        const char* text;
    } cases[] = {{12, "12"}, {-5, "-5"}, {0, "0"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers::changeIntToString(c.value), c.text);
        EXPECT_EQ(Numbers::int2str(c.value), c.text);
    }
    EXPECT_EQ(Texts::frameName("firework", 1), "firework1.png");
    EXPECT_EQ(Texts::frameName("title_", 6), "title_6.png");
}

TEST(TextsAndNumbers, RangeRandomStaysInItsRange) {
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Numbers::range_random(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        const int v = Numbers::range_random(5, 95);
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 95);
    }
    EXPECT_EQ(Numbers::range_random(9, 3), 9) << "a reversed range must not divide by zero";
}

TEST(TextsAndNumbers, IdsAreReadLikeTheListsReadThem) {
    struct Case {
        const char* text;
        int id;
    };
    // Leading spaces and a sign are accepted, reading stops at the first character that is no
    // digit, no digits give 0, and a number too large gives the highest int.
    for (const auto& c : {Case{"42", 42}, Case{"  7", 7}, Case{"+3x", 3}, Case{"-12", -12}, Case{"", 0}, Case{"abc", 0},
                          Case{"9 9", 9}, Case{"99999999999", 2147483647}})
        EXPECT_EQ(Numbers::parseId(c.text), c.id) << c.text;
}

TEST(TextsAndNumbers, TitleSizeFollowsTheUtf8ByteLength) {
    struct Case {
        const char* name;
        int size;
    };
    // These Chinese characters take three bytes each: four make 12 bytes and keep size 100, nine
    // make 27 and get 70, ten make 30 and drop to 50.
    for (const auto& c :
         {Case{"", 100}, Case{"守株待兔", 100}, Case{"醉翁之意不在酒", 70}, Case{"塞翁失马，焉知非福", 70},
          Case{"只许州官放火，不许百姓点灯", 50}, Case{"一二三四五六七八九", 70}, Case{"一二三四五六七八九十", 50}})
        EXPECT_EQ(Texts::titleFontSize(c.name), c.size) << c.name;
    EXPECT_EQ(Texts::countText("共", 30733, "个"), "共 30733 个");
}

} // namespace
