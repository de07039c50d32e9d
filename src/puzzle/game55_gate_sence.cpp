/*
 * Shows one page of level gates and turns pages by replacing the whole scene. The page number
 * travels in the static curentPageNo: createScene clamps and stores it, and init then builds the
 * gates, arrows and page dots from it. Sprites carry their meaning in their tags, a level for a
 * gate and a target page for an arrow, and the touch and key handlers read them back. A touch is
 * judged as a swipe first and as a tap only if it moved too little.
 */
#include "puzzle/game55_gate_sence.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "engine/services/user_default.h"
#include "puzzle/game_sence55.h"
#include "puzzle/page.h"
#include "puzzle/puzzle_levels.h"
#include "puzzle/puzzle_media.h"

int Game55GateSence::curentPageNo = 1;

namespace {
constexpr float kSwipeDesignUnits = 20.f;

void playWrong() { puzzle_media::playEffect(puzzle_media::kWrongSound); }
using puzzle_media::smooth;
} // namespace

std::shared_ptr<wick::Scene> Game55GateSence::createScene(int page) {
    // A page outside the catalogue would show no real level and arrows to pages that do not exist.
    curentPageNo = std::clamp(page, 1, puzzle_levels::pageOf(puzzle_levels::kLevelCount));
    // The page must be stored before create(), because init takes no argument and reads
    // curentPageNo.
    return wrapInScene(create());
}

std::shared_ptr<wick::Scene> Game55GateSence::createSceneAtProgress() {
    const int finished = puzzle_levels::loadProgress(wick::Engine::current().userDefault()).finished;
    return createScene(puzzle_levels::hubPage(finished));
}

std::shared_ptr<Game55GateSence> Game55GateSence::create() { return wick::makeNode<Game55GateSence>(); }

bool Game55GateSence::init() {
    if (!initScene())
        return false;
    // Built again on every page change, so turning the page restarts the music.
    Sounds::startSceneMusic("bgmusic_game55_gate.mp3");
    // Read once for this scene; the gate images, the numbers and the tap check all use this value,
    // so they agree with each other. It must be set before initCurrentPageObj.
    m_finishGateId = puzzle_levels::loadProgress(wick::Engine::current().userDefault()).finished;

    addGridSprite("game55_gatebg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addBackImage(
        {"btn_fallback.png", 0.10f, 0.08f, 1.f, screens::kHub, wick::TransitionKind::FlipX, TouchRule::ByScene});
    initCurrentPageObj();

    registerInput();
    return true;
}

void Game55GateSence::initCurrentPageObj() {
    const Page page(curentPageNo, puzzle_levels::kLevelCount, puzzle_levels::kLevelsPerPage, 10);
    m_pageCount = page.getPageCount();
    for (int k = 1; k <= page.getPageRecordCount(); ++k) {
        // k counts the gates of this page from 1, while level is the number across all pages and
        // becomes the gate's tag.
        const int level = page.getPageRecordNo() + k;
        const char* image =
            puzzle_levels::isOpen(level, m_finishGateId) ? "game55_gate_open.png" : "game55_gate_close.png";
        addSpriteIcon(image, k, level, 0.9f);
    }
    // No arrow is made on the first page, and likewise none for next on the last. onKeyReleased
    // relies on the pointer being null then.
    if (curentPageNo != page.getFirst()) {
        m_prevButton = addGridSprite("btn_prev.png", 0.70f, 0.08f, 1.f, 1.f);
        // The tag holds the page to go to, so the handlers need no page arithmetic of their own.
        m_prevButton->setTag(curentPageNo - 1);
        smooth(m_prevButton);
    }
    if (curentPageNo != page.getLast()) {
        m_nextButton = addGridSprite("btn_next.png", 0.90f, 0.08f, 1.f, 1.f);
        m_nextButton->setTag(curentPageNo + 1);
        smooth(m_nextButton);
    }
    addPageIcon(curentPageNo, m_pageCount);
}

void Game55GateSence::addSpriteIcon(const char* image, int k, int level, float scale) {
    float x = 0.f, y = 0.f;
    // Five gates to a row, filled from the left and from the top down. For k = 7, column and row
    // are both 1, giving x = 0.31 and y = 0.70 of the window. A k outside the page leaves the gate
    // at (0, 0).
    if (k >= 1 && k <= puzzle_levels::kLevelsPerPage) {
        const int column = (k - 1) % 5, row = (k - 1) / 5;
        x = (12.f + 19.f * static_cast<float>(column)) / 100.f;
        y = (80.f - 10.f * static_cast<float>(row)) / 100.f;
    }
    wick::Sprite* icon = addGridSprite(image, x, y, scale, scale);
    smooth(icon);
    icon->setTag(level);
    // Closed gates are listed too, so that a tap on one is found and answered with the wrong
    // sound; only the number below is left out for them.
    m_gateIconList.push_back(icon);
    if (!puzzle_levels::isOpen(level, m_finishGateId))
        return;
    auto number = wick::Label::createWithSystemFont(nodeContext(), Numbers::changeIntToString(level), 54);
    number->setTextColor(wick::Color4B(0, 0, 0, 255));
    // The label is a child of the layer and not of the gate, so it takes the gate's position but
    // not its 0.9 scale.
    number->setPosition(icon->getPosition());
    number->setScale(0.5f * m_w / wick::kDesignWidth, 0.5f * m_h / wick::kDesignHeight);
    addChild(number, 0);
}

