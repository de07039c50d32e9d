/*
 * Tests what the story pages rely on: the title search, stepping between stories, the time label
 * and the position slider. The search runs against a small SQLite table, and each call opens its
 * own manager on the same file. The other parts are checked with tables of values that include
 * NaN, negative times, empty lists and positions outside the list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "data/resources_db_sqlite_manager.h"
#include "stories/game629_slider_ex.h"
#include "stories/story_query.h"
#include "support/engine_fixture.h"
#include "support/sqlite_fixture.h"

namespace {

// A small story table, inserted out of title order so that the test sees the query's own sort.
class StoryFixture : public testing_support::SqliteFixture {
protected:
    // One title holds a percent sign and another a quote, so that typed text which has a meaning
    // in SQL also has a real row to match. In SQL the doubled quote stands for a single one, so
    // the stored title is it's.
    StoryFixture()
        : SqliteFixture("stories.db3",
                        "create table t_fablewick (id integer primary key, d_title text not null,"
                        " d_file text not null, d_extra text);"
                        "insert into t_fablewick (id, d_title, d_file) values (7, '守株待兔', 'shou_zhu_dai_tu'),"
                        " (2, '一叶障目', 'yi_ye_zhang_mu'), (9, '亡羊补牢', 'wang_yang_bu_lao'),"
                        " (3, '一字千金', 'yi_zi_qian_jin'), (5, '100%成功', 'bai'), (4, 'it''s', 'its');"
                        "create index t_fablewick_title on t_fablewick(d_title);") {}

    // "id:title" of each row, in result order.
    std::vector<std::string> stories(const std::string& word) {
        // The manager is handed over unopened; search opens it and, as checked below, closes it
        // again.
        ResourcesDbSqliteManager db(m_path);
        std::vector<std::string> out;
        for (const auto& row : story_query::search(db, word)) {
            // The table has a fourth column, d_extra, which must not appear in the result.
            EXPECT_EQ(row.size(), 3u) << "id, d_title and d_file only";
            out.push_back(row.get("id") + ":" + row.get("d_title"));
        }
        EXPECT_FALSE(db.isOpen()) << "the query closes what it opened";
        return out;
    }
};

} // namespace

TEST_F(StoryFixture, AnEmptyWordListsEveryStoryByTitleAndAWordKeepsTheTitlesThatContainIt) {
    using V = std::vector<std::string>;
    // Titles sort by their UTF-8 bytes, which is code point order: the digit comes first, then the
    // Latin letter, then the Chinese characters. 叶 lies before 字, so story 2 precedes story 3.
    EXPECT_EQ(stories(""), (V{"5:100%成功", "4:it's", "2:一叶障目", "3:一字千金", "9:亡羊补牢", "7:守株待兔"}));
    EXPECT_EQ(stories("一"), (V{"2:一叶障目", "3:一字千金"}));
    EXPECT_EQ(stories("兔"), (V{"7:守株待兔"}));
    EXPECT_TRUE(stories("龙").empty());
}

TEST_F(StoryFixture, TypedWildcardsQuotesAndTheEscapeCharacterAreJustText) {
    using V = std::vector<std::string>;
    // As a LIKE wildcard, _ would stand for 字 here and the search would find 一字千金.
    EXPECT_TRUE(stories("一_千").empty()) << "_ is not a wildcard";
    // Left as a wildcard, a typed % would match all six titles.
    EXPECT_EQ(stories("%"), (V{"5:100%成功"})) << "% matches itself only";
    EXPECT_EQ(stories("0%成"), (V{"5:100%成功"}));
    // The literal is one backslash, which no title contains.
    EXPECT_TRUE(stories("\\").empty());
    EXPECT_TRUE(stories("\\%").empty());
    EXPECT_EQ(stories("'"), (V{"4:it's"}));
    // The quote would end the string literal if the word were pasted into the statement; the count
    // below shows that the table was not dropped.
    EXPECT_TRUE(stories("'; drop table t_fablewick; --").empty());
    EXPECT_EQ(stories("").size(), 6u) << "the table is still there";
}

TEST_F(StoryFixture, NoDatabaseGivesNoRowsAndCreatesNoFile) {
    // SQLite's plain open creates a file that does not exist, so an empty result alone would not
    // prove that the disk was left untouched.
    ResourcesDbSqliteManager db(m_path + ".missing");
    EXPECT_TRUE(story_query::search(db, "").empty());
    EXPECT_FALSE(std::filesystem::exists(m_path + ".missing"));
}

TEST(StoryNeighbours, NextAndPreviousWrapAtBothEndsAndTakeNoRowOfAnEmptyList) {
    struct Case {
        int position, count;
        std::optional<int> next, previous;
    };
    // Positions count from 1. One outside the list steps to an end: with 5 stories, both 9 and 0
    // lead to 1 as next and to 5 as previous. A single story is its own neighbour on both sides,
    // and an empty list gives no position at all.
    const Case cases[] = {
        {1, 5, 2, 5},
        {3, 5, 4, 2},
        {4, 5, 5, 3}, // the second-to-last steps to the last, not round
        {5, 5, 1, 4},
        {1, 1, 1, 1},
        {9, 5, 1, 5}, // stored for a longer list
        {0, 5, 1, 5},
        {1, 0, std::nullopt, std::nullopt},
        {4, 0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(story_query::nextPosition(c.position, c.count), c.next) << c.position << " of " << c.count;
        EXPECT_EQ(story_query::previousPosition(c.position, c.count), c.previous) << c.position << " of " << c.count;
    }
}

TEST(StoryTimeLabel, MinutesAndSecondsOfBothTimesWithHoursDropped) {
    struct Case {
        float current, duration;
        const char* text;
    };
    // Fractions of a second are cut off, so 3599.99 stays 59:59. Only the minutes within the hour
    // are shown: 3910 s is 65 min 10 s and reads 05:10, and a full hour reads 00:00. Negative and
    // NaN times count as zero.
    const Case cases[] = {
        {65.4f, 760.f, "01:05 / 12:40"},        {9.9f, 760.f, "00:09 / 12:40"},
        {0.f, 65 * 60 + 10.f, "00:00 / 05:10"}, // 1 h 5 min 10 s
        {3599.99f, 3600.f, "59:59 / 00:00"},    {0.f, 0.f, "00:00 / 00:00"},
        {0.f, -1.f, "00:00 / 00:00"}, // duration not known
        {NAN, 81.5f, "00:00 / 01:21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(story_query::timeLabel(c.current, c.duration), c.text) << c.current << " of " << c.duration;
}

TEST(StorySlider, RatioIsLimitedAndShownAsTheTruncatedPercentWithoutAnEvent) {
    // Declared first, so the engine outlives the slider.
    testing_support::EngineFixture fixture;
    auto slider = Game629SliderEx::create();
    ASSERT_TRUE(slider);
    int events = 0;
    slider->addEventListener([&](wick::Slider*, wick::Slider::EventType) { ++events; });
    struct Case {
        float ratio;
        int percent;
    };
    // NaN fails every comparison, so a plain limit to 0 and 1 would let it through, and converting
    // it to int is undefined. It must come out as 0.
    for (const auto& c : {Case{-0.2f, 0}, Case{1.7f, 100}, Case{0.456f, 45}, Case{0.999f, 99}, Case{0.5f, 50},
                          Case{NAN, 0}, Case{1.f, 100}}) {
        slider->setRatio(c.ratio);
        EXPECT_EQ(slider->getPercent(), c.percent) << c.ratio;
        // The ratio is read back from the whole percent, so the rest is lost: 0.456 is stored as
        // 45 and returns 0.45.
        EXPECT_FLOAT_EQ(slider->getRatio(), static_cast<float>(c.percent) / 100.f) << c.ratio;
    }
    EXPECT_EQ(events, 0) << "setting the position from code raises no event";
    EXPECT_EQ(slider->getMaxPercent(), 100);
}
