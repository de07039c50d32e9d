#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "puzzle/puzzle_levels.h"

// The rules of one puzzle level, without a screen: the level's characters shuffled over its tiles,
// four slots filled by taps, the check by text, points, hints, the clock's ticks, win, loss and the
// way back. The puzzle scene hands in what a touch hit and the clock's events, and shows what the
// rules report through the Listener; a test drives it the same way with a recording listener and a
// fixed random sequence.
//
// Tiles are numbered 1 to tileCount() (the tile position); characters by their catalogue number
// (first to last of the level); slots 1 to 4, 0 meaning empty. Points: +10 for each idiom found and
// -30 for each hint, both only on a level not won before; a hint needs 30 points on every level.
// The total stops at the greatest int rather than wrap.
//
// Main thread only. The listener must outlive the round; its calls come synchronously from the
// round's operations, in the order the rules give.
class PuzzleRound {
public:
    static constexpr int kSlots = 4;
    static constexpr int kPointsPerIdiom = 10;
    static constexpr int kHintCost = 30;
    static constexpr int kClockSeconds = 300;
    // Ticks sound once a second from the tick that finds this many seconds left.
    static constexpr int kTickingFrom = 10;
    // Clock ticks between the end of the level and the way back.
    static constexpr int kTicksBeforeLeaving = 3;

    // One draw of a pseudo-random generator: any value; the shuffle takes it modulo the tile count.
    using Random = std::function<unsigned()>;

    enum class State { Choosing, Checking, Explaining, Hinting, Won, Lost };

    // What the screen shows or plays when the rules say so.
    class Listener {
    public:
        // Whether the four characters in the slots spell one of the level's idioms.
        enum class Answer { Right, Wrong };
        // Whether a won level had been won before: only a first win stores the progress.
        enum class Win { First, Again };

        virtual ~Listener() = default;
        // A tap was accepted (the click) or refused (the wrong-tap sound).
        virtual void accepted() = 0;
        virtual void refused() = 0;
        // A tile went into `slot`, or out of its slot.
        virtual void tileChosen(int position, int slot) = 0;
        virtual void tileUnchosen(int position) = 0;
        // All four slots are full (slotPosition() gives their tiles) and the check begins: the round
        // message runs and must end with finishRound(answer).
        virtual void checkStarted(Answer answer) = 0;
        // A chosen tile goes back to plain (after a wrong answer or before a hint).
        virtual void tileHandedBack(int position) = 0;
        // A tile of the idiom just found: hidden for the rest of the level.
        virtual void tileFound(int position) = 0;
        // point() has just changed by `delta` (+10 for an idiom, less where the total stops at the
        // greatest int; -30 for a hint).
        virtual void pointsChanged(int delta) = 0;
        // The idiom `name` was found: look up and show its explanation. True when the panel is now
        // on show; it then stays until tapped.
        virtual bool explain(const std::string& name) = 0;
        virtual void panelClosed() = 0;
        // The hint button was pressed while a hint could be asked for.
        virtual void hintPressed() = 0;
        // Fewer than 30 points: the point display should draw the eye.
        virtual void hintRefused() = 0;
        // The hint dialog opens with the idiom's four characters.
        virtual void hintShown(const std::array<std::string, kSlots>& texts) = 0;
        virtual void hintClosed() = 0;
        // A clock tick in the last ten seconds.
        virtual void ticking() = 0;
        // The level ended. Win::First: the level had not been won before, so the progress is to
        // be stored (level() and point()).
        virtual void won(Win win) = 0;
        virtual void lost() = 0;
        // Leave for the level selection on `page`. Called at most once.
        virtual void leave(int page) = 0;
    };

    // What the screen found under a touch-began point.
    struct Hits {
        bool back = false;       // the back button's box
        bool help = false;       // the hint button's box
        bool helpDialog = false; // the open hint dialog's box
        bool panel = false;      // the box of the explanation panel on show
        int tile = 0;            // the first visible tile whose box holds the point; 0 for none
    };

    // A round of `level` for a player with `progress`. `texts` are the level's character texts in
    // catalogue order (puzzle_levels::charRange(level)); missing ones are empty texts. The tiles
    // are shuffled here with `random`.
    PuzzleRound(int level, puzzle_levels::Progress progress, std::vector<std::string> texts, const Random& random,
                Listener& listener);

