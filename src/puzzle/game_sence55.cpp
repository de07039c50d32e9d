/*
 * Builds the screen of one level and carries events between the player and a PuzzleRound. Touches,
 * the back key, the one-second tick and the end of the progress bar go into the round, which
 * answers through the Listener overrides that change sprites, labels and sounds. A checked answer
 * is settled only when its message animation ends, in addRoundMsgCallBack. init must create the
 * round before the labels and tiles that read it. Tiles and their labels are looked up in two maps
 * keyed by position, counted from 1. Node pointers are borrowed from the scene tree.
 */
#include "puzzle/game_sence55.h"

#include <cstdlib>
#include <utility>

#include "common/animations.h"
#include "common/layout_grid.h"
#include "common/numbers.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "data/resources_db_sqlite_manager.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"
#include "engine/scene/transition.h"
#include "engine/services/user_default.h"
#include "puzzle/game55_gate_sence.h"
#include "puzzle/puzzle_media.h"

int GameSence55::id = 1;

namespace {
constexpr int kGridColumns = 6;
// Enough for the largest level: 9 idioms of 4 characters from level 6 on.
constexpr int kGridCells = 36;
constexpr int kHintPressTag = 55;
// Shared by addSelectFonts and tileHandedBack, so that a label handed back returns to exactly the
// size it was built with.
constexpr float kLabelScale = 0.5f;
const char* const kPlainTile = "game55_select_font_bg.png";
const char* const kSlotTilePrefix = "game55_select_font_bg";
} // namespace

// The id must be set before create(), because init reads it to pick the characters and to number
// the round.
std::shared_ptr<wick::Scene> GameSence55::createScene(int level) {
    id = level;
    return wrapInScene(create());
}

std::shared_ptr<GameSence55> GameSence55::create() { return wick::makeNode<GameSence55>(); }

// Constructor and destructor are defined here, where ResourcesDbSqliteManager is complete; the
// header only declares it, and the unique_ptr member needs the full type to delete it.
GameSence55::GameSence55() = default;
GameSence55::~GameSence55() = default;

bool GameSence55::init() {
    if (!initScene())
        return false;
    Sounds::startSceneMusic("bgmusic_game55.mp3");
    m_dbManager = std::make_unique<ResourcesDbSqliteManager>(wick::Engine::current().files());

    // Level 2, for example, has 6 idioms, so 24 characters; the 3 idioms of level 1 use up 1 to
    // 12, which gives the range 13 to 36.
    const puzzle_levels::CharRange range = puzzle_levels::charRange(id);
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(range.count));
    for (int n = range.first; n <= range.last; ++n)
        texts.push_back(puzzle_levels::charText(*m_dictionary, n));
    // The process-wide generator, seeded from the clock at set-up.
    PuzzleRound::Listener& listener = *this;
    // The listener goes in as a reference made above because the base is private: the conversion
    // is allowed inside this class but not inside make_unique.
    m_round = std::make_unique<PuzzleRound>(
        id, puzzle_levels::loadProgress(wick::Engine::current().userDefault()), std::move(texts),
        [] { return static_cast<unsigned>(std::rand()); }, listener);

    addGridSprite("game55_gamebg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addGridSprite("game55_kuang_top.png", 0.5f, 0.80f, 1.f, 1.f);
    Animations::scaleBigToSmallRepeat(*addGridSprite("game55_clock.png", 0.5f, 0.95f, 1.f, 1.f), 1.1f);
    m_progressBg = addGridSprite("game55_progessbg.png", 0.5f, 0.85f, 0.75f, 0.86f);
    puzzle_media::smooth(m_progressBg);
    m_progressSprite = addGridSprite("game55_progess.png", 0.5f, 0.85f, 0.75f, 0.86f);
    puzzle_media::smooth(m_progressSprite);
    addGridLabel(Numbers::changeIntToString(id), 50, 0.24f, 0.76f);
    m_pointLabel = addGridLabel(Numbers::changeIntToString(m_round->point()), 50, 0.62f, 0.76f);
    m_helpButton = addGridSprite("game55_button_help.png", 0.87f, 0.76f, 0.4f, 0.4f);
    puzzle_media::smooth(m_helpButton);

    // The explanation panel is built once and hidden; showChengYuInfo and closeChengYuInfo only
    // switch its visibility. Its z of 1 puts it over the tiles and their labels at 0.
    m_chengYuInfoBg = addGridSprite("game55_msg_cybg.png", 0.5f, 0.40f, 1.f, 0.9f, 1);
    m_chengYuInfoBg->setVisible(false);
    m_chengYuNameLabel = addGridLabel("", 84, 0.5f, 0.51f, {.z = 1});
    m_chengYuNameLabel->setVisible(false);
    m_chengYuContentLabel = addGridLabel("", 46, 0.52f, 0.28f, {.box = wick::Size(730, 600), .z = 1});
    m_chengYuContentLabel->setVisible(false);

    // Needs the bar's background and sprite from above, since it copies the position of one and
    // draws with the other.
    runProgess();
    initData();
    m_backButton = addGridSprite("btn_fallback.png", 0.06f, 0.69f, 0.7f, 0.7f);

    registerInput();
    schedule([this](float dt) { update(dt); }, 1.0f, "clock");
    return true;
}

