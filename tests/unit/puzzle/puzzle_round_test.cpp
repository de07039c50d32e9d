/*
 * Plays rounds of the idiom puzzle without any scene. Touches, clock ticks and message ends are
 * fed to a PuzzleRound, and a listener turns what it reports into a line of words that the tests
 * compare, so order matters as much as content. The shuffle is replaced by fixed draws, which
 * makes tile numbers predictable. A round moves between choosing, checking, explaining and hinting
 * until it is won or lost, and a filled choice stays in checking until finishRound is called.
 */
#include "puzzle/puzzle_round.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Hits = PuzzleRound::Hits;

// Writes what the round reports as a trace of short words.
class Trace final : public PuzzleRound::Listener {
public:
    // Words are separated by one space and stay here until take() is called.
    std::string log;
    // What explain() answers: whether the idiom has an explanation to show.
    bool explanationFound = true;

    // Returns the words so far and empties the log, so the next check sees only what came after.
    // Tests also call it just to drop the words of their setup.
    std::string take() { return std::exchange(log, {}); }

    void accepted() override { add("click"); }
    void refused() override { add("wrong"); }
    void tileChosen(int position, int slot) override { add("chosen " + n(position) + ">" + n(slot)); }
    void tileUnchosen(int position) override { add("unchosen " + n(position)); }
    void checkStarted(Answer answer) override { add(answer == Answer::Right ? "check right" : "check wrong"); }
    void tileHandedBack(int position) override { add("back " + n(position)); }
    void tileFound(int position) override { add("found " + n(position)); }
    // Only a gain needs a sign added, since to_string writes the minus itself: 10 gives "points
    // +10" and -30 gives "points -30".
    void pointsChanged(int delta) override { add(std::string("points ") + (delta > 0 ? "+" : "") + n(delta)); }
    // The name is logged even when the answer is false. With false the round shows no panel and
    // goes straight on, which lets a test find several idioms in a row.
    bool explain(const std::string& name) override {
        add("explain " + name);
        return explanationFound;
    }
    void panelClosed() override { add("panel-closed"); }
    void hintPressed() override { add("press"); }
    void hintRefused() override { add("blink"); }
    // The four texts are joined without spaces, so a hint reads as one idiom in the trace.
    void hintShown(const std::array<std::string, PuzzleRound::kSlots>& t) override {
        add("hint " + t[0] + t[1] + t[2] + t[3]);
    }
    void hintClosed() override { add("hint-closed"); }
    void ticking() override { add("tick"); }
    void won(Win win) override { add(win == Win::First ? "won first" : "won again"); }
    void lost() override { add("lost"); }
    void leave(int page) override { add("leave " + n(page)); }

private:
    static std::string n(int v) { return std::to_string(v); }
    void add(const std::string& word) { log += log.empty() ? word : " " + word; }
};

// The draws of a generator, in turn, again from the start when they run out.
PuzzleRound::Random draws(std::vector<unsigned> values) {
    // The counter is shared, so copies of the returned function continue one sequence instead of
    // each starting again.
    auto next = std::make_shared<size_t>(0);
    return [values = std::move(values), next]() { return values[(*next)++ % values.size()]; };
}

// Draw i - 1 at step i: every position stays where it is, so tile p shows character p.
PuzzleRound::Random inPlace() {
    // A default argument is evaluated at each call, so every Round built without its own generator
    // gets a counter that starts at 0.
    auto step = std::make_shared<unsigned>(0);
    return [step]() { return (*step)++; };
}

// Level 1's three idioms in this test: the first two share 心 and 意, the first and the third 一.
const std::vector<std::string> kLevel1 = {"一", "心", "一", "意", "三", "心", "二", "意", "一", "石", "二", "鸟"};

// Nine idioms for a level of 36 tiles, all characters different.
std::vector<std::string> nineIdioms() {
    std::vector<std::string> texts;
    texts.reserve(36);
    // Tile p shows 字 followed by p - 1 when nothing is moved. As no text repeats, idiom k can be
    // built only from its own four tiles.
    for (int i = 0; i < 36; ++i)
        texts.push_back(std::string("字") + std::to_string(i));
    return texts;
}

