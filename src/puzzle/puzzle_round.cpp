#include "puzzle/puzzle_round.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

PuzzleRound::PuzzleRound(int level, puzzle_levels::Progress progress, std::vector<std::string> texts,
                         const Random& random, Listener& listener)
    : m_listener(listener), m_level(level), m_finished(progress.finished), m_point(progress.points),
      m_range(puzzle_levels::charRange(level)), m_texts(std::move(texts)) {
    const auto count = static_cast<size_t>(m_range.count);
    m_texts.resize(count);
    m_answerText = m_texts;
    m_answerId.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_answerId[i] = m_range.first + static_cast<int>(i);
    m_found.assign(count, false);
    randomSelectAnswerMapOrder(random);
}

size_t PuzzleRound::index(int position) const {
    assert(position >= 1 && position <= m_range.count && "PuzzleRound: tile position out of range");
    return static_cast<size_t>(position - 1);
}

size_t PuzzleRound::slotIndex(int slot) const {
    assert(slot >= 1 && slot <= kSlots && "PuzzleRound: slot out of range");
    return static_cast<size_t>(slot - 1);
}

const std::string& PuzzleRound::charText(int fontId) const {
    static const std::string kNone;
    const int i = fontId - m_range.first;
    return i >= 0 && i < m_range.count ? m_texts[static_cast<size_t>(i)] : kNone;
}

// Each position is exchanged once with a position drawn from the whole range (not from the part not
// yet placed); text and number always move together.
void PuzzleRound::randomSelectAnswerMapOrder(const Random& random) {
    const auto n = static_cast<unsigned>(m_answerId.size());
    for (unsigned i = 0; i < n; ++i) {
        const unsigned k = random() % n;
        if (k != i) {
            std::swap(m_answerText[i], m_answerText[k]);
            std::swap(m_answerId[i], m_answerId[k]);
        }
    }
}

PuzzleRound::State PuzzleRound::state() const {
    if (m_gameOver)
        return m_win ? State::Won : State::Lost;
    if (m_panelShowing)
        return State::Explaining;
    if (m_helpShowing)
        return State::Hinting;
    if (m_checking)
        return State::Checking;
    return State::Choosing;
}

void PuzzleRound::touch(const Hits& hits) {
    // The explanation panel covers the back button's place and says "tap to close": a tap inside
    // it closes it, and the round goes on.
    if (m_panelShowing && hits.panel) {
        closePanel();
        return;
    }
    if (hits.back) {
        keyback();
        return;
    }
    if (hits.help) {
        hintRules();
        return;
    }
    if (m_helpShowing && hits.helpDialog) {
        m_listener.accepted();
        m_helpShowing = false;
        m_listener.hintClosed();
        return;
    }
    if (m_gameOver)
        return;
    if (m_checking || m_helpShowing || m_panelShowing) {
        m_listener.refused();
        return;
    }
    chooseTile(hits.tile);
}

void PuzzleRound::chooseTile(int position) {
    if (position < 1 || position > m_range.count || isFound(position))
        return;
    m_listener.accepted();
    const int f = answerId(position);
    if (fontIsSelected(f)) {
        m_listener.tileUnchosen(position);
        setNullFromSelectFontMap(f);
        return;
    }
    // Slots fill lowest first: the reading order of a guess is the slot order, not the tap order.
    if (const int s = getNullIndexFromcurrentSelectFontIdMap(); s != 0) {
        m_slotFont[slotIndex(s)] = f;
        m_listener.tileChosen(position, s);
    }
    startValidate();
}

bool PuzzleRound::fontIsSelected(int fontId) const {
    return std::find(m_slotFont.begin(), m_slotFont.end(), fontId) != m_slotFont.end();
}

int PuzzleRound::getNullIndexFromcurrentSelectFontIdMap() const {
    for (int s = 1; s <= kSlots; ++s)
        if (slotFont(s) == 0)
            return s;
    return 0;
}

bool PuzzleRound::isCurrentSelectFontIdMapFull() const { return getNullIndexFromcurrentSelectFontIdMap() == 0; }

void PuzzleRound::setNullFromSelectFontMap(int fontId) {
    for (int& f : m_slotFont)
        if (f == fontId)
            f = 0;
}

// Slots left empty keep the position they had.
void PuzzleRound::putDataToCurrentSelectPositionIdMap() {
    for (int j = 1; j <= m_range.count; ++j)
        for (int i = 1; i <= kSlots; ++i)
            if (answerId(j) == slotFont(i))
                m_slotPosition[slotIndex(i)] = j;
}

void PuzzleRound::startValidate() {
    if (!isCurrentSelectFontIdMapFull())
        return;
    m_checking = true;
    putDataToCurrentSelectPositionIdMap();
    m_listener.checkStarted(isRoundRight() ? Listener::Answer::Right : Listener::Answer::Wrong);
}