// Tiles come first: each label takes its position from the tile already in the map.
void GameSence55::initData() {
    addSelectFontBg(m_round->tileCount());
    addSelectFonts();
}

void GameSence55::addSelectFontBg(int count) {
    // Tile 1 is at the lower left and rows go upwards. Tile 8 has column 7 % 6 = 1 and row 7 / 6 =
    // 1, so it lies at 26 % of the width and 20 % of the height. Positions past 36 stay at (0, 0).
    for (int p = 1; p <= count; ++p) {
        float x = 0.f, y = 0.f;
        if (p <= kGridCells) {
            x = (10.f + 16.f * static_cast<float>((p - 1) % kGridColumns)) / 100.f;
            // NOLINTNEXTLINE(bugprone-integer-division): the row of tile p, a whole number
            y = (10.f + 10.f * static_cast<float>((p - 1) / kGridColumns)) / 100.f;
        }
        wick::Sprite* tile = addGridSprite(kPlainTile, x, y, 1.f, 1.f);
        tile->setTag(p);
        m_selectFontBgMap[p] = tile;
    }
}

// The labels sit one design unit left of and below their tile's centre, above every tile.
void GameSence55::addSelectFonts() {
    // Screen size divided by design size is the length of one design unit, so the shift keeps its
    // proportion on every screen.
    const wick::Vec2 shift(-m_w / wick::kDesignWidth, -m_h / wick::kDesignHeight);
    for (const auto& [p, tile] : m_selectFontBgMap) {
        auto label = wick::Label::createWithSystemFont(nodeContext(), m_round->answerText(p), 64);
        label->setTextColor(wick::Color4B(255, 255, 255, 255));
        label->setScale(kLabelScale * m_w / wick::kDesignWidth, kLabelScale * m_h / wick::kDesignHeight);
        label->setTag(p);
        label->setPosition(tile->getPosition() + shift);
        // The map keeps a bare pointer; addChild on the next line is what keeps the label alive
        // after the local shared pointer ends.
        m_selectFontLabelMap[p] = label.get();
        addChild(label, 0);
    }
}

// Gives null for a position without a tile, which callers test before use.
wick::Sprite* GameSence55::tileBackground(int position) const {
    auto it = m_selectFontBgMap.find(position);
    return it == m_selectFontBgMap.end() ? nullptr : it->second;
}

wick::Label* GameSence55::tileLabel(int position) const {
    auto it = m_selectFontLabelMap.find(position);
    return it == m_selectFontLabelMap.end() ? nullptr : it->second;
}