// A round together with the listener it reports to. The trace is declared first so that it is
// built before the round and destroyed after it; swapping the two members would leave the round
// with a listener that is already gone.
struct Round {
    Trace trace;
    std::unique_ptr<PuzzleRound> round;
    explicit Round(int level = 1, int finished = 0, int points = 100, std::vector<std::string> texts = kLevel1,
                   const PuzzleRound::Random& random = inPlace()) {
        round = std::make_unique<PuzzleRound>(level, puzzle_levels::Progress{finished, points}, std::move(texts),
                                              random, trace);
    }
    // Gives the tests r->... for the puzzle itself, while r. reaches the helpers and the trace.
    PuzzleRound* operator->() { return round.get(); }
    void tap(int tile) { round->touch(Hits{.tile = tile}); }
    void taps(std::initializer_list<int> tiles) {
        for (int t : tiles)
            tap(t);
    }
    void hint() { round->touch(Hits{.help = true}); }
    // Finds idiom k with its own tiles (in place: tiles 4k-3 to 4k) and ends its round message.
    void find(int k) {
        // The fourth tap fills the last slot and starts the check; finishRound then stands for the
        // end of the message. For k = 3 the tiles are 9 to 12. If the listener has an explanation,
        // the panel is open afterwards and must be closed before the next find.
        taps({4 * k - 3, 4 * k - 2, 4 * k - 1, 4 * k});
        round->finishRound(PuzzleRound::Listener::Answer::Right);
    }
};

