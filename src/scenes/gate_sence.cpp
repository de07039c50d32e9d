/*
 * Builds a hub screen from a background and a back image, and handles the choice of an entry.
 * createScene stores its arguments in the statics before calling create(), because init() takes no
 * parameters and reads the music flag from there. A touch released on the back image goes through
 * onTouchEnded to keyback, which fades to the menu.
 */
#include "scenes/gate_sence.h"

#include "common/game_util.h"
#include "common/persisted_keys.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/transition.h"
#include "engine/services/user_default.h"
#include "scenes/loading_sence.h"
#include "scenes/menu_sence.h"

int GateSence::itemNo = 1;
bool GateSence::changeBgMusic = true;

namespace {
constexpr int kLevelsPerPage = 35;
constexpr int kLevelCount = 70;
} // namespace

std::shared_ptr<wick::Scene> GateSence::createScene(int item, bool music) {
    itemNo = item;
    changeBgMusic = music;
    return wrapInScene(create());
}

std::shared_ptr<GateSence> GateSence::create() { return wick::makeNode<GateSence>(); }

// Pages are 1-based with 35 levels each: 0 to 34 finished gives page 1, and 35 to 69 gives page 2.
// With all 70 finished the general formula would give 70 / 35 + 1 = 3, a page past the last, so
// that case returns 2.
int GateSence::puzzlePageFor(int finished) {
    if (finished == kLevelCount)
        return finished / kLevelsPerPage;
    return finished / kLevelsPerPage + 1;
}

bool GateSence::init() {
    if (!initSence())
        return false;
    if (changeBgMusic)
        GameUtil::startSceneMusic("bgmusic_gate.mp3", 0.5f);

    auto& cache = wick::Engine::current().textureCache();
    auto background = wick::Sprite::createWithTexture(cache.getTextureForKey("gatebg.png"));
    background->setPosition(GameUtil::gridPosition(50, 50));
    GameUtil::applyGridScale(*background, 1.f);
    addChild(background, -1);

    auto back = wick::Sprite::create("btn_fallback.png");
    back->setPosition(GameUtil::gridPosition(10, 7));
    GameUtil::applyGridScale(*back, 1.f);
    // A plain pointer kept for the hit test in onTouchEnded; the node itself is held as a child of
    // this layer.
    m_backImage = back.get();
    addChild(back, 0);

    // Comes last, so that m_backImage is set before a touch can arrive.
    registerInput();
    return true;
}

void GateSence::chooseEntry(int index) {
    GameUtil::playClick();
    // Saved 1-based, so index 0 is stored as 1.
    wick::Engine::current().userDefault().setIntegerForKey(keys::kSavedItemNo, index + 1);
    switch (index) {
    case 0:
        // FIXME: the story list replaces the scene here (fade, 1.0 s) once it exists.
        break;
    case 1:
        // FIXME: the dictionary search replaces the scene here (fade, 1.0 s) once it exists.
        break;
    case 2: {
        const int finished = wick::Engine::current().userDefault().getIntegerForKey(keys::kFinishGateId,
                                                                                     keys::kFinishGateIdDefault);
        (void)puzzlePageFor(finished);
        // FIXME: the level selection for that page replaces the scene here (fade, 1.0 s) once it exists.
        break;
    }
    default: break;
    }
}

// Accepts a touch wherever it starts; only the place where it ends is tested against the back
// image.
bool GateSence::onTouchBegan(wick::Touch*) { return true; }

void GateSence::onTouchEnded(wick::Touch* touch) {
    if (hits(m_backImage, touch->getLocation(), false))
        keyback();
}

void GateSence::keyback() {
    GameUtil::playClick();
    wick::Engine::current().director().replaceScene(
        wick::TransitionScene::create(wick::TransitionKind::Fade, 1.0f, MenuSence::createScene()));
}
