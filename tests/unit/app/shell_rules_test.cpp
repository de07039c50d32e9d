/*
 * Pins down small rules of the shell: how integers and frame names become text, which bounds a
 * random number keeps, and how the loading percentage rises over its 59 images.
 */
#include <gtest/gtest.h>

#include "common/game_util.h"
#include "scenes/loading_sence.h"

namespace {

TEST(GameUtilTest, NumbersToText) {
    const struct {
        int value;
        // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
        const char* text;
    } cases[] = {{12, "12"}, {-5, "-5"}, {0, "0"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtil::changeIntToString(c.value), c.text);
        EXPECT_EQ(GameUtil::int2str(c.value), c.text);
    }
    EXPECT_EQ(GameUtil::frameName("firework", 1), "firework1.png");
    EXPECT_EQ(GameUtil::frameName("title_", 6), "title_6.png");
}

TEST(GameUtilTest, RangeRandomStaysInItsRange) {
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(GameUtil::range_random(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        const int v = GameUtil::range_random(5, 95);
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 95);
    }
    // With the bounds reversed, the first argument comes back.
    EXPECT_EQ(GameUtil::range_random(9, 3), 9) << "a reversed range must not divide by zero";
}

TEST(LoadingPercentTest, RisesByTruncatedStepsToExactlyOneHundred) {
    EXPECT_EQ(LoadingSence::preloadImages().size(), 59u);
    EXPECT_EQ(LoadingSence::kTotal, 59);
    // Integer division drops the fraction: 2 of 59 is 200 / 59 = 3.38, shown as 3, and 58 of 59
    // gives 98.
    const int firstSteps[] = {1, 3, 5, 6, 8};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(LoadingSence::percentFor(k, 59), firstSteps[k - 1]);
    for (int k = 0; k <= 59; ++k)
        EXPECT_EQ(LoadingSence::percentFor(k, 59), 100 * k / 59) << k;
    EXPECT_EQ(LoadingSence::percentFor(58, 59), 98);
    EXPECT_EQ(LoadingSence::percentFor(59, 59), 100);
}

} // namespace
