#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <unistd.h>

#include "support/app_harness.h"

using testing_support::AppHarness;

// A fixed-seed stream of taps, drags, typing and back keys over every screen reachable today.
// The app must neither crash nor get stuck in a transition, and must always show a screen; when
// it ends itself (the menu's exit), it is started again on the same folder, as a user would.
// Under the sanitizer preset this also checks all those paths for memory errors and leaks.
TEST(Monkey, RandomTouchesKeysAndTextKeepTheAppSound) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("fablewick-monkey-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AppHarness::Config cfg;
    cfg.writableDir = dir;
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> pos(1.f, 99.f);
    std::uniform_int_distribution<int> action(0, 99);
    std::set<std::string> seen;
    int steps = 0;
    for (int run = 0; run < 8 && steps < 800; ++run) {
        AppHarness h(cfg);
        ASSERT_TRUE(h.launch());
        h.advance(0.2);
        while (steps < 800 && !h.host().hasEnded()) {
            ++steps;
            const int a = action(rng);
            seen.insert(h.sceneClass());
            if (a < 60)
                h.tap(pos(rng), pos(rng));
            else if (a < 75)
                h.host().drag(pos(rng), pos(rng), pos(rng), pos(rng), 0.2);
            else if (a < 85)
                h.type("一'%_成");
            else if (a < 90)
                h.erase(3);
            else if (a < 93)
                h.back();
            h.advance(0.1 + 0.05 * (a % 7));
            if (!h.host().hasEnded()) {
                ASSERT_FALSE(h.sceneClass().empty()) << "step " << steps << " left no screen";
            }
        }
        if (!h.host().hasEnded()) {
            h.advance(1.5);
            EXPECT_FALSE(h.engine().director().isInTransition());
        }
    }
    EXPECT_GE(seen.size(), 4u) << "the walk reached several screens";
    std::filesystem::remove_all(dir);
}