void Game55GateSence::addPageIcon(int currentPage, int pageCount) {
    for (int i = 1; i <= pageCount; ++i)
        addGridSprite(i == currentPage ? "ball_selected.png" : "ball.png", i == 1 ? 0.45f : 0.55f, 0.08f, 0.5f, 0.5f);
}

// The threshold grows with the window: 20 grid units are 40 on a window 960 wide. A move of
// exactly 40 is still a tap, 41 is a swipe. Only the horizontal distance counts.
Game55GateSence::Swipe Game55GateSence::swipeOf(float beganX, float endedX, float winWidth) {
    const float threshold = kSwipeDesignUnits * winWidth / wick::kDesignWidth;
    if (endedX > beganX && endedX - beganX > threshold)
        return Swipe::Right;
    if (endedX < beganX && beganX - endedX > threshold)
        return Swipe::Left;
    return Swipe::None;
}

bool Game55GateSence::onTouchBegan(wick::Touch* touch) {
    m_touchBeganX = touch->getLocation().x;
    // Accepts every touch, wherever it starts, since a swipe may begin on empty background.
    return true;
}

void Game55GateSence::onTouchEnded(wick::Touch* touch) {
    const wick::Vec2 p = touch->getLocation();
    m_touchEndedX = p.x;
    // Swipes come first, so a drag that ends on a gate or an arrow turns the page instead of
    // pressing it.
    switch (swipeOf(m_touchBeganX, m_touchEndedX, m_w)) {
    case Swipe::Right:
        // At either end of the pages a swipe plays the wrong sound and stays; there is no
        // wrap-around.
        if (curentPageNo == 1)
            playWrong();
        else
            changePage(curentPageNo - 1, wick::TransitionKind::SlideInL);
        return;
    case Swipe::Left:
        if (curentPageNo >= m_pageCount)
            playWrong();
        else
            changePage(curentPageNo + 1, wick::TransitionKind::SlideInR);
        return;
    case Swipe::None: break;
    }
    // From here on the touch is a tap, judged by where it ended and not by where it began.
    if (isBackImageHit(p)) {
        keyback();
        return;
    }
    if (hits(m_prevButton, p, HitTest::EvenHidden)) {
        changePage(m_prevButton->getTag(), wick::TransitionKind::SlideInL);
        return;
    }
    if (hits(m_nextButton, p, HitTest::EvenHidden)) {
        changePage(m_nextButton->getTag(), wick::TransitionKind::SlideInR);
        return;
    }
    // The first gate under the finger decides, open or closed, and a tap that meets none does
    // nothing.
    for (wick::Sprite* icon : m_gateIconList) {
        if (!hits(icon, p, HitTest::EvenHidden))
            continue;
        // The tag is the level number set in addSpriteIcon, passed on unchanged to the game scene.
        const int level = icon->getTag();
        if (!puzzle_levels::isOpen(level, m_finishGateId)) {
            playWrong();
            return;
        }
        Sounds::playClick();
        Router::show(GameSence55::createScene(level), wick::TransitionKind::SplitCols);
        return;
    }
}

void Game55GateSence::onKeyReleased(wick::KeyCode code) {
    // Left and Right are the page arrows: they turn the page where an arrow shows, and where none
    // shows they do nothing, as a tap there does.
    if (code == wick::KeyCode::Left && m_prevButton) {
        changePage(m_prevButton->getTag(), wick::TransitionKind::SlideInL);
        return;
    }
    if (code == wick::KeyCode::Right && m_nextButton) {
        changePage(m_nextButton->getTag(), wick::TransitionKind::SlideInR);
        return;
    }
    // Every other key, and an arrow key with no page to turn to, gets the layer's usual handling.
    SceneLayer::onKeyReleased(code);
}

// Builds a new scene for the page rather than altering this one, so progress is read again and the
// gates show its current state. Callers pick the transition to match the direction: SlideInL for
// the page before, SlideInR for the one after.
void Game55GateSence::changePage(int page, wick::TransitionKind transition) {
    Sounds::playClick();
    curentPageNo = page;
    Router::show(Game55GateSence::createScene(curentPageNo), transition);
}