    // --- events from the screen
    // A touch began; the rules apply in their order (the panel while it shows, back, hint,
    // dialog, end, busy, tile).
    void touch(const Hits& hits);
    // The back button or key: allowed at any moment, stores nothing.
    void keyback();
    // The round message ended; `answer` is what checkStarted reported.
    void finishRound(Listener::Answer answer);
    // The clock bar reached its end.
    void timeUp();
    // The once-a-second clock tick.
    void tick();

    // --- the rules' own queries, by their given names
    [[nodiscard]] bool fontIsSelected(int fontId) const;
    // The first empty slot, or 0 when all are full.
    [[nodiscard]] int getNullIndexFromcurrentSelectFontIdMap() const;
    [[nodiscard]] bool isCurrentSelectFontIdMapFull() const;
    // True when the four slots, read in slot order, spell an idiom of the level by text.
    [[nodiscard]] bool isRoundRight() const;
    // The first tile still on the board that shows `text`, or 0.
    [[nodiscard]] int getFontPositionId(const std::string& text) const;
    // No tile is left on the board.
    [[nodiscard]] bool isGameWin() const;

    // --- state
    [[nodiscard]] int level() const { return m_level; }
    [[nodiscard]] int finishGateId() const { return m_finished; }
    [[nodiscard]] int point() const { return m_point; }
    [[nodiscard]] int gateFirstFontId() const { return m_range.first; }
    [[nodiscard]] int gateLastFontId() const { return m_range.last; }
    [[nodiscard]] int gateChengYuNum() const { return m_range.count / puzzle_levels::kIdiomLength; }
    [[nodiscard]] int tileCount() const { return m_range.count; }
    // Text and character number shown by tile `position` (1..tileCount()).
    [[nodiscard]] const std::string& answerText(int position) const { return m_answerText[index(position)]; }
    [[nodiscard]] int answerId(int position) const { return m_answerId[index(position)]; }
    [[nodiscard]] bool isFound(int position) const { return m_found[index(position)]; }
    // Character number in `slot` (1..4), 0 when empty; the slot's tile once all four are full.
    [[nodiscard]] int slotFont(int slot) const { return m_slotFont[slotIndex(slot)]; }
    [[nodiscard]] int slotPosition(int slot) const { return m_slotPosition[slotIndex(slot)]; }
    [[nodiscard]] const std::string& chengYuName() const { return m_chengYuName; }
    [[nodiscard]] bool isChecking() const { return m_checking; }
    [[nodiscard]] bool isHelpShowing() const { return m_helpShowing; }
    [[nodiscard]] bool isPanelShowing() const { return m_panelShowing; }
    [[nodiscard]] bool isGameOver() const { return m_gameOver; }
    [[nodiscard]] bool isWin() const { return m_win; }
    [[nodiscard]] int leftTime() const { return m_leftTime; }
    [[nodiscard]] int gameOverTicks() const { return m_gameOverTicks; }
    [[nodiscard]] bool hasLeft() const { return m_left; }
    [[nodiscard]] State state() const;

private:
    void closePanel();
    [[nodiscard]] size_t index(int position) const;
    [[nodiscard]] size_t slotIndex(int slot) const;
    [[nodiscard]] const std::string& charText(int fontId) const;
    void randomSelectAnswerMapOrder(const Random& random);
    void chooseTile(int position);
    void setNullFromSelectFontMap(int fontId);
    void putDataToCurrentSelectPositionIdMap();
    void startValidate();
    void resetSelectData();
    void clearSlots();
    void hintRules();
    void showHelp();
    // The first tile on the board that shows `text` and is not in `taken`, or 0.
    [[nodiscard]] int freeTileShowing(const std::string& text, const std::vector<int>& taken) const;
    void runGameWin();
    void leave(int page);

    Listener& m_listener;
    int m_level;
    int m_finished;
    int m_point;
    puzzle_levels::CharRange m_range;
    std::vector<std::string> m_texts; // by character number - first
    std::vector<std::string> m_answerText;
    std::vector<int> m_answerId;
    std::vector<bool> m_found;
    std::array<int, kSlots> m_slotFont{};
    std::array<int, kSlots> m_slotPosition{};
    std::string m_chengYuName;
    bool m_checking = false;
    bool m_helpShowing = false;
    bool m_panelShowing = false;
    bool m_gameOver = false;
    bool m_win = false;
    bool m_left = false;
    int m_leftTime = kClockSeconds;
    int m_gameOverTicks = 0;
};
