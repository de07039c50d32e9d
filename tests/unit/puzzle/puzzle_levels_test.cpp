/*
 * Checks the arithmetic that ties level numbers to idiom counts, character ranges and hub pages,
 * and the loading and saving of progress. Everything follows from the level number and the count
 * of finished levels, so most tests are tables around the values where a result changes. The two
 * progress tests go through the engine's key-value store, each with its own fixture.
 */
#include "puzzle/puzzle_levels.h"

#include <gtest/gtest.h>

#include <climits>

#include "puzzle/game_sence55.h"
#include "support/engine_fixture.h"

namespace {
using namespace puzzle_levels;

TEST(PuzzleLevels, IdiomsPerLevel) {
    // Level 1 has 3 idioms, levels 2 to 5 have 6, and from 6 on there are 9. Numbers outside the
    // game still get an answer: 0 and -3 count as 6 idioms, 71 as 9.
    const struct {
        int level, idioms;
    } cases[] = {{1, 3}, {0, 6}, {-3, 6}, {2, 6}, {5, 6}, {6, 9}, {35, 9}, {70, 9}, {71, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(chengYuNum(c.level), c.idioms) << c.level;
        EXPECT_EQ(GameSence55::getGateChengYuNum(c.level), c.idioms) << c.level;
    }
}

TEST(PuzzleLevels, LevelsTakeTheCharactersInOrderWithoutGapsUpTo2448) {
    // An idiom takes four characters: 12 for level 1, 4 x 24 for levels 2 to 5 and 65 x 36 for
    // levels 6 to 70, together 2448. Levels below 1 get the first 24.
    const struct {
        int level, first, last;
    } cases[] = {{1, 1, 12},    {2, 13, 36},      {3, 37, 60},      {4, 61, 84},      {5, 85, 108}, {6, 109, 144},
                 {7, 145, 180}, {35, 1153, 1188}, {36, 1189, 1224}, {70, 2413, 2448}, {0, 1, 24},   {-1, 1, 24}};
    for (const auto& c : cases) {
        const CharRange r = charRange(c.level);
        EXPECT_EQ(r.first, c.first) << c.level;
        EXPECT_EQ(r.last, c.last) << c.level;
        EXPECT_EQ(r.count, r.last - r.first + 1) << c.level;
    }
    // The table holds only samples; this loop proves that no character is skipped or used twice
    // between neighbouring levels.
    for (int g = 2; g <= kLevelCount; ++g)
        ASSERT_EQ(charRange(g).first, charRange(g - 1).last + 1) << g;
    EXPECT_EQ(charKey(2448), "game55_2448");
}

TEST(PuzzleLevels, OpenLevelsAndPages) {
    EXPECT_TRUE(isOpen(1, 0));
    EXPECT_FALSE(isOpen(2, 0));
    EXPECT_TRUE(isOpen(41, 40));
    EXPECT_FALSE(isOpen(42, 40));
    EXPECT_TRUE(isOpen(70, 100)) << "a stored value above 70 opens everything";

    const struct { int level, page; } pages[] = {{1, 1}, {35, 1}, {36, 2}, {70, 2}};
    for (const auto& c : pages)
        EXPECT_EQ(pageOf(c.level), c.page) << c.level;

    // The hub opens on the page of the next level to play: 34 finished leads to level 35 on page
    // 1, 35 finished to level 36 on page 2. After 70 it stays on page 2.
    const struct { int finished, page; } hub[] = {{0, 1}, {34, 1}, {35, 2}, {69, 2}, {70, 2}};
    for (const auto& c : hub)
        EXPECT_EQ(hubPage(c.finished), c.page) << c.finished;

    // A win returns to the page of the following level, a loss to the page of the level itself, so
    // only level 35 differs by outcome.
    const struct {
        int level;
        Outcome outcome;
        int page;
    } back[] = {{1, Outcome::Won, 1},   {1, Outcome::Lost, 1},  {0, Outcome::Won, 1},
                {34, Outcome::Won, 1},  {35, Outcome::Lost, 1}, {35, Outcome::Won, 2},
                {36, Outcome::Lost, 2}, {70, Outcome::Won, 2},  {70, Outcome::Lost, 2}};
    for (const auto& c : back)
        EXPECT_EQ(returnPage(c.level, c.outcome), c.page) << c.level << (c.outcome == Outcome::Won ? " won" : " lost");
}

TEST(PuzzleLevels, ProgressReadsItsDefaultsAndWritesBothKeys) {
    testing_support::EngineFixture f;
    auto& store = f.engine().userDefault();
    const Progress fresh = loadProgress(store);
    EXPECT_EQ(fresh.finished, 0);
    EXPECT_EQ(fresh.points, 100);
    saveProgress(store, 1, 130);
    // The default of -1 would show up here if saveProgress had left a key unwritten.
    EXPECT_EQ(store.getIntegerForKey("finishGateId_game55", -1), 1);
    EXPECT_EQ(store.getIntegerForKey("point_game55", -1), 130);
    const Progress after = loadProgress(store);
    EXPECT_EQ(after.finished, 1);
    EXPECT_EQ(after.points, 130);
}

// Values only a damaged store holds are read back in range, so level 1 stays open and a win
// cannot wrap the points.
TEST(PuzzleLevels, StoredProgressOutOfRangeReadsAsTheNearestValueInRange) {
    testing_support::EngineFixture f;
    auto& store = f.engine().userDefault();
    const struct {
        int finished, points;
        int readFinished, readPoints;
    } cases[] = {
        {-1, -1, 0, 0}, {INT_MIN, INT_MIN, 0, 0}, {INT_MAX, INT_MAX, 70, INT_MAX}, {71, 0, 70, 0}, {70, 5, 70, 5},
    };
    for (const auto& c : cases) {
        store.setIntegerForKey("finishGateId_game55", c.finished);
        store.setIntegerForKey("point_game55", c.points);
        const Progress p = loadProgress(store);
        EXPECT_EQ(p.finished, c.readFinished) << c.finished;
        EXPECT_EQ(p.points, c.readPoints) << c.points;
        EXPECT_TRUE(isOpen(1, p.finished)) << c.finished;
    }
    // Computing finished + 1 would overflow at INT_MAX, which is undefined for a signed int.
    EXPECT_TRUE(isOpen(INT_MAX, INT_MAX)) << "no overflow, whatever a caller passes";
    EXPECT_FALSE(isOpen(INT_MAX, INT_MIN));
}

} // namespace