// The bar empties from the right over the whole clock and never pauses; a win stops it.
void GameSence55::runProgess() {
    // The plain sprite stays in the tree but hidden, as it only supplies the picture for the
    // timer.
    m_progressSprite->setVisible(false);
    auto timer =
        wick::ProgressTimer::create(std::static_pointer_cast<wick::Sprite>(m_progressSprite->shared_from_this()));
    timer->setPosition(m_progressBg->getPosition());
    timer->setScale(0.75f * m_w / wick::kDesignWidth, 0.85f * m_h / wick::kDesignHeight);
    timer->setType(wick::ProgressTimer::Type::Bar);
    timer->setMidpoint(wick::Vec2(1.f, 0.f));
    timer->setBarChangeRate(wick::Vec2(1.f, 0.f));
    timer->setReverseDirection(true);
    m_progressTimer = timer.get();
    addChild(timer, 0);
    // The end of this action, not the one-second tick, reports that time is up. Stopping the
    // actions of the bar therefore also cancels the report, which won() relies on.
    m_progressTimer->runAction(
        wick::Sequence::make(wick::ProgressFromTo::create(static_cast<float>(PuzzleRound::kClockSeconds), 0.f, 100.f),
                             wick::CallFuncN::create([this](wick::Node* bar) { runProgessCallback(bar); })));
}

void GameSence55::runProgessCallback(wick::Node*) { m_round->timeUp(); }

void GameSence55::update(float) { m_round->tick(); }

bool GameSence55::onTouchBegan(wick::Touch* touch) {
    const wick::Vec2 p = touch->getLocation();
    // Collects everything under the finger without ranking it; which hit counts is left to the
    // round.
    PuzzleRound::Hits h;
    h.back = hits(m_backButton, p, HitTest::EvenHidden);
    h.help = hits(m_helpButton, p, HitTest::EvenHidden);
    h.helpDialog = hits(m_helpBg, p, HitTest::EvenHidden);
    // The closed panel still exists as a hidden node, so only a visible one may count.
    h.panel = hits(m_chengYuInfoBg, p, HitTest::VisibleOnly);
    // Found tiles are hidden but remain in the map, and the visibility test drops them. The search
    // goes by rising position and stops at the first hit.
    for (const auto& [position, tile] : m_selectFontBgMap) {
        if (hits(tile, p, HitTest::VisibleOnly)) {
            h.tile = position;
            break;
        }
    }
    m_round->touch(h);
    return true;
}

void GameSence55::keyback() { m_round->keyback(); }

// --- presentation

void GameSence55::changeFontBgToSelectState(int position, int slot) {
    if (wick::Sprite* tile = tileBackground(position))
        tile->setTexture(Texts::frameName(kSlotTilePrefix, slot));
}

void GameSence55::changeFontBgToUnSelectState(int position) {
    if (wick::Sprite* tile = tileBackground(position))
        tile->setTexture(kPlainTile);
}

// The pulse repeats without end; tileHandedBack or tileFound has to stop it once the answer is
// settled.
void GameSence55::selectFontAnim() {
    for (int s = 1; s <= PuzzleRound::kSlots; ++s)
        if (wick::Label* label = tileLabel(m_round->slotPosition(s)))
            Animations::scaleBigToSmallRepeat(*label, 1.2f);
}

// The message starts left of the screen at -10 %, slides in for 0.75 s and blinks for 1 s, so the
// round learns of the end after 1.75 s. Note the units: addGridSprite takes fractions,
// gridPosition takes percent.
void GameSence55::addRoundMsg(bool right) {
    wick::Sprite* message =
        addGridSprite(right ? "game55_msg_right_bg.png" : "game55_msg_wrong_bg.png", -0.10f, 0.40f, 0.5f, 0.5f);
    // The tag carries the verdict to addRoundMsgCallBack, which receives nothing but the node.
    message->setTag(right ? 1 : 0);
    message->runAction(wick::Sequence::make(
        wick::MoveTo::create(0.75f, LayoutGrid::gridPosition(50, 40)), wick::Blink::create(1.0f, 2),
        wick::CallFuncN::create([this](wick::Node* node) { addRoundMsgCallBack(node); })));
}

void GameSence55::addRoundMsgCallBack(wick::Node* message) {
    const auto answer = message->getTag() == 1 ? Answer::Right : Answer::Wrong;
    // Read before the node is removed, and stored before finishRound, because a gain reported
    // during that call starts its flight here.
    m_roundMsgEnd = message->getPosition();
    removeChild(message);
    m_round->finishRound(answer);
}

void GameSence55::runAnimOnce(const char* prefix, int frames, float x, float y, float scale, float delay) {
    Animations::runAnimOnceAt(*this, prefix, frames, x, y, scale, delay);
}

