/*
 * Pins the loading percentage to whole-number division over the 59 preloaded images.
 */
#include <gtest/gtest.h>

#include "shell/loading_sence.h"

namespace {

TEST(LoadingPercentTest, RisesByTruncatedStepsToExactlyOneHundred) {
    EXPECT_EQ(LoadingSence::preloadImages().size(), 59u);
    EXPECT_EQ(LoadingSence::kTotal, 59);
    // Two images of 59 are 3.39 %, shown as 3; four are 6.78 %, shown as 6.
    const int firstSteps[] = {1, 3, 5, 6, 8};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(LoadingSence::percentFor(k, 59), firstSteps[k - 1]);
    for (int k = 0; k <= 59; ++k)
        EXPECT_EQ(LoadingSence::percentFor(k, 59), 100 * k / 59) << k;
    EXPECT_EQ(LoadingSence::percentFor(58, 59), 98);
    EXPECT_EQ(LoadingSence::percentFor(59, 59), 100);
}

} // namespace