TEST(PuzzleRound, ShuffleExchangesEachPositionOnceWithOneDrawnFromTheWholeRange) {
    // Step 1 draws 11 (position 12), step 3 draws 0 (position 1, already placed), step 4 draws 27,
    // which is 3 modulo 12 (position 4 itself); the other steps draw their own position.
    Round r(1, 0, 100, kLevel1, draws({11, 1, 0, 27, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Step 1 puts 12 at position 1 and 1 at position 12. Step 3 exchanges positions 3 and 1, so 3
    // comes to the front and 12 goes to position 3. Nothing moves after that.
    const std::vector<int> expected = {3, 2, 12, 4, 5, 6, 7, 8, 9, 10, 11, 1};
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(r->answerId(p), expected[static_cast<size_t>(p - 1)]) << p;
        EXPECT_EQ(r->answerText(p), kLevel1[static_cast<size_t>(r->answerId(p) - 1)]) << "text moves with its number";
    }
    // Every character of the level lies on exactly one tile, at any level size.
    Round big(6, 0, 100, nineIdioms(), draws({7, 300, 2, 35, 18, 1000003}));
    std::vector<int> seen(36, 0);
    // answerId counts through the whole game, and level 6 begins at 109, so the first number is
    // subtracted to index the 36 counters. A lost or doubled character would leave a counter at 0
    // or 2.
    for (int p = 1; p <= big->tileCount(); ++p)
        ++seen[static_cast<size_t>(big->answerId(p) - big->gateFirstFontId())];
    EXPECT_EQ(big->gateFirstFontId(), 109);
    EXPECT_EQ(big->gateChengYuNum(), 9);
    EXPECT_EQ(seen, std::vector<int>(36, 1));
}

TEST(PuzzleRound, SlotsFillLowestFirstAndTheGuessIsReadInSlotOrder) {
    Round r;
    r.taps({1, 2, 3}); // 一 心 一
    r.tap(2);          // 心 out: slot 2 is free again
    // 0 marks an empty slot, which works because tiles are numbered from 1.
    EXPECT_EQ(r->slotFont(2), 0);
    r.tap(4); // 意 goes to slot 2
    EXPECT_EQ(r->slotFont(2), 4);
    r.tap(2); // 心 into slot 4: 一 意 一 心, whatever the order of the taps
    EXPECT_EQ(r.trace.take(), "click chosen 1>1 click chosen 2>2 click chosen 3>3 click unchosen 2 click chosen 4>2 "
                              "click chosen 2>4 check wrong");
    EXPECT_TRUE(r->isChecking());
    r->finishRound(PuzzleRound::Listener::Answer::Wrong);
    // The slots held tiles 1, 4, 3 and 2, and that order is followed, not the order of the taps.
    EXPECT_EQ(r.trace.take(), "back 1 back 4 back 3 back 2") << "handed back in slot order";
    EXPECT_FALSE(r->isChecking());
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(r->slotFont(s), 0);
    // A wrong guess costs no points.
    EXPECT_EQ(r->point(), 100);
}

TEST(PuzzleRound, AnIdiomIsRightByItsTextsEvenFromTheTilesOfAnother) {
    Round r;
    // Tiles 2 and 4 stay on the board in place of 6 and 8. A check by tile number would call this
    // guess wrong.
    r.taps({1, 6, 3, 8}); // 一 and 一 of the first idiom, 心 and 意 of the second
    EXPECT_EQ(r.trace.take(), "click chosen 1>1 click chosen 6>2 click chosen 3>3 click chosen 8>4 check right");
    r->finishRound(PuzzleRound::Listener::Answer::Right);
    EXPECT_EQ(r.trace.take(), "found 1 found 6 found 3 found 8 points +10 explain 一心一意");
    EXPECT_EQ(r->chengYuName(), "一心一意");
    EXPECT_TRUE(r->isPanelShowing());
    // While the panel shows, tiles are refused, so it has to be closed before the next idiom can
    // be tapped.
    r->touch(Hits{.panel = true});
    r.trace.take();
    // The second idiom takes the first idiom's 心 and 意, which are still on the board.
    r.taps({5, 2, 7, 4});
    EXPECT_EQ(r.trace.take(), "click chosen 5>1 click chosen 2>2 click chosen 7>3 click chosen 4>4 check right");
    r->finishRound(PuzzleRound::Listener::Answer::Right);
    // 0 means that no tile left on the board shows the text. For 一 only tile 9 is left, since 1
    // and 3 went with the first idiom.
    EXPECT_EQ(r->getFontPositionId("心"), 0) << "both 心 are gone";
    EXPECT_EQ(r->getFontPositionId("一"), 9);
}

TEST(PuzzleRound, AFoundIdiomGainsTenOnlyOnALevelNotWonBeforeAndThePointsStopAtTheGreatestInt) {
    // The reported change is what was really added: from INT_MAX - 3 only 3 fit, so the trace says
    // +3, and at INT_MAX nothing is added and no change is reported.
    const struct {
        int finished;
        int points;
        int pointAfter;
        const char* trace;
    } cases[] = {
        {0, 100, 110, "found 1 found 2 found 3 found 4 points +10 explain 一心一意"},
        {1, 100, 100, "found 1 found 2 found 3 found 4 explain 一心一意"},
        {5, 100, 100, "found 1 found 2 found 3 found 4 explain 一心一意"},
        {0, INT_MAX - 3, INT_MAX, "found 1 found 2 found 3 found 4 points +3 explain 一心一意"},
        {0, INT_MAX, INT_MAX, "found 1 found 2 found 3 found 4 explain 一心一意"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.finished) + " won, " + std::to_string(c.points) + " points");
        Round r(1, c.finished, c.points);
        // The taps are written out instead of using find(), so that their words can be dropped
        // before the end of the message is traced.
        r.taps({1, 2, 3, 4});
        r.trace.take();
        r->finishRound(PuzzleRound::Listener::Answer::Right);
        EXPECT_EQ(r.trace.take(), c.trace);
        EXPECT_EQ(r->point(), c.pointAfter);
    }
}

TEST(PuzzleRound, HintsNeedThirtyPointsEverywhereAndCostThemOnlyOnNewLevels) {
    // Having 30 points is a condition on won levels too, although nothing is taken there. Points
    // gained during the setup count: two found idioms make 120, and the hint leaves 90. A request
    // that is refused or ignored costs nothing, so a second press with the dialog open stays at
    // 70.
    const struct {
        const char* name;
        int finished, points;
        std::function<void(Round&)> before;
        const char* trace;
        int pointAfter;
        bool dialog;
    } cases[] = {
        {"30 on a new level", 0, 30, nullptr, "press click hint 一心一意 points -30", 0, true},
        {"29 on a new level", 0, 29, nullptr, "press wrong blink", 29, false},
        {"30 on a won level: free", 1, 30, nullptr, "press click hint 一心一意", 30, true},
        {"29 on a won level", 1, 29, nullptr, "press wrong blink", 29, false},
        {"a partial choice is handed back", 0, 100,
         [](Round& r) {
             r.taps({9, 2});
         },
         "press click back 9 back 2 hint 一心一意 points -30", 70, true},
        {"the first idiom whose characters are all on the board", 0, 100,
         [](Round& r) {
             // Without an explanation no panel opens; an open one would swallow the hint press.
             r.trace.explanationFound = false;
             r.find(1), r.find(3);
         },
         "press click hint 三心二意 points -30", 90, true},
        // One 一 is left: the found 一心一意 cannot be built again, so it is not the hint.
        {"one tile cannot stand for two equal characters", 0, 100,
         [](Round& r) {
             // After this find the board still has 一, 心 and 意 once each, so a test for mere
             // presence would wrongly offer 一心一意 again.
             r.trace.explanationFound = false;
             r.find(1);
         },
         "press click hint 三心二意 points -30", 80, true},
        {"dialog already open", 0, 100, [](Round& r) { r.hint(); }, "press wrong", 70, true},
        {"while checking", 0, 100,
         [](Round& r) {
             r.taps({1, 2, 3, 4});
         },
         "", 100, false},
        {"while the panel shows", 0, 100, [](Round& r) { r.find(1); }, "", 110, false},
        {"after the end", 0, 100, [](Round& r) { r.round->timeUp(); }, "", 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Round r(1, c.finished, c.points);
        // Calling an empty std::function throws, so cases without a setup are skipped here.
        if (c.before)
            c.before(r);
        r.trace.take();
        r.hint();
        EXPECT_EQ(r.trace.take(), c.trace);
        EXPECT_EQ(r->point(), c.pointAfter);
        EXPECT_EQ(r->isHelpShowing(), c.dialog);
        if (c.dialog) {
            for (int s = 1; s <= 4; ++s)
                EXPECT_EQ(r->slotFont(s), 0) << "no choice stays under a hint";
        }
    }
}

// Every touch rule in every state: the first rule that applies decides, whatever else was hit.
TEST(PuzzleRound, TouchRulesApplyInTheirOrderInEveryState) {
    using State = PuzzleRound::State;
    // Each entry brings a new round into one state using only normal play. The order must match
    // the columns of the expected traces below.
    const struct {
        State state;
        std::function<void(Round&)> reach;
    } states[] = {
        {State::Choosing, [](Round&) {}},
        {State::Checking,
         [](Round& r) {
             r.taps({1, 2, 3, 4});
         }},
        {State::Explaining, [](Round& r) { r.find(1); }},
        {State::Hinting, [](Round& r) { r.hint(); }},
        {State::Won,
         [](Round& r) {
             r.trace.explanationFound = false;
             r.find(1), r.find(2), r.find(3);
         }},
        {State::Lost, [](Round& r) { r.round->timeUp(); }},
    };
    // A help hit settles the touch even where nothing happens: over a tile it is silent while
    // checking, where the tile alone would give "wrong". The dialog and panel areas count only
    // while they are open, so during choosing the tile beneath is taken. After the end only the
    // back button answers in these cases.
    const struct {
        const char* name;
        Hits hits;
        const char* expected[6]; // by state, in the order above
    } touches[] = {
        {"back over a tile",
         {.back = true, .help = true, .tile = 5},
         {"click leave 1", "click leave 1", "click leave 1", "click leave 1", "click leave 1", "click leave 1"}},
        // The panel lies over the back button's place: while it shows, a tap on it closes it.
        {"the panel over the back button",
         {.back = true, .panel = true},
         {"click leave 1", "click leave 1", "click panel-closed", "click leave 1", "click leave 1", "click leave 1"}},
        {"hint over a tile",
         {.help = true, .tile = 5},
         {"press click hint 一心一意 points -30", "", "", "press wrong", "", ""}},
        {"the dialog's place over a tile",
         {.helpDialog = true, .tile = 5},
         {"click chosen 5>1", "wrong", "wrong", "click hint-closed", "", ""}},
        {"the panel's place over a tile",
         {.panel = true, .tile = 5},
         {"click chosen 5>1", "wrong", "click panel-closed", "wrong", "", ""}},
        {"a tile", {.tile = 5}, {"click chosen 5>1", "wrong", "wrong", "wrong", "", ""}},
        {"nothing", {}, {"", "wrong", "wrong", "wrong", "", ""}},
    };
    for (size_t s = 0; s < std::size(states); ++s) {
        for (const auto& t : touches) {
            SCOPED_TRACE(testing::Message() << "state " << s << ", " << t.name);
            // A touch can change the state, so each of the 42 combinations gets its own round.
            Round r;
            states[s].reach(r);
            // Stops here if the setup missed its state, since the traces compared below would then
            // mean nothing.
            ASSERT_EQ(r->state(), states[s].state);
            r.trace.take();
            r->touch(t.hits);
            EXPECT_EQ(r.trace.take(), t.expected[s]);
        }
    }
}

TEST(PuzzleRound, TheLastExplanationHoldsTheWinUntilItIsClosed) {
    Round r;
    // Closing the panel returns the round to choosing; without it the tiles of the next idiom
    // would be refused.
    r.find(1), r->touch(Hits{.panel = true});
    r.find(2), r->touch(Hits{.panel = true});
    r.find(3);
    // isGameWin is already true once all idioms are found, while isGameOver waits for the panel to
    // close.
    EXPECT_TRUE(r->isGameWin());
    EXPECT_FALSE(r->isGameOver()) << "no win while the panel shows";
    r.trace.take();
    r->touch(Hits{.panel = true});
    EXPECT_EQ(r.trace.take(), "click panel-closed won first");
    EXPECT_EQ(r->state(), PuzzleRound::State::Won);
    // Three idioms at 10 points each on top of the starting 100.
    EXPECT_EQ(r->point(), 130);
    r->timeUp();
    EXPECT_EQ(r.trace.take(), "") << "a won level cannot be lost";

    // Without an explanation the win comes with the round's end.
    Round plain;
    plain.trace.explanationFound = false;
    plain.find(1), plain.find(2), plain.find(3);
    // The trace still holds all three rounds, so only its closing words are looked for.
    EXPECT_NE(plain.trace.take().find("explain 一石二鸟 won first"), std::string::npos);
}

TEST(PuzzleRound, TheClockRunningOutFirstLosesTheLevelAndTheEndLeavesOnTheThirdTick) {
    Round r;
    r.find(1), r->touch(Hits{.panel = true});
    r.find(2), r->touch(Hits{.panel = true});
    r.find(3);
    r.trace.take();
    // The first 290 ticks report nothing; the 291st and 292nd are each passed on to the listener.
    for (int i = 0; i < 290; ++i)
        r->tick();
    EXPECT_EQ(r.trace.take(), "") << "silent until ten seconds are left";
    r->tick();
    r->tick();
    EXPECT_EQ(r.trace.take(), "tick tick");
    // All idioms are found but the panel still holds back the win, so the clock can still take the
    // level.
    r->timeUp();
    EXPECT_EQ(r.trace.take(), "lost");
    r->touch(Hits{.panel = true});
    EXPECT_EQ(r.trace.take(), "click panel-closed") << "closed, but no win follows";
    // The ticks that lead out are counted from the end of the level: two pass silently and the
    // third leaves.
    r->tick();
    r->tick();
    EXPECT_EQ(r.trace.take(), "");
    r->tick();
    EXPECT_EQ(r.trace.take(), "leave 1");
    r->tick();
    // Once the round has left, neither a further tick nor the back key may leave again.
    r->keyback();
    EXPECT_EQ(r.trace.take(), "") << "left once";
}

TEST(PuzzleRound, ARoundMessageEndingAfterTheLossStillCountsButNeverWins) {
    Round r;
    r.trace.explanationFound = false;
    r.find(1), r.find(2);
    r.taps({9, 10, 11, 12});
    // The third idiom is complete but its message is still running when time ends.
    r->timeUp();
    r.trace.take();
    r->finishRound(PuzzleRound::Listener::Answer::Right);
    // The points and the explanation come as usual, yet no "won" follows although all three idioms
    // are found.
    EXPECT_EQ(r.trace.take(), "found 9 found 10 found 11 found 12 points +10 explain 一石二鸟");
    EXPECT_EQ(r->point(), 130);
    EXPECT_EQ(r->state(), PuzzleRound::State::Lost);
}

TEST(PuzzleRound, TheWayBackAfterTheEndFollowsTheOutcomeAndBackFollowsTheLevel) {
    const struct {
        int level;
        bool win;
        const char* trace;
    } cases[] = {{35, false, "lost leave 1"},
                 {35, true, "won first leave 2"},
                 {36, false, "lost leave 2"},
                 {70, true, "won first leave 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // With level - 1 levels finished this is the first win, hence "won first". Level 35 is the
        // case where the outcome decides the page.
        Round r(c.level, c.level - 1, 100, nineIdioms());
        r.trace.explanationFound = false;
        if (c.win) {
            for (int k = 1; k <= 9; ++k)
                r.find(k);
        } else {
            r->timeUp();
        }
        for (int i = 0; i < 3; ++i)
            r->tick();
        const std::string trace = r.trace.take();
        // A win is preceded by the words of nine rounds, so the comparison starts at the outcome.
        // If that word never came, substr would throw and the test would fail.
        EXPECT_EQ(trace.substr(trace.find(c.win ? "won" : "lost")), c.trace);
    }
    // Leaving in mid-game goes to the level's own page: 35 gives 1 and 36 gives 2.
    for (int level : {1, 35, 36, 70}) {
        Round r(level, 0, 100, nineIdioms());
        r->keyback();
        EXPECT_EQ(r.trace.take(), "click leave " + std::to_string(puzzle_levels::pageOf(level)));
    }
}

} // namespace
