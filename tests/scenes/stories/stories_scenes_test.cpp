/*
 * Takes the story list, the player and the play mode settings through the app harness on a virtual
 * clock, and compares what they show with rows read straight from the built database. The screens
 * pass state to each other through stored keys: the search word, the position in that word's list
 * counted from 1, and the play mode. A test therefore launches first, which copies the database,
 * then stores what the screen will read, and only then opens it. Scene changes fade for 1.0 s, so
 * the tests advance 1.1 s and fetch the layer again, as the old pointer belongs to the scene that
 * was left. The last part replays a scripted tour and presses keys in place of taps.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/radio_button.h"
#include "runtime/app_host.h"
#include "runtime/script_runner.h"
#include "shell/gate_sence.h"
#include "stories/game629_detail_sence.h"
#include "stories/game629_play_set_sence.h"
#include "stories/game629_search_sence.h"
#include "stories/game629_slider_ex.h"
#include "support/app_harness.h"
#include "support/linked_assets.h"
#include "support/temp_folder.h"

using testing_support::AppHarness;

namespace {

namespace fs = std::filesystem;

struct Story {
    // The database key, which the player is opened with; it is unrelated to the position in a
    // list.
    int id;
    std::string title;
    // The bare name of the recording, which is found at chengyu/ plus this plus .mp3.
    std::string file;
};

// The stories of the built database whose title contains `word`, in the list's order, read
// straight from the file.
std::vector<Story> storiesInDatabase(const std::string& word) {
    std::vector<Story> out;
    sqlite3* db = nullptr;
    // Reads the built asset, not the copy in the app's writable folder, so the result holds even
    // while a test has that copy moved away. A failed open gives an empty list, the same as a word
    // that matches nothing, so tests check the size before they rely on the rows.
    if (sqlite3_open_v2((AppHarness::builtAssetsDir() + "fablewick.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return out;
    sqlite3_stmt* st = nullptr;
    // The order must be the app's own, because tests compare the rows index by index and work out
    // neighbours from it.
    sqlite3_prepare_v2(db, "select id, d_title, d_file from t_fablewick where d_title like ? order by d_title", -1, &st,
                       nullptr);
    // An empty word makes the pattern %%, which matches every title and so gives the whole list. A
    // % or _ inside the word would act as a wildcard.
    const std::string pattern = "%" + word + "%";
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    // The column pointers are good until the next step, so the text is copied into strings within
    // the same round.
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 2))});
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The layer is taken to be the scene's first child. The result is null without a scene, without
// children or when the layer is of another type, so asking for the wrong screen shows up as null.
template <typename T> T* layerOf(AppHarness& h) {
    wick::Scene* s = h.screen();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().front().get()) : nullptr;
}

// Launches the app, which copies the database on its way to the menu.
void launch(AppHarness& h) {
    // The assertion returns from this helper alone; the calling test runs on after a failed
    // launch.
    ASSERT_TRUE(h.launch());
    h.advance(3.0);
}

// The screens, shown the way a scene change would show them, without the fade.
Game629SearchSence* openList(AppHarness& h) {
    // The word and position are read from storage as the list is built, so they must be stored
    // before this call. The short advance lets the new scene take over.
    h.engine().director().replaceScene(Game629SearchSence::createScene());
    h.advance(0.05);
    return layerOf<Game629SearchSence>(h);
}

// Takes the database id and leaves the stored position alone. A test that goes on to the next or
// previous story also has to store the position that belongs to the id.
Game629DetailSence* openStory(AppHarness& h, int storyId) {
    h.engine().director().replaceScene(Game629DetailSence::createScene(storyId));
    h.advance(0.05);
    return layerOf<Game629DetailSence>(h);
}

// The list's word and position as the list and the player keep them.
void storeListPosition(AppHarness& h, const std::string& word, int position) {
    // The position counts from 1 while the list's items and the vectors here count from 0, so
    // position 12 is item 11.
    h.engine().userDefault().setStringForKey("game629_userInputWord", word);
    h.engine().userDefault().setIntegerForKey("game629_userSelectItemIndex", position);
}

// Returned by value, so a kept result is a snapshot and does not move on with the clock.
std::vector<wick::AudioEngine::PlayInfo> plays(AppHarness& h) { return h.engine().audio().plays(); }

float position(AppHarness& h) {
    // With no play or with several there is no single position to give, and -1 stands for that.
    const auto p = plays(h);
    return p.size() == 1 ? p.front().position : -1.f;
}

// "mm:ss" of whole seconds below an hour.
std::string minutesSeconds(float seconds) {
    char text[32];
    // The fraction is dropped, not rounded: 75.9 becomes 75 and then 01:15.
    const int s = static_cast<int>(seconds);
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

std::string shownImage(const wick::Sprite* s) { return s ? s->describeImage() : std::string(); }

// Judged by the actions running on the disc, so it answers at once without comparing two angles
// over time.
bool discTurns(const Game629DetailSence* p) { return p->disc()->getNumberOfRunningActions() > 0; }

// How far item `index` is from the list's centre (0 when centred).
float offCentre(Game629SearchSence* s, size_t index) {
    // The item's rectangle is in the coordinates of the scrolled content, and adding the offset
    // brings it into the view. With a middle at 1000, an offset of -700 and a view 600 high, 1000
    // - 700 - 300 gives 0, which is centred.
    const wick::Rect r = s->list()->itemRect(index);
    return r.midY() + s->list()->getContentOffset().y - s->list()->getContentSize().height / 2.f;
}

// A window-percent point on the slider's bar at `fraction` of its length.
wick::Vec2 onSlider(AppHarness& h, const wick::Slider* slider, float fraction) {
    // The host takes touches in percent of the window, so the point goes from the slider to world
    // coordinates and then to percent: a world x of 375 in a window 750 wide becomes 50.
    const wick::Size size = slider->getContentSize();
    const wick::Vec2 world = slider->convertToWorldSpace({size.width * fraction, size.height / 2.f});
    const wick::Size win = h.engine().director().getWinSize();
    return {world.x / win.width * 100.f, world.y / win.height * 100.f};
}

} // namespace

// --- the story list

TEST(StoryList, FirstStartFromTheHubListsEveryStoryByTitleWithThePlaceholderAndTheCount) {
    AppHarness h;
    launch(h);
    h.engine().director().replaceScene(GateSence::createScene(1, true));
    h.advance(0.05);
    h.tapNode(h.findByImage("gatebg_1.png"));
    h.advance(1.1);
    ASSERT_EQ(h.sceneClass(), "Game629SearchSence");
    auto* list = layerOf<Game629SearchSence>(h);
    EXPECT_EQ(h.intKey("savedItemNo", -1), 1);

    const auto all = storiesInDatabase("");
    // Guards the comparisons below: two empty lists would agree with each other and prove nothing.
    ASSERT_GT(all.size(), 100u);
    ASSERT_EQ(list->rowCount(), all.size());
    // rowAt counts from 1 like the stored position, hence the shift against the vector.
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(list->rowAt(static_cast<int>(i) + 1)->get("d_title"), all[i].title) << i;
    EXPECT_EQ(list->countLabel()->getString(), "共 " + std::to_string(all.size()) + " 个");
    EXPECT_EQ(list->searchBox()->getText(), "");
    EXPECT_EQ(list->searchBox()->getPlaceHolder(), "全部");
    EXPECT_EQ(list->list()->getItemCount(), all.size());
    EXPECT_LT(list->list()->getLiveItemCount(), 15u) << "only the items in view exist";
    // The smallest container offset is the one that shows the first item; scrolling down makes it
    // grow.
    EXPECT_NEAR(list->list()->getContentOffset().y, list->list()->minContainerOffset().y, 0.5f) << "at its top";
    EXPECT_TRUE(h.findByText(all[0].title)) << "the first title is on screen";
    EXPECT_TRUE(h.music().empty()) << "the hub's music stops";

    h.tapNode(list->backImage());
    h.advance(1.1);
    EXPECT_EQ(h.sceneClass(), "GateSence");
    EXPECT_EQ(h.music(), "bgmusic_gate.mp3") << "the hub starts its music again";
}

TEST(StoryList, OnlyTheSearchButtonStoresTheWordAndEveryNewListStandsAtItsTop) {
    AppHarness h;
    launch(h);
    auto* list = openList(h);
    // The box needs the tap first, so that it has the focus when the text is typed.
    h.tapNode(list->searchBox());
    h.type("一");
    EXPECT_EQ(list->rowCount(), storiesInDatabase("").size()) << "typing alone does not search";
    h.back();
    h.advance(1.1);
    // A default that is neither empty nor a real word tells a key that was never written from one
    // written as an empty word.
    EXPECT_EQ(h.stringKey("game629_userInputWord", "unset"), "unset") << "leaving stores nothing";

    list = openList(h);
    EXPECT_EQ(list->searchBox()->getText(), "");
    // A position well down the list, so that the 1 read after the search can only come from the
    // search itself.
    storeListPosition(h, "", 40);
    h.tapNode(list->searchBox());
    h.type("一");
    h.tapNode(list->searchButton());
    h.advance(1.1);
    EXPECT_EQ(h.stringKey("game629_userInputWord"), "一");
    EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), 1);
    // Searching opens a new list scene, so the pointer from before the tap is replaced.
    list = layerOf<Game629SearchSence>(h);
    ASSERT_TRUE(list);
    const auto withYi = storiesInDatabase("一");
    ASSERT_EQ(list->rowCount(), withYi.size());
    EXPECT_EQ(list->rowAt(1)->get("d_title"), withYi.front().title);
    EXPECT_EQ(list->searchBox()->getText(), "一");
    EXPECT_EQ(list->countLabel()->getString(), "共 " + std::to_string(withYi.size()) + " 个");

    h.tapNode(list->searchBox());
    // The box holds one character; the surplus erases meet an empty box, and what is typed next
    // stands there alone.
    h.erase(5);
    h.type("没有这个故事");
    h.tapNode(list->searchButton());
    h.advance(1.1);
    list = layerOf<Game629SearchSence>(h);
    EXPECT_EQ(h.stringKey("game629_userInputWord"), "没有这个故事");
    EXPECT_EQ(list->rowCount(), 0u);
    EXPECT_EQ(list->countLabel()->getString(), "共 0 个");
}

TEST(StoryList, PositionTwelveIsCentredAfterThePlayersBackAndThirteenAfterNextAlsoAfterARestart) {
    // Both harnesses below use this folder, which makes the second one a restart with the stored
    // keys still in place.
    const wick::test::TempFolder folder("stories-restart");
    const std::string& dir = folder.path();
    AppHarness::Config cfg;
    cfg.writableDir = dir;
    const auto all = storiesInDatabase("");
    {
        AppHarness first(cfg);
        launch(first);
        auto* list = openList(first);
        // Items exist only while they are in view, so item 11 has to be scrolled to before getItem
        // can give a node to tap.
        list->list()->jumpToItem(11, {0.5f, 0.5f}, {0.5f, 0.5f});
        first.advance(0.05);
        first.tapNode(list->list()->getItem(11));
        first.advance(1.1);
        ASSERT_EQ(first.sceneClass(), "Game629DetailSence");
        // Item 11 counted from 0 is stored as 12, while gushiId holds the story's database id.
        EXPECT_EQ(first.intKey("game629_userSelectItemIndex", -1), 12);
        EXPECT_EQ(Game629DetailSence::gushiId, all[11].id);
        EXPECT_EQ(layerOf<Game629DetailSence>(first)->title(), all[11].title);

        first.tapNode(layerOf<Game629DetailSence>(first)->backImage());
        EXPECT_TRUE(plays(first).empty()) << "back stops the recording at once; the list is silent";
        first.advance(1.1);
        list = layerOf<Game629SearchSence>(first);
        ASSERT_TRUE(list);
        EXPECT_NEAR(offCentre(list, 11), 0.f, 1.f) << "item 12 is centred";

        first.tapNode(list->list()->getItem(11));
        first.advance(1.1);
        first.tapNode(layerOf<Game629DetailSence>(first)->nextImage());
        first.advance(1.1);
        EXPECT_EQ(first.intKey("game629_userSelectItemIndex", -1), 13);
        EXPECT_EQ(layerOf<Game629DetailSence>(first)->title(), all[12].title);
        first.back();
        first.advance(1.1);
        EXPECT_NEAR(offCentre(layerOf<Game629SearchSence>(first), 12), 0.f, 1.f) << "item 13 is centred";
    }
    {
        AppHarness second(cfg);
        launch(second);
        // Nothing was typed in the first run, so the position still refers to the whole list.
        EXPECT_NEAR(offCentre(openList(second), 12), 0.f, 1.f) << "and after a restart";
    }
}

// The list opens where the stored position puts it, at both ends of the list as in the middle,
// and stays at its top for a position the list does not have.
TEST(StoryList, EveryStoredPositionOfTheListIsScrolledBackToAndOthersLeaveItAtTheTop) {
    AppHarness h;
    launch(h);
    const int count = static_cast<int>(storiesInDatabase("").size());
    // With more than 20 stories, the positions 1, 2, the middle and the last two are all different
    // ones.
    ASSERT_GT(count, 20);
    const struct {
        int stored;
        bool inList;
    } cases[] = {{1, true},     {2, true},  {count / 2, true}, {count - 1, true},
                 {count, true}, {0, false}, {-1, false},       {count + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " of " + std::to_string(count));
        storeListPosition(h, "", c.stored);
        auto* list = openList(h);
        ASSERT_TRUE(list);
        // Copied before the jump below moves the list. Comparing with an explicit jump, not with
        // the centre, covers the ends as well: the first item cannot reach the middle, and both
        // ways of scrolling must stop at the same limit.
        const wick::Vec2 opened = list->list()->getContentOffset();
        if (c.inList)
            list->list()->jumpToItem(static_cast<size_t>(c.stored - 1), {0.5f, 0.5f}, {0.5f, 0.5f});
        else
            list->list()->jumpToTop();
        EXPECT_NEAR(list->list()->getContentOffset().y, opened.y, 0.5f);
    }
}

TEST(StoryList, TwoQuickTapsOpenThePlayerOnceForTheFirstItem) {
    AppHarness h;
    launch(h);
    auto* list = openList(h);
    h.takeEffects();
    // No time passes between the two taps, so the second arrives before the scene change has got
    // anywhere. Had it been taken, position 2 would be stored.
    h.tapNode(list->list()->getItem(0));
    h.tapNode(list->list()->getItem(1));
    EXPECT_EQ(h.takeEffects().size(), 1u) << "the second tap is not taken";
    EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), 1);
    h.advance(1.1);
    ASSERT_EQ(h.sceneClass(), "Game629DetailSence");
    EXPECT_EQ(layerOf<Game629DetailSence>(h)->title(), storiesInDatabase("").front().title);
}

// --- the player

TEST(StoryPlayer, ShowsTheStoryPlaysItsRecordingAndPausesWithTheDiscStill) {
    AppHarness h;
    launch(h);
    // at throws when the story is absent, which fails the test instead of reading past the end.
    const Story story = storiesInDatabase("守株待兔").at(0);
    auto* p = openStory(h, story.id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->title(), "守株待兔");
    EXPECT_EQ(p->titleLabel()->getSystemFontSize(), 100.f);
    EXPECT_EQ(p->spellLabel()->getString(), "shǒu zhū dài tù");
    EXPECT_FALSE(p->content().empty());
    EXPECT_EQ(p->contentLabel()->getString(), p->content());
    EXPECT_EQ(p->contentLabel()->getDimensions(), wick::Size(700, 300)) << "the meaning wraps in its box";
    EXPECT_TRUE(h.music().empty());

    ASSERT_EQ(plays(h).size(), 1u);
    EXPECT_EQ(plays(h)[0].path, "chengyu/" + story.file + ".mp3");
    EXPECT_EQ(plays(h)[0].state, wick::AudioState::Playing);
    const float duration = plays(h)[0].duration;
    ASSERT_GT(duration, 20.f) << "the file's own length";
    EXPECT_EQ(shownImage(p->playPauseImage()), "game629_detail_btn_pause.png");
    EXPECT_TRUE(discTurns(p));

    h.advance(2.0);
    // Two seconds are enough for the player's 0.1 s updates to have asked the audio engine for the
    // length.
    EXPECT_FLOAT_EQ(p->duration(), duration);
    const int wholeSeconds = static_cast<int>(position(h));
    // The percent is cut to a whole number: 2.05 s of a 40 s recording is 5.125 and shows as 5.
    // The label test works with one digit because less than 10 s have passed.
    EXPECT_EQ(p->slider()->getPercent(), static_cast<int>(position(h) / duration * 100.f));
    EXPECT_EQ(p->timeLabel()->getString().substr(0, 8), "00:0" + std::to_string(wholeSeconds) + " / ");

    h.takeEffects();
    h.tapNode(p->playPauseImage());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    EXPECT_EQ(plays(h)[0].state, wick::AudioState::Paused);
    EXPECT_EQ(shownImage(p->playPauseImage()), "game629_detail_btn_play.png");
    EXPECT_FALSE(discTurns(p));
    // Both values are taken right after the pause and must be unchanged a second later; the
    // resumed play then has to go on from here, not from the beginning.
    const float held = position(h);
    const float angle = p->disc()->getRotation();
    h.advance(1.0);
    EXPECT_FLOAT_EQ(position(h), held) << "pause holds the position";
    EXPECT_FLOAT_EQ(p->disc()->getRotation(), angle) << "and the disc";

    h.tapNode(p->playPauseImage());
    EXPECT_EQ(plays(h)[0].state, wick::AudioState::Playing);
    EXPECT_EQ(shownImage(p->playPauseImage()), "game629_detail_btn_pause.png");
    EXPECT_TRUE(discTurns(p));
    h.advance(1.0);
    EXPECT_NEAR(position(h), held + 1.f, 0.05f);
}

// Each of these characters, the comma included, takes three bytes in UTF-8. Four characters make
// 12 bytes and get size 100; ten make 30 and thirteen make 39, and both get 50.
TEST(StoryPlayer, TheTitleSizeGoesByItsUtf8Length) {
    AppHarness h;
    launch(h);
    struct Case {
        const char* title;
        float size;
    };
    for (const auto& c : {Case{"守株待兔", 100}, Case{"鹬蚌相争", 100}, Case{"冰冻三尺，非一日之寒", 50},
                          Case{"只许州官放火，不许百姓点灯", 50}}) {
        auto* p = openStory(h, storiesInDatabase(c.title).at(0).id);
        EXPECT_EQ(p->title(), c.title);
        EXPECT_EQ(p->titleLabel()->getSystemFontSize(), c.size) << c.title;
    }
}

// The end of the recording on the virtual clock, in each play mode, for a story in the middle of
// the list of "一".
TEST(StoryPlayer, EachPlayModeDecidesWhatFollowsTheEndOfTheRecording) {
    const auto list = storiesInDatabase("一");
    ASSERT_GE(list.size(), 5u);
    // Position 3 is list[2] and its successor list[3]. With at least five matches, neither step
    // reaches an end of the list.
    const int p = 3;
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("play mode " + std::to_string(mode));
        AppHarness h;
        launch(h);
        // The mode has to be stored before the player opens, as the player takes it from there.
        h.engine().userDefault().setIntegerForKey("game629_user_selected_play_type", mode);
        storeListPosition(h, "一", p);
        auto* player = openStory(h, list[p - 1].id);
        ASSERT_EQ(player->playMode(), mode);
        const int firstPlay = player->audioId();
        const float duration = plays(h).at(0).duration;
        // Together with the 0.05 s spent in openStory, this stops about 0.05 s short of the end;
        // the next 0.2 s carries the clock about 0.15 s past it.
        h.advance(duration - 0.1);
        ASSERT_EQ(player->audioId(), firstPlay) << "still playing just before the end";
        h.advance(0.2);
        // In modes 1 and 2 a new play may be running already, so the check is that the old id is
        // gone, not that nothing plays.
        for (const auto& play : plays(h))
            EXPECT_NE(play.id, firstPlay) << "the play has ended";

        // Mode 0 plays once and stops, mode 1 opens the same story again and mode 2 opens the next
        // one.
        if (mode == 0) {
            EXPECT_EQ(layerOf<Game629DetailSence>(h), player) << "once: the player stays";
            EXPECT_TRUE(player->isStopped());
            EXPECT_EQ(player->audioId(), wick::AudioEngine::kInvalidId);
            EXPECT_EQ(shownImage(player->playPauseImage()), "game629_detail_btn_play.png");
            EXPECT_EQ(player->slider()->getPercent(), 0);
            // The elapsed part goes back to zero while the total stays on show.
            EXPECT_EQ(player->timeLabel()->getString(), "00:00 / " + minutesSeconds(duration));
            EXPECT_FALSE(discTurns(player));
            h.advance(2.0);
            EXPECT_EQ(layerOf<Game629DetailSence>(h), player);
            h.tapNode(player->playPauseImage());
            ASSERT_EQ(plays(h).size(), 1u) << "a tap plays it again from the beginning";
            EXPECT_NE(player->audioId(), firstPlay);
            // Exactly zero, because the clock has not moved since the tap.
            EXPECT_FLOAT_EQ(position(h), 0.f);
            EXPECT_EQ(shownImage(player->playPauseImage()), "game629_detail_btn_pause.png");
            EXPECT_TRUE(discTurns(player));
            // There is no scene change in this mode, so the checks below do not apply.
            continue;
        }
        h.advance(1.1);
        auto* next = layerOf<Game629DetailSence>(h);
        ASSERT_TRUE(next);
        EXPECT_NE(next, player) << "a new player scene";
        // Mode 1 stays at position 3 and expects list[2]; mode 2 moves to position 4 and expects
        // list[3].
        const Story& expected = mode == 1 ? list[p - 1] : list[p];
        EXPECT_EQ(next->title(), expected.title);
        EXPECT_EQ(Game629DetailSence::gushiId, expected.id);
        EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), mode == 1 ? p : p + 1);
        ASSERT_EQ(plays(h).size(), 1u);
        EXPECT_EQ(plays(h)[0].path, "chengyu/" + expected.file + ".mp3");
        // About 1.25 s have passed since the end, so anything below 1.5 s means the play began
        // anew.
        EXPECT_LT(position(h), 1.5f) << "from its beginning";
    }
}

// The positions form a ring of n: after n comes 1, and before 1 comes n. The end of the recording
// in mode 2 and the two buttons all have to go round it.
TEST(StoryPlayer, NextOnTheLastStoryAndPreviousOnTheFirstWrapAndStopThePlayAtOnce) {
    const auto list = storiesInDatabase("一");
    const int n = static_cast<int>(list.size());
    AppHarness h;
    launch(h);
    h.engine().userDefault().setIntegerForKey("game629_user_selected_play_type", 2);
    storeListPosition(h, "一", n);
    auto* player = openStory(h, list[n - 1].id);
    // Circle all at the end of the last story opens the first.
    h.advance(plays(h).at(0).duration + 0.1);
    h.advance(1.1);
    player = layerOf<Game629DetailSence>(h);
    EXPECT_EQ(player->title(), list[0].title);
    EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), 1);

    struct Step {
        bool next;
        int position;
    };
    // Starts from position 1, where the wrap above has left the player: previous goes to n, next
    // returns to 1, next again to 2, and previous back to 1.
    for (const Step step : {Step{false, n}, Step{true, 1}, Step{true, 2}, Step{false, 1}}) {
        SCOPED_TRACE(std::string(step.next ? "next" : "previous") + " to " + std::to_string(step.position));
        const Story& expected = list[static_cast<size_t>(step.position - 1)];
        h.takeEffects();
        h.tapNode(step.next ? player->nextImage() : player->prevImage());
        // Before the transition: the old play is gone and the neighbour plays its own recording.
        ASSERT_EQ(plays(h).size(), 1u);
        EXPECT_EQ(plays(h)[0].path, "chengyu/" + expected.file + ".mp3");
        EXPECT_FLOAT_EQ(position(h), 0.f);
        EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
        // Stored at the tap and not at the end of the fade, so the position already matches the
        // recording that is playing.
        EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), step.position);
        h.advance(1.1);
        player = layerOf<Game629DetailSence>(h);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->title(), expected.title);
    }
}

TEST(StoryPlayer, TwoQuickTapsOnNextOpenOneNeighbour) {
    const auto list = storiesInDatabase("");
    AppHarness h;
    launch(h);
    storeListPosition(h, "", 5);
    auto* player = openStory(h, list[4].id);
    h.takeEffects();
    // The three taps come without any time between them. The first one moves from 5 to 6; a second
    // step would have stored 7, and a working back button would have led to the list.
    h.tapNode(player->nextImage());
    h.tapNode(player->nextImage());
    h.tapNode(player->backImage());
    EXPECT_EQ(h.takeEffects().size(), 1u) << "the first tap only";
    EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), 6);
    h.advance(1.1);
    player = layerOf<Game629DetailSence>(h);
    EXPECT_EQ(player->title(), list[5].title);
}

// The database cannot be read at the moment of the step: no row is taken, the player stays on
// its story, stopped, and its buttons work again.
TEST(StoryPlayer, AStepThroughAnEmptyListStaysOnTheStoryAndKeepsTheButtonsWorking) {
    const auto list = storiesInDatabase("");
    AppHarness h;
    launch(h);
    storeListPosition(h, "", 5);
    auto* player = openStory(h, list[4].id);
    // Not a database just now: the open succeeds and every query fails.
    const std::string working = h.writableDir() + "fablewick.db3";
    fs::rename(working, working + ".away");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first tap.
    std::ofstream(working, std::ios::binary) << "this is not a database";

    // The second round matters as much as the first: it can work only if the failed step has
    // released the buttons again.
    for (auto* button : {player->nextImage(), player->prevImage()}) {
        h.tapNode(button);
        h.advance(1.1);
        EXPECT_EQ(layerOf<Game629DetailSence>(h), player) << "no scene change";
        EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), 5) << "nothing stored";
        EXPECT_TRUE(player->isStopped());
        EXPECT_TRUE(plays(h).empty());
        EXPECT_EQ(shownImage(player->playPauseImage()), "game629_detail_btn_play.png");
    }
    h.tapNode(player->playPauseImage());
    EXPECT_EQ(plays(h).size(), 1u) << "play starts the story again";

    // The rename replaces the text file with the real database. The stored position is still 5, so
    // next leads to position 6, which is list[5].
    fs::rename(working + ".away", working);
    h.tapNode(player->nextImage());
    h.advance(1.1);
    EXPECT_EQ(layerOf<Game629DetailSence>(h)->title(), list[5].title) << "once readable, next steps again";
}

TEST(StoryPlayer, TheSliderIsHeldWhileThePlayGoesOnAndSeeksOnReleaseOnly) {
    AppHarness h;
    launch(h);
    auto* p = openStory(h, storiesInDatabase("守株待兔").at(0).id);
    const float duration = plays(h).at(0).duration;
    h.advance(3.0);

    // The touch starts where the thumb already is, so putting the finger down should not move the
    // slider by itself.
    const wick::Vec2 thumb = onSlider(h, p->slider(), static_cast<float>(p->slider()->getPercent()) / 100.f);
    h.host().touchDown(thumb.x, thumb.y);
    EXPECT_FALSE(p->isFollowing());
    // Taken after the touch, as these are the values that must hold still while the recording runs
    // on for two seconds.
    const int percent = p->slider()->getPercent();
    const std::string label = p->timeLabel()->getString();
    const float before = position(h);
    h.advance(2.0);
    EXPECT_NEAR(position(h), before + 2.f, 0.05f) << "the play goes on";
    EXPECT_EQ(p->slider()->getPercent(), percent) << "while the slider is held";
    EXPECT_EQ(p->timeLabel()->getString(), label) << "and so is the time label";
    const wick::Vec2 half = onSlider(h, p->slider(), 0.5f);
    // Moving the finger changes the slider alone; the recording jumps on release, to 20 s for a 40
    // s recording at 50 percent.
    h.host().touchMove(half.x, half.y);
    h.host().touchUp(half.x, half.y);
    EXPECT_EQ(p->slider()->getPercent(), 50);
    EXPECT_NEAR(position(h), duration * 0.5f, 1e-3f) << "release seeks to the percent";
    EXPECT_TRUE(p->isFollowing());
    // Longer than one 0.1 s update, so the label has been written again since the seek.
    h.advance(0.15);
    EXPECT_EQ(p->timeLabel()->getString().substr(0, 5), minutesSeconds(duration * 0.5f + 0.15f));

    // A cancelled touch does not seek.
    const wick::Vec2 far = onSlider(h, p->slider(), 0.9f);
    h.host().touchDown(far.x, far.y);
    const float atCancel = position(h);
    // Handed to the director as an input of its own, with the percent point turned into window
    // coordinates by the host.
    h.engine().director().handleTouch({wick::TouchInput::Phase::Cancelled, h.host().toPoint(far.x, far.y)});
    EXPECT_TRUE(p->isFollowing());
    // No time has passed since the value was taken, so any difference would be a seek.
    EXPECT_FLOAT_EQ(position(h), atCancel);
    h.advance(0.15);
    EXPECT_EQ(p->slider()->getPercent(), static_cast<int>(position(h) / duration * 100.f)) << "it follows again";

    // A paused play moved by the slider stays paused at the new place.
    h.tapNode(p->playPauseImage());
    const wick::Vec2 quarter = onSlider(h, p->slider(), 0.25f);
    // A tap is a press and a release in one place, which is enough to seek without dragging the
    // thumb.
    h.host().tap(quarter.x, quarter.y);
    EXPECT_NEAR(position(h), duration * 0.25f, 1e-3f);
    h.advance(1.0);
    EXPECT_EQ(plays(h).at(0).state, wick::AudioState::Paused);
    EXPECT_NEAR(position(h), duration * 0.25f, 1e-3f);
}

TEST(StoryPlayer, NoSeekBeforeTheDurationIsKnown) {
    AppHarness h;
    launch(h);
    h.engine().director().replaceScene(Game629DetailSence::createScene(storiesInDatabase("守株待兔").at(0).id));
    // Zero seconds still lets the scene change take effect while the recording stays at its start.
    h.advance(0.0); // shown, but the first 0.1 s update has not asked for the duration yet
    auto* p = layerOf<Game629DetailSence>(h);
    ASSERT_EQ(p->duration(), wick::AudioEngine::kTimeUnknown);
    const wick::Vec2 half = onSlider(h, p->slider(), 0.5f);
    // A percent of an unknown length gives no position, so the release has to leave the play alone
    // and still let the slider follow again.
    h.host().tap(half.x, half.y);
    EXPECT_LT(position(h), 0.1f);
    EXPECT_TRUE(p->isFollowing());
}

TEST(StoryPlayer, AMissingRecordingLeavesThePlayerNotStartedWithEveryButtonWorking) {
    const auto list = storiesInDatabase("");
    // The recording of the second story is the one named as missing. The object is declared before
    // the harness, so its folder is still there when the harness is destroyed.
    testing_support::LinkedAssets assets({"chengyu/" + list[1].file + ".mp3"});
    AppHarness::Config config;
    config.assetsDir = assets.dir();
    AppHarness h(config);
    launch(h);
    storeListPosition(h, "", 2);
    auto* p = openStory(h, list[1].id);
    ASSERT_EQ(p->title(), list[1].title) << "the story itself is there";
    // Captures p by reference: after p is set to the reopened player further down, the same checks
    // apply to that one.
    auto notStarted = [&] {
        EXPECT_EQ(p->audioId(), wick::AudioEngine::kInvalidId);
        // Not started is a state apart from stopped. There is no play, yet the button keeps its
        // pause image and the disc turns, whereas a recording that has ended shows the play image
        // and a still disc.
        EXPECT_FALSE(p->isStopped());
        EXPECT_EQ(shownImage(p->playPauseImage()), "game629_detail_btn_pause.png");
        EXPECT_TRUE(discTurns(p));
        EXPECT_TRUE(plays(h).empty());
        EXPECT_EQ(p->slider()->getPercent(), 0);
        // The label stays empty because without a play there is no length to show, unlike the
        // 00:00 after a recording that has ended.
        EXPECT_EQ(p->timeLabel()->getString(), "");
    };
    notStarted();
    h.advance(1.0);
    h.takeEffects();
    h.tapNode(p->playPauseImage());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    notStarted();

    h.tapNode(p->nextImage());
    h.advance(1.1);
    EXPECT_EQ(layerOf<Game629DetailSence>(h)->title(), list[2].title);
    EXPECT_EQ(plays(h).size(), 1u) << "the next story plays";
    // Returns from position 3 to 2, so the missing recording is also met through a step and not
    // just on a direct opening.
    h.tapNode(layerOf<Game629DetailSence>(h)->prevImage());
    h.advance(1.1);
    p = layerOf<Game629DetailSence>(h);
    EXPECT_EQ(p->title(), list[1].title);
    notStarted();
    h.tapNode(p->settingsImage());
    h.advance(1.1);
    EXPECT_EQ(h.sceneClass(), "Game629PlaySetSence");
    h.back();
    h.advance(1.1);
    h.tapNode(layerOf<Game629DetailSence>(h)->backImage());
    h.advance(1.1);
    EXPECT_EQ(h.sceneClass(), "Game629SearchSence");
}

TEST(StoryPlayer, AnUnknownStoryShowsNoTitleAndTheNoneTextAndPlaysNothing) {
    AppHarness h;
    launch(h);
    // No story has the id 0, so the player opens without a row. The test stores no position, and
    // next lands on list index 1, which is position 2: the step goes as if from position 1.
    auto* p = openStory(h, 0);
    EXPECT_EQ(p->title(), "");
    EXPECT_EQ(p->spellLabel()->getString(), "暂无");
    EXPECT_EQ(p->contentLabel()->getString(), "暂无");
    EXPECT_EQ(p->audioId(), wick::AudioEngine::kInvalidId);
    EXPECT_TRUE(plays(h).empty());
    h.tapNode(p->nextImage());
    h.advance(1.1);
    EXPECT_EQ(layerOf<Game629DetailSence>(h)->title(), storiesInDatabase("").at(1).title)
        << "next goes on from the stored position";
}

// --- the play mode settings

TEST(StorySettings, OkStoresTheModeCancelAndBackDoNotAndEachRestartsTheStory) {
    AppHarness h;
    launch(h);
    const Story story = storiesInDatabase("守株待兔").at(0);
    auto* p = openStory(h, story.id);
    // Far enough in that a play taken up again would be told from one started over, which must be
    // below 1.2 s after the fade.
    h.advance(5.0);

    // Opens on the stored mode; returns to the same story from its beginning with the stored mode.
    auto settings = [&](int expectedRadio) {
        h.tapNode(layerOf<Game629DetailSence>(h)->settingsImage());
        EXPECT_TRUE(plays(h).empty()) << "the recording stops at once";
        h.advance(1.1);
        // The layer goes away with the fade back to the player, so the pointer returned here
        // serves one visit.
        auto* s = layerOf<Game629PlaySetSence>(h);
        EXPECT_EQ(s->group()->getSelectedButtonIndex(), expectedRadio);
        EXPECT_EQ(Game629PlaySetSence::id, story.id);
        return s;
    };
    auto backOnTheStory = [&](int mode) {
        // The fade back takes up 1.1 s of the new play, which is why the limit for its position is
        // 1.2 s and not zero.
        h.advance(1.1);
        p = layerOf<Game629DetailSence>(h);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->title(), story.title);
        EXPECT_EQ(p->playMode(), mode);
        ASSERT_EQ(plays(h).size(), 1u);
        EXPECT_LT(position(h), 1.2f) << "from the beginning";
    };

    auto* s = settings(0);
    h.takeEffects();
    h.tapNode(s->radio(2));
    EXPECT_EQ(s->group()->getSelectedButtonIndex(), 2);
    EXPECT_TRUE(h.takeEffects().empty()) << "radios make no sound";
    // Still -1, the default for a missing key: choosing a radio is a change on the screen until OK
    // stores it.
    EXPECT_EQ(h.intKey("game629_user_selected_play_type", -1), -1) << "and store nothing";
    h.tapNode(s->cancelButton());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    EXPECT_EQ(h.intKey("game629_user_selected_play_type", -1), -1);
    backOnTheStory(0);

    // Opening on radio 0 again also shows that the cancelled choice of 2 was not kept anywhere.
    s = settings(0);
    h.tapNode(s->radio(1));
    h.tapNode(s->okButton());
    EXPECT_EQ(h.intKey("game629_user_selected_play_type", -1), 1);
    backOnTheStory(1);

    // The mode stored by OK is now 1, so the visit opens there, and going back with radio 2 chosen
    // must leave it at 1.
    s = settings(1);
    h.tapNode(s->radio(2));
    h.back();
    EXPECT_EQ(h.intKey("game629_user_selected_play_type", -1), 1) << "back stores nothing";
    backOnTheStory(1);

    // Circle one, stored by OK, plays the story again at its end.
    h.advance(plays(h).at(0).duration + 1.2);
    EXPECT_EQ(layerOf<Game629DetailSence>(h)->title(), story.title);
    EXPECT_EQ(plays(h).size(), 1u);
}

// --- the tour

TEST(StoryTour, TheScriptedTourEndsOnTheNextStoryPlayingInCircleAll) {
    // Found relative to this source file, whose path is the one given to the compiler; if that is
    // relative, the test has to run from the matching folder.
    const fs::path script = fs::path(__FILE__).parent_path() / "../../../scripts/tour_stories.txt";
    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const wick::test::TempFolder shotsFolder("tour");
    const std::string& shots = shotsFolder.path();
    AppHarness h;
    ASSERT_TRUE(h.launch());
    // The screenshots go to a temporary folder, and a result other than 0 ends the test before the
    // final state is looked at.
    ASSERT_EQ(runtime::runScript(h.host(), text, shots), 0);

    const auto list = storiesInDatabase("一");
    // Position 7 is list[6], so at least seven matches are needed for the checks below.
    ASSERT_GE(list.size(), 7u);
    EXPECT_EQ(h.sceneClass(), "Game629DetailSence");
    EXPECT_EQ(h.stringKey("game629_userInputWord"), "一");
    EXPECT_EQ(h.intKey("game629_user_selected_play_type", -1), 2);
    EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), 7) << "story 5, next to 6, and its end to 7";
    ASSERT_EQ(plays(h).size(), 1u);
    EXPECT_EQ(plays(h)[0].path, "chengyu/" + list[6].file + ".mp3");
    for (const char* shot : {"01_story_list", "03_player", "06_settings", "08_next_story"})
        EXPECT_TRUE(fs::exists(shots + "/" + shot + ".png")) << shot;
}

// Space, Left and Right do what a tap on play/pause, previous and next does: the same sound, the
// same steps through the list, and the same latch (a second press during the fade does nothing).
TEST(StoryPlayer, SpaceLeftAndRightAreThePlayPausePreviousAndNextButtons) {
    const auto list = storiesInDatabase("");
    AppHarness h;
    launch(h);
    storeListPosition(h, "", 5);
    auto* player = openStory(h, list[4].id);
    h.takeEffects();
    h.key(wick::KeyCode::Space);
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    EXPECT_EQ(plays(h).at(0).state, wick::AudioState::Paused);
    // Taken right after the pause; a second later the recording must be at the same place.
    const float paused = position(h);
    h.advance(1.0);
    EXPECT_FLOAT_EQ(position(h), paused) << "paused";
    h.key(wick::KeyCode::Space);
    EXPECT_EQ(plays(h).at(0).state, wick::AudioState::Playing);
    h.takeEffects();
    // Three presses with no time between them: the first goes from 5 to 6 and the other two fall
    // into the latch, so neither 7 nor a return to 5 is stored.
    h.key(wick::KeyCode::Right);
    h.key(wick::KeyCode::Right);
    h.key(wick::KeyCode::Left);
    EXPECT_EQ(h.takeEffects().size(), 1u) << "the first press only";
    EXPECT_EQ(h.intKey("game629_userSelectItemIndex", -1), 6);
    h.advance(1.1);
    player = layerOf<Game629DetailSence>(h);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->title(), list[5].title);
    // The new player takes keys again, and Left leads from 6 back to 5, which is list[4].
    h.key(wick::KeyCode::Left);
    h.advance(1.1);
    player = layerOf<Game629DetailSence>(h);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->title(), list[4].title);
}

// Page Down, End, Page Up and Home move the story list as the wheel does: a view's height, to the
// last and the first items.
TEST(StoryList, PageKeysScrollTheList) {
    AppHarness h;
    launch(h);
    // Position 1 opens the list at its top, so the distances below are measured from a known
    // limit.
    storeListPosition(h, "", 1);
    auto* s = openList(h);
    ASSERT_TRUE(s);
    wick::ListView* list = s->list();
    const float top = list->getContentOffset().y;
    ASSERT_FLOAT_EQ(top, list->minContainerOffset().y);
    h.key(wick::KeyCode::PageDown);
    // The offset grows on the way down, so one page is a gain of exactly the view's height.
    EXPECT_NEAR(list->getContentOffset().y - top, list->getViewSize().height, 0.01f);
    h.key(wick::KeyCode::End);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, list->maxContainerOffset().y);
    h.key(wick::KeyCode::PageDown);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, list->maxContainerOffset().y) << "it stops at the end";
    h.key(wick::KeyCode::PageUp);
    // Measured from the lower end, as the list was standing there when the key was pressed.
    EXPECT_NEAR(list->maxContainerOffset().y - list->getContentOffset().y, list->getViewSize().height, 0.01f);
    h.key(wick::KeyCode::Home);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top);
    // Longer than a scene fade, so a key that had started a change of scene would have completed
    // it by now.
    h.advance(1.2);
    EXPECT_EQ(h.sceneClass(), "Game629SearchSence") << "no key left the list";
}
