/*
 * Drives the dictionary's search and detail scenes inside a launched app and compares what they
 * show with direct SQL on the built database. Each test makes its own harness and calls openSearch
 * first, since that call launches the app; from there it taps, types, scrolls or replaces the
 * scene and then reads the layer's widgets and the stored keys. A layer pointer belongs to the
 * scene it was taken from, so after a scene change the tests fetch the new one through layerOf.
 * The stored mode, word and item position link the scenes, and with a shared writable folder they
 * also link two runs of the app.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

#include "dictionary/game100_detail_sence.h"
#include "dictionary/game100_search_sence.h"
#include "engine/nodes/label.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "support/app_harness.h"
#include "support/temp_folder.h"

using testing_support::AppHarness;

namespace {

// Counts the idioms of the built database whose name matches `pattern`.
int countInDatabase(const std::string& pattern) {
    sqlite3* db = nullptr;
    const std::string path = AppHarness::builtAssetsDir() + "fablewick.db3";
    // A failed open gives -1, which no row count can equal, so the comparing test fails instead of
    // passing on a false zero.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt* st = nullptr;
    // The pattern is bound, not pasted into the SQL, so a quote in it stays plain text. "%" and
    // "_" still work as LIKE wildcards, and callers rely on that: "一%" counts names that start
    // with 一, "%一" those that end with it.
    sqlite3_prepare_v2(db, "select count(*) from cy where name like ?", -1, &st, nullptr);
    // SQLITE_TRANSIENT makes SQLite keep its own copy of the text; -1 lets it find the length from
    // the terminating zero.
    sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    int n = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// Launches the app (which copies the database on its way to the menu), then opens the dictionary
// the way the hub does.
Game100SearchSence* openSearch(AppHarness& h) {
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
    // in a function that returns a pointer.
    EXPECT_TRUE(h.launch());
    h.advance(3.0);
    h.engine().director().replaceScene(Game100SearchSence::createScene());
    // A short step lets the replacement take effect before the scene's class and children are
    // read.
    h.advance(0.05);
    EXPECT_EQ(h.sceneClass(), "Game100SearchSence");
    // The layer is the scene's first child. A layer of another type gives null here, which callers
    // can catch with ASSERT_TRUE.
    return dynamic_cast<Game100SearchSence*>(h.screen()->getChildren().front().get());
}

// Fetches the current scene's layer again after a scene change; null when the first child is not a
// T.
template <typename T> T* layerOf(AppHarness& h) { return dynamic_cast<T*>(h.screen()->getChildren().front().get()); }

// Sets mode and word directly and taps only the button, so the search itself runs through a real
// touch. modeIndex counts from 0 (0 contains, 1 starts with, 2 ends with), while the stored mode
// counts from 1: index 0 is stored as 1.
void search(AppHarness& h, Game100SearchSence* s, int modeIndex, const std::string& word) {
    s->modeGroup()->setSelectedButton(modeIndex);
    s->searchBox()->setText(word);
    h.tapNode(s->searchButton());
}

} // namespace

TEST(DictionarySearch, FirstStartStartsWithTheDefaultWordAndCountsTheList) {
    AppHarness h;
    auto* s = openSearch(h);
    ASSERT_TRUE(s);
    const std::string word = h.engine().configuration().valueForKey("search_default_word");
    ASSERT_FALSE(word.empty());
    EXPECT_EQ(s->modeGroup()->getSelectedButtonIndex(), 1);
    EXPECT_EQ(s->searchBox()->getText(), word);
    const int expected = countInDatabase(word + "%");
    // Rules out a trivial match: with 0 or few idioms, the sorting and live item checks below
    // would prove little.
    ASSERT_GT(expected, 10);
    EXPECT_EQ(static_cast<int>(s->rowCount()), expected);
    EXPECT_EQ(s->countLabel()->getString(), "共 " + std::to_string(expected) + " 个");
    EXPECT_TRUE(s->searchButton()->isEnabled());
    // The list knows about every row, though it builds items only for those near the view.
    EXPECT_EQ(s->list()->getItemCount(), s->rowCount());
    EXPECT_LT(s->list()->getLiveItemCount(), 20u) << "only the items in view exist";
    // Names come sorted as the database sorts text.
    for (int p = 2; p <= static_cast<int>(s->rowCount()); ++p)
        ASSERT_LE(s->rowAt(p - 1)->name, s->rowAt(p)->name);
    EXPECT_TRUE(h.music().empty()) << "the dictionary plays no music";
}

TEST(DictionarySearch, AStoredModeOutsideOneToThreeShowsAndSearchesStartsWith) {
    AppHarness h;
    ASSERT_TRUE(openSearch(h));
    h.engine().userDefault().setIntegerForKey("game100_userSelectedNo", 7); // only a damaged store
    h.engine().userDefault().setStringForKey("game100_userInputWord", "一");
    // The keys are written after the first scene was built, so a second search scene is needed to
    // read them.
    h.engine().director().replaceScene(Game100SearchSence::createScene());
    h.advance(0.05);
    auto* s = layerOf<Game100SearchSence>(h);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->modeGroup()->getSelectedButtonIndex(), 1);
    EXPECT_EQ(static_cast<int>(s->rowCount()), countInDatabase("一%"));
    EXPECT_GT(s->rowCount(), 0u);
}

// Only a damaged store holds such a word: the box shows it by the rules typing follows (valid
// text, 10 characters), the list is searched with what the box shows, and a search stores that.
TEST(DictionarySearch, AStoredWordBeyondTheBoxsRulesIsShownSearchedAndStoredAsTheBoxHoldsIt) {
    AppHarness h;
    ASSERT_TRUE(openSearch(h));
    // The byte 0xff can never occur in UTF-8, and the 350000 letters go far past the ten character
    // limit, so one stored word breaks both rules.
    h.engine().userDefault().setStringForKey("game100_userInputWord", "一\xff" + std::string(350000, 'x'));
    h.engine().director().replaceScene(Game100SearchSence::createScene());
    h.advance(0.05);
    auto* s = layerOf<Game100SearchSence>(h);
    ASSERT_TRUE(s);
    // 一, then U+FFFD (bytes EF BF BD) in place of the bad byte, then eight x: 1 + 1 + 8 = 10
    // characters. The last hex escape ends before the x, as x is no hex digit.
    const std::string shown = "一\xEF\xBF\xBDxxxxxxxx";
    EXPECT_EQ(s->searchBox()->getText(), shown);
    EXPECT_EQ(static_cast<int>(s->rowCount()), countInDatabase(shown + "%"));
    h.tapNode(s->searchBox());
    // Erasing one character leaves nine, so of "yz" only the y fits, and the box ends in seven x
    // and a y.
    h.erase(1);
    h.type("yz");
    EXPECT_EQ(s->searchBox()->getText(), "一\xEF\xBF\xBDxxxxxxxy") << "typing goes on within the limit";
    h.tapNode(s->searchButton());
    EXPECT_EQ(h.stringKey("game100_userInputWord"), "一\xEF\xBF\xBDxxxxxxxy");
}

TEST(DictionarySearch, ModeButtonsOnlyClickAndTheSearchButtonStoresAndResets) {
    AppHarness h;
    auto* s = openSearch(h);
    // Drops the sounds made so far, so that the next takeEffects returns only the click of the
    // mode button.
    h.takeEffects();
    const size_t before = s->rowCount();
    h.tapNode(s->modeGroup()->getRadioButtonByIndex(0));
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    EXPECT_EQ(s->rowCount(), before);
    // The second argument is what an absent key reads as, so -1 here shows that the key was not
    // written.
    EXPECT_EQ(h.intKey("game100_userSelectedNo", -1), -1) << "nothing stored until search";

    search(h, s, 0, "一");
    EXPECT_EQ(h.intKey("game100_userSelectedNo", -1), 1);
    EXPECT_EQ(h.stringKey("game100_userInputWord", "?"), "一");
    // A new search puts the remembered position back to the first row; positions count from 1.
    EXPECT_EQ(h.intKey("game100_userSelectItemIndex", -1), 1);
    EXPECT_EQ(static_cast<int>(s->rowCount()), countInDatabase("%一%"));
    search(h, s, 2, "一");
    EXPECT_EQ(static_cast<int>(s->rowCount()), countInDatabase("%一"));

    // A quote and wildcards are searched as typed: no idiom holds them.
    for (const char* word : {"'", "_", "%"}) {
        // Zero is expected outright instead of asking countInDatabase, where "%" would act as a
        // wildcard and match every name.
        search(h, s, 1, word);
        EXPECT_EQ(s->rowCount(), 0u) << word;
        EXPECT_EQ(s->countLabel()->getString(), "共 0 个");
    }
}

TEST(DictionarySearch, PositionSevenComesBackAfterDetailBackAndAfterARestart) {
    // One writable folder for two runs of the app (one engine at a time).
    const wick::test::TempFolder folder("dict-restart");
    const std::string& dir = folder.path();
    AppHarness::Config cfg;
    // Both harnesses get the same folder, so the keys stored by the first run are there for the
    // second.
    cfg.writableDir = dir;
    // How far an item's middle lies from the middle of the view; 0 means centred. The item's
    // rectangle is in container coordinates, so the container's offset is added first: with a
    // middle at 1000, an offset of -800 and a view 400 high, 1000 - 800 - 200 = 0.
    auto centredOffset = [](Game100SearchSence* s, size_t index) {
        const wick::Rect r = s->list()->itemRect(index);
        return r.midY() + s->list()->getContentOffset().y - s->list()->getContentSize().height / 2.f;
    };
    {
        // The inner block ends this harness before the second starts, which keeps to one engine at
        // a time.
        AppHarness first(cfg);
        auto* s = openSearch(first);
        ASSERT_GE(s->rowCount(), 20u);
        // Index 6 is the seventh row. The jump comes before getItem because only items near the
        // view exist, and the two 0.5 anchors put the item's middle at the view's middle.
        s->list()->jumpToItem(6, {0.5f, 0.5f}, {0.5f, 0.5f});
        first.advance(0.05);
        wick::Widget* item7 = s->list()->getItem(6);
        ASSERT_TRUE(item7);
        // rowAt counts from 1, so rowAt(7) is the row of list item 6. The name is copied before
        // the tap, while this search layer is still on screen.
        const std::string name7 = s->rowAt(7)->name;
        first.tapNode(item7);
        // Long enough for the change of scene to finish before its class is read.
        first.advance(1.1);
        ASSERT_EQ(first.sceneClass(), "Game100DetailSence");
        EXPECT_EQ(first.intKey("game100_userSelectItemIndex", -1), 7);
        EXPECT_EQ(layerOf<Game100DetailSence>(first)->name(), name7);

        first.back();
        first.advance(1.1);
        ASSERT_EQ(first.sceneClass(), "Game100SearchSence");
        EXPECT_NEAR(centredOffset(layerOf<Game100SearchSence>(first), 6), 0.f, 1.0f) << "item 7 is centred";
    }
    {
        AppHarness second(cfg);
        auto* restarted = openSearch(second);
        EXPECT_NEAR(centredOffset(restarted, 6), 0.f, 1.0f) << "and after a restart";
        // The same word is searched again, so the reset comes from the search itself and not from
        // a changed word.
        search(second, restarted, 1, restarted->searchBox()->getText());
        EXPECT_EQ(second.intKey("game100_userSelectItemIndex", -1), 1) << "a new search resets the position";
        // The lowest container offset is the one that shows the top of the list, as y grows
        // upwards.
        EXPECT_NEAR(restarted->list()->getContentOffset().y, restarted->list()->minContainerOffset().y, 0.5f)
            << "and shows the list from its top";
    }
}

TEST(DictionarySearch, AnItemShowsItsPressUntilTheFingerDragsAndThenOpensNothing) {
    AppHarness h;
    auto* s = openSearch(h);
    wick::Widget* item = s->list()->getItem(1);
    ASSERT_TRUE(item);
    const char* light = "game100_search_list_itembg_light.png";
    const wick::Rect b = item->getWorldBoundingBox();
    const wick::Size win = h.engine().director().getWinSize();
    // The host takes touches as percentages of the window, so the item's world centre is
    // converted: a middle at 320 in a window 640 wide becomes 50.
    const float x = b.midX() / win.width * 100.f, y = b.midY() / win.height * 100.f;
    // No lit background may exist before the touch, or finding one afterwards would prove nothing
    // about the press.
    EXPECT_FALSE(h.findByImage(light));
    h.host().touchDown(x, y);
    h.advance(0.05);
    EXPECT_TRUE(h.findByImage(light)) << "the pressed item lights up";
    h.host().touchMove(x, y + 8.f);
    h.advance(0.05);
    EXPECT_FALSE(h.findByImage(light)) << "a drag takes the press away";
    h.host().touchUp(x, y + 8.f);
    // Waits as long as opening the detail scene takes elsewhere, so a late opening would be
    // noticed.
    h.advance(1.1);
    EXPECT_EQ(h.sceneClass(), "Game100SearchSence");
    EXPECT_EQ(h.intKey("game100_userSelectItemIndex", -1), -1) << "and selects nothing";
}

TEST(DictionarySearch, SearchBoxTakesTenCharactersAndTheButtonFollowsTheText) {
    AppHarness h;
    auto* s = openSearch(h);
    h.tapNode(s->searchBox());
    // Twenty is more than the ten characters the box holds, so it ends up empty whatever the
    // default word is.
    h.erase(20);
    EXPECT_EQ(s->searchBox()->getText(), "");
    EXPECT_FALSE(s->searchButton()->isEnabled());
    // Twelve characters are typed and the last two dropped: 守株待兔 twice, then 守株, makes ten.
    h.type("守株待兔守株待兔守株待兔");
    EXPECT_EQ(s->searchBox()->getText(), "守株待兔守株待兔守株");
    EXPECT_TRUE(s->searchButton()->isEnabled());
    EXPECT_EQ(h.stringKey("game100_userInputWord", "unset"), "unset") << "typing stores nothing";
}

TEST(DictionaryDetail, ShowsTheIdiomAndEmptyFieldsForAnUnknownId) {
    AppHarness h;
    openSearch(h);
    // Id 0 stands for an idiom that is not in the table; the scene must still build all its panes,
    // with empty text.
    h.engine().director().replaceScene(Game100DetailSence::createScene(0));
    h.advance(0.05);
    auto* unknown = layerOf<Game100DetailSence>(h);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->name(), "");
    EXPECT_EQ(unknown->content(), "");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(unknown->pane(i));

    // 守株待兔 has a story, so its example comes from it; most idioms have none (NULL: empty).
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((AppHarness::builtAssetsDir() + "fablewick.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    // Returns the first ID the query gives, or 0 without a row. As 0 is the unknown id above, a
    // missing idiom would then fail the name check below.
    auto idOf = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        int id = 0;
        if (sqlite3_step(st) == SQLITE_ROW)
            id = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return id;
    };
    const int story = idOf("select ID from cy where name = '守株待兔'");
    const int noSample = idOf("select ID from cy where samples is null limit 1");
    sqlite3_close(db);

    h.engine().director().replaceScene(Game100DetailSence::createScene(story));
    h.advance(0.05);
    auto* d = layerOf<Game100DetailSence>(h);
    EXPECT_EQ(d->name(), "守株待兔");
    EXPECT_EQ(d->spell(), "shǒu zhū dài tù");
    EXPECT_FALSE(d->samples().empty());
    EXPECT_EQ(d->nameLabel()->getSystemFontSize(), 100.f);
    // Each pane opens on its first line: the container's top at the view's top.
    for (int i = 0; i < 3; ++i) {
        const wick::ScrollView* pane = d->pane(i);
        // With the top edges level, offset + inner height = view height. A view of 200 over a
        // container of 500 gives 200 - 500 = -300.
        EXPECT_NEAR(pane->getContentOffset().y, pane->getViewSize().height - pane->getInnerContainerSize().height,
                    0.01f);
    }

    h.engine().director().replaceScene(Game100DetailSence::createScene(noSample));
    h.advance(0.05);
    EXPECT_EQ(layerOf<Game100DetailSence>(h)->samples(), "");

    h.takeEffects();
    h.back();
    // Checked before time advances, so the click must come with the back key itself and not after
    // the scene change.
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    h.advance(1.1);
    EXPECT_EQ(h.sceneClass(), "Game100SearchSence");
}

// A long meaning scrolls down to its last line and stops there, as it stops at its first line at
// the top; one wheel notch moves one line.
TEST(DictionaryDetail, ATextPaneStopsAtTheTextsEndAndANotchIsALine) {
    AppHarness h;
    openSearch(h);
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((AppHarness::builtAssetsDir() + "fablewick.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select ID from cy where name = '扑朔迷离'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int id = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    h.engine().director().replaceScene(Game100DetailSence::createScene(id));
    h.advance(0.05);
    auto* d = layerOf<Game100DetailSence>(h);
    ASSERT_TRUE(d);
    wick::ScrollView* pane = d->pane(0);
    const float view = pane->getViewSize().height;
    const float inner = pane->getInnerContainerSize().height;
    // Leaves more than a full view of text to scroll, so the first notch cannot be cut short by
    // the end of the text.
    ASSERT_GT(inner, 2.f * view) << "the meaning of 扑朔迷离 is several lines long";
    EXPECT_LT(inner, 1200.f) << "the container is the text's height, not the label's whole box";
    // The wheel is handled at a pointer position, so a point inside the pane is turned into world
    // coordinates.
    const wick::Vec2 over = pane->convertToWorldSpace(wick::Vec2(180.f, 32.f));
    // The opening offset, which is the lowest one; scrolling down raises it towards 0.
    const float top = pane->getContentOffset().y;
    h.engine().director().handleWheel(over, wick::Vec2(0.f, -1.f));
    const auto* label = dynamic_cast<const wick::Label*>(pane->getContainer()->getChildren().front().get());
    ASSERT_TRUE(label);
    // A line takes half the label's own line height in the pane's units: a line height of 60 means
    // a step of 30.
    EXPECT_NEAR(pane->getContentOffset().y - top, label->getLineHeight() * 0.5f, 0.01f) << "one notch, one line";
    for (int i = 0; i < 30; ++i)
        h.engine().director().handleWheel(over, wick::Vec2(0.f, -1.f));
    h.advance(0.5);
    // At offset 0 the container's bottom edge meets the view's bottom, and further notches must
    // not push it beyond.
    EXPECT_FLOAT_EQ(pane->getContentOffset().y, 0.f) << "the text's last line rests at the view's bottom";
    // Sixty notches up against the 31 made downwards, so the pane has to stop by its limit and not
    // because the counts cancel out.
    for (int i = 0; i < 60; ++i)
        h.engine().director().handleWheel(over, wick::Vec2(0.f, 1.f));
    EXPECT_FLOAT_EQ(pane->getContentOffset().y, top) << "and back up, it stops at the first line";
    // End and Home do the same from the keyboard.
    h.key(wick::KeyCode::End);
    EXPECT_FLOAT_EQ(pane->getContentOffset().y, 0.f);
    h.key(wick::KeyCode::Home);
    EXPECT_FLOAT_EQ(pane->getContentOffset().y, top);
}

// Backspace edits text only: after a search (the box no longer focused) it leaves nothing.
TEST(DictionarySearch, BackspaceAfterASearchStaysOnTheScreen) {
    AppHarness h;
    auto* s = openSearch(h);
    h.tapNode(s->searchBox());
    h.type("龙");
    h.tapNode(s->searchButton());
    h.advance(0.1);
    // Clears the sounds of typing and searching, so that any sound found later would come from
    // Backspace.
    h.takeEffects();
    h.key(wick::KeyCode::Backspace);
    // The same wait as after the back key below, enough for a scene change to show if Backspace
    // had caused one.
    h.advance(1.2);
    EXPECT_EQ(h.sceneClass(), "Game100SearchSence");
    EXPECT_TRUE(h.takeEffects().empty());
    h.back();
    h.advance(1.2);
    EXPECT_EQ(h.sceneClass(), "GateSence") << "the back key still leaves";
}