// The image rises 50 design units in 1 s, then flies in 0.5 s to 10 units below the target.
// `amount` is a size without sign; together with `add` it selects the picture.
void GameSence55::playPointAnimam(float fromX, float fromY, float toX, float toY, bool add, int amount) {
    auto image =
        wick::Sprite::create(nodeContext(), Texts::frameName(add ? "game55_point_add" : "game55_point_rm", amount));
    image->setPosition(fromX, fromY);
    image->setAnchorPoint(wick::Vec2(0.5f, 0.f));
    LayoutGrid::applyGridScale(*image, 0.25f);
    image->setTag(amount);
    puzzle_media::smooth(image.get());
    image->runAction(wick::Sequence::make(
        wick::MoveTo::create(1.0f, wick::Vec2(fromX, fromY + 50.f * m_h / wick::kDesignHeight)),
        wick::MoveTo::create(0.5f, wick::Vec2(toX, toY - 10.f * m_h / wick::kDesignHeight)), wick::RemoveSelf::create(),
        wick::CallFuncN::create([this](wick::Node* node) { playPointAnimamCallBack(node); })));
    addChild(image, 1);
}

// Runs after RemoveSelf, so the sound marks the arrival and the node, already taken out of the
// tree, is left unused.
void GameSence55::playPointAnimamCallBack(wick::Node*) { puzzle_media::playEffect("game55_money.mp3"); }

void GameSence55::showChengYuInfo(const std::string& name, const std::string& content) {
    m_chengYuNameLabel->setString(name);
    m_chengYuContentLabel->setString(content);
    m_chengYuInfoBg->setVisible(true);
    m_chengYuNameLabel->setVisible(true);
    m_chengYuContentLabel->setVisible(true);
}

void GameSence55::closeChengYuInfo() {
    m_chengYuInfoBg->setVisible(false);
    m_chengYuNameLabel->setVisible(false);
    m_chengYuContentLabel->setVisible(false);
}

void GameSence55::showResult(bool win) {
    addGridSprite("resultbg.png", 0.5f, 0.5f, 1.f, 1.f, 3);
    wick::Sprite* image = addGridSprite(win ? "game55_img_win.png" : "game55_img_lose.png", 0.5f, 0.45f, 1.f, 1.f, 3);
    auto shrink = wick::ScaleBy::create(0.5f, 0.1f);
    // Takes 1.9 s in all: a full turn in 0.9 s, then 0.5 s down to a tenth and 0.5 s back. The
    // reversed action scales by 10, which restores the original size.
    image->runAction(wick::Sequence::make(wick::RotateBy::create(0.9f, 360.f), shrink, shrink->reverse()));
}

// Reads the total from the round, so the round has to update its points before it reports a
// change.
void GameSence55::showPoint() { m_pointLabel->setString(Numbers::changeIntToString(m_round->point())); }

// --- what the round reports

void GameSence55::accepted() { Sounds::playClick(); }

void GameSence55::refused() { puzzle_media::playEffect(puzzle_media::kWrongSound); }

void GameSence55::tileChosen(int position, int slot) { changeFontBgToSelectState(position, slot); }

void GameSence55::tileUnchosen(int position) { changeFontBgToUnSelectState(position); }

// Only starts the show; the tiles keep their selected look until the round reports them found or
// handed back.
void GameSence55::checkStarted(Answer answer) {
    const bool right = answer == Answer::Right;
    selectFontAnim();
    puzzle_media::playEffect(right ? "game55_round_right.mp3" : "game55_round_wrong.mp3");
    addRoundMsg(right);
}

void GameSence55::tileHandedBack(int position) {
    changeFontBgToUnSelectState(position);
    if (wick::Label* label = tileLabel(position)) {
        // Stopping the pulse can leave the label at any size in between, hence the reset to the
        // base scale.
        label->stopAllActions();
        label->setScale(kLabelScale * m_w / wick::kDesignWidth, kLabelScale * m_h / wick::kDesignHeight);
    }
}

void GameSence55::tileFound(int position) {
    wick::Sprite* tile = tileBackground(position);
    wick::Label* label = tileLabel(position);
    if (!tile || !label)
        return;
    // Hidden rather than removed, so the pointers in both maps stay valid and the position can
    // still be read for the sparkle below.
    tile->setVisible(false);
    label->stopAllActions();
    label->setVisible(false);
    runAnimOnce("eff4_", 7, tile->getPositionX(), tile->getPositionY(), 0.9f, 0.15f);
}