// By text, not by tile: where two idioms share a character either tile serves, and an idiom already
// found counts again if duplicate characters spell it once more.
bool PuzzleRound::isRoundRight() const {
    for (int off = m_range.first; off <= m_range.last; off += puzzle_levels::kIdiomLength) {
        bool same = true;
        for (int i = 0; i < kSlots && same; ++i)
            same = charText(off + i) == charText(slotFont(i + 1));
        if (same)
            return true;
    }
    return false;
}

int PuzzleRound::getFontPositionId(const std::string& text) const { return freeTileShowing(text, {}); }

bool PuzzleRound::isGameWin() const {
    return std::none_of(m_found.begin(), m_found.end(), [](bool f) { return !f; });
}

void PuzzleRound::resetSelectData() {
    for (int s = 1; s <= kSlots; ++s)
        if (const int p = slotPosition(s); p != 0)
            m_listener.tileHandedBack(p);
}

void PuzzleRound::clearSlots() {
    m_slotFont.fill(0);
    m_slotPosition.fill(0);
}

void PuzzleRound::finishRound(Listener::Answer answer) {
    if (answer == Listener::Answer::Right) {
        m_chengYuName.clear();
        for (int s = 1; s <= kSlots; ++s) {
            const int p = slotPosition(s);
            m_found[index(p)] = true;
            m_chengYuName += answerText(p);
            m_listener.tileFound(p);
        }
        if (m_level > m_finished) {
            // The points stop at the greatest int instead of wrapping to a negative total.
            const int gained = std::min(kPointsPerIdiom, std::numeric_limits<int>::max() - m_point);
            m_point += gained;
            if (gained > 0)
                m_listener.pointsChanged(gained);
        }
        if (m_listener.explain(m_chengYuName))
            m_panelShowing = true;
    } else {
        resetSelectData();
    }
    clearSlots();
    m_checking = false;
    if (!m_panelShowing && isGameWin() && !m_gameOver)
        runGameWin();
}

void PuzzleRound::hintRules() {
    if (m_gameOver || m_checking || m_panelShowing)
        return;
    m_listener.hintPressed();
    if (m_point >= kHintCost) {
        if (m_helpShowing) {
            m_listener.refused();
            return;
        }
        m_listener.accepted();
        showHelp();
        return;
    }
    m_listener.refused();
    m_listener.hintRefused();
}

// The hint is the first idiom of the level, in catalogue order, whose characters all still stand on
// four tiles of the board; a partial choice is handed back first, and stays so when no idiom
// qualifies. Each character takes a tile of its own: one tile standing for both characters of a
// pair would point, for 30 points, at an idiom that cannot be built from the board.
void PuzzleRound::showHelp() {
    putDataToCurrentSelectPositionIdMap();
    resetSelectData();
    clearSlots();
    for (int off = m_range.first; off <= m_range.last; off += puzzle_levels::kIdiomLength) {
        std::array<std::string, kSlots> texts;
        std::vector<int> tiles;
        for (int i = 0; i < kSlots; ++i) {
            texts[static_cast<size_t>(i)] = charText(off + i);
            if (const int p = freeTileShowing(texts[static_cast<size_t>(i)], tiles); p != 0)
                tiles.push_back(p);
            else
                break;
        }
        if (tiles.size() != static_cast<size_t>(kSlots))
            continue;
        m_listener.hintShown(texts);
        if (m_level > m_finished) {
            m_point -= kHintCost;
            m_listener.pointsChanged(-kHintCost);
        }
        m_helpShowing = true;
        return;
    }
}

int PuzzleRound::freeTileShowing(const std::string& text, const std::vector<int>& taken) const {
    for (int p = 1; p <= m_range.count; ++p)
        if (!isFound(p) && answerText(p) == text && std::find(taken.begin(), taken.end(), p) == taken.end())
            return p;
    return 0;
}

void PuzzleRound::runGameWin() {
    m_win = true;
    m_gameOver = true;
    m_listener.won(m_level > m_finished ? Listener::Win::First : Listener::Win::Again);
}

void PuzzleRound::timeUp() {
    if (m_gameOver)
        return;
    m_win = false;
    m_gameOver = true;
    m_listener.lost();
}

void PuzzleRound::tick() {
    if (!m_gameOver) {
        const int old = m_leftTime--;
        if (old <= kTickingFrom)
            m_listener.ticking();
        return;
    }
    if (++m_gameOverTicks == kTicksBeforeLeaving)
        leave(puzzle_levels::returnPage(m_level, m_win ? puzzle_levels::Outcome::Won : puzzle_levels::Outcome::Lost));
}

void PuzzleRound::closePanel() {
    m_listener.accepted();
    m_panelShowing = false;
    m_listener.panelClosed();
    // The last idiom's explanation holds the win back until it is closed.
    if (isGameWin() && !m_gameOver)
        runGameWin();
}

void PuzzleRound::keyback() {
    if (m_left)
        return;
    m_listener.accepted();
    leave(puzzle_levels::pageOf(m_level));
}

// Once only: a back press and the end's own way back may both come before the scene is gone.
void PuzzleRound::leave(int page) {
    if (m_left)
        return;
    m_left = true;
    m_listener.leave(page);
}