// The display changes at once; the flying image only follows. A gain flies from where the round
// message ended, a hint's cost from the hint dialog.
void GameSence55::pointsChanged(int delta) {
    showPoint();
    const wick::Vec2 to = m_pointLabel->getPosition();
    if (delta > 0) {
        playPointAnimam(m_roundMsgEnd.x, m_roundMsgEnd.y, to.x, to.y, true, delta);
        return;
    }
    // Without an open dialog the image starts at (50 %, 40 %), the very spot where hintShown puts
    // the dialog. A cost of 30 arrives as -30 and is passed on as 30.
    const wick::Vec2 from = m_helpBg ? m_helpBg->getPosition() : LayoutGrid::gridPosition(50, 40);
    playPointAnimam(from.x, from.y, to.x, to.y, false, -delta);
}

// The name is a bound value: the found characters never become part of the statement.
bool GameSence55::explain(const std::string& name) {
    // False tells the round that no explanation was opened, either because the database did not
    // open or because it has no entry for the name.
    if (!m_dbManager->openSqliteDatebase())
        return false;
    const DbRows rows = m_dbManager->searchData("select name, content from cy where name = ?", {name});
    m_dbManager->closeDataBase();
    if (rows.empty())
        return false;
    showChengYuInfo(rows.front().get("name"), rows.front().get("content"));
    return true;
}

void GameSence55::panelClosed() { closeChengYuInfo(); }

// A press that comes while the last one still runs starts again from the button's own size, so
// quick presses cannot leave it grown or shrunk.
void GameSence55::hintPressed() {
    m_helpButton->stopActionByTag(kHintPressTag);
    // The 0.4 has to match the scale given to the button in init.
    LayoutGrid::applyGridScale(*m_helpButton, 0.4f);
    auto grow = wick::ScaleBy::create(0.05f, 1.2f);
    m_helpButton->runAction(wick::Sequence::make(grow, grow->reverse()))->setTag(kHintPressTag);
}

void GameSence55::hintRefused() {
    // A blink stopped in its dark phase would leave the points invisible, so the label is shown
    // again before the new blink starts.
    m_pointLabel->stopAllActions();
    m_pointLabel->setVisible(true);
    m_pointLabel->runAction(wick::Blink::create(1.0f, 2));
}

// Creates new nodes on each call and overwrites the pointers, so hintClosed must come before the
// next hint or the old dialog would stay on screen.
void GameSence55::hintShown(const std::array<std::string, PuzzleRound::kSlots>& texts) {
    m_helpBg = addGridSprite("game55_msg_tishi.png", 0.5f, 0.40f, 0.9f, 0.9f);
    m_helpLabel = addGridLabel(texts[0] + " " + texts[1] + " " + texts[2] + " " + texts[3], 84, 0.5f, 0.37f);
}

void GameSence55::hintClosed() {
    removeChild(m_helpLabel);
    removeChild(m_helpBg);
    // Cleared because touches and pointsChanged look at m_helpBg to learn whether a dialog is
    // there.
    m_helpLabel = nullptr;
    m_helpBg = nullptr;
}

void GameSence55::ticking() { puzzle_media::playEffect("game55_ticking_clock.mp3"); }

void GameSence55::won(Win win) {
    // Keeps the bar from running out and reporting timeUp after the win.
    m_progressTimer->stopAllActions();
    // A replay must not save, as the level is stored as the highest one won. With 10 levels won,
    // saving a replay of level 3 would store 3, and isOpen would then lock levels 5 to 11.
    if (win == Win::First)
        puzzle_levels::saveProgress(wick::Engine::current().userDefault(), m_round->level(), m_round->point());
    puzzle_media::playEffect("game55_game_success.mp3");
    showResult(true);
}

// Nothing is stored here, so points gained or spent in a lost game do not reach the saved total.
void GameSence55::lost() {
    puzzle_media::playEffect("game55_game_fail.mp3");
    showResult(false);
}

void GameSence55::leave(int page) { Router::show(Game55GateSence::createScene(page), wick::TransitionKind::FadeDown); }
