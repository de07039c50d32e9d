#include "shell/gate_sence.h"

#include "common/game_util.h"
#include "common/persisted_keys.h"
#include "dictionary/game100_search_sence.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "puzzle/game55_gate_sence.h"
#include "puzzle/puzzle_levels.h"
#include "shell/loading_sence.h"
#include "shell/menu_sence.h"
#include "stories/game629_search_sence.h"

int GateSence::itemNo = 1;
bool GateSence::changeBgMusic = true;

std::shared_ptr<wick::Scene> GateSence::createScene(int item, bool music) {
    itemNo = item;
    changeBgMusic = music;
    return wrapInScene(create());
}

std::shared_ptr<GateSence> GateSence::create() { return wick::makeNode<GateSence>(); }

bool GateSence::init() {
    if (!initSence())
        return false;
    if (changeBgMusic)
        GameUtil::startSceneMusic("bgmusic_gate.mp3", 0.5f);

    // Through the cache: the loading scene put it there; a missing file gives an empty sprite.
    auto background = wick::Sprite::create("gatebg.png");
    background->setPosition(GameUtil::gridPosition(50, 50));
    GameUtil::applyGridScale(*background, 1.f);
    addChild(background, -1);

    auto back = wick::Sprite::create("btn_fallback.png");
    back->setPosition(GameUtil::gridPosition(10, 7));
    GameUtil::applyGridScale(*back, 1.f);
    m_backImage = back.get();
    addChild(back, 0);

    auto list = wick::ListView::create();
    list->setDirection(wick::ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(wick::Size(wick::kDesignWidth, 500.f));
    GameUtil::applyGridScale(*list, 1.f);
    list->setItemsMargin(25.f);
    list->setAnchorPoint(wick::Vec2(0.5f, 0.5f));
    list->setPosition(GameUtil::gridPosition(50, 45));
    list->addEventListener(
        [this](wick::Widget* sender, wick::ListView::EventType type) { selectedItemEvent(sender, type); });
    list->addScrollEventListener(
        [this](wick::Widget* sender, wick::ScrollView::EventType type) { selectedItemEventScrollView(sender, type); });
    list->setScrollBarPositionFromCorner(wick::Vec2(7.f, 7.f));
    m_listView = list.get();
    addChild(list, 0);

    for (int i = 1; i <= LoadingSence::objNum; ++i) {
        auto entry = wick::Button::create(GameUtil::frameName("gatebg_", i));
        entry->setScale9Enabled(true);
        // No window factor here: the list's own scale supplies it.
        entry->setScale(0.7f);
        auto item = wick::Layout::create(entry->getContentSize() * 0.7f);
        item->addChildAtCentre(entry);
        m_listView->pushBackCustomItem(item);
    }
    // An entry number outside the list names no entry: the list stays at its first entry.
    if (itemNo >= 1 && itemNo <= LoadingSence::objNum)
        m_listView->jumpToItem(static_cast<size_t>(itemNo - 1), wick::Vec2(0.5f, 0.5f), wick::Vec2(0.5f, 0.5f));

    registerInput();
    return true;
}

void GateSence::selectedItemEvent(wick::Widget*, wick::ListView::EventType type) {
    if (type != wick::ListView::EventType::OnSelectedItemEnd || !m_listView)
        return;
    chooseEntry(static_cast<int>(m_listView->getCurSelectedIndex()));
}

void GateSence::selectedItemEventScrollView(wick::Widget*, wick::ScrollView::EventType) {}

void GateSence::chooseEntry(int index) {
    GameUtil::playClick();
    wick::Engine::current().userDefault().setIntegerForKey(keys::kSavedItemNo, index + 1);
    switch (index) {
    case 0: GameUtil::changeScene(Game629SearchSence::createScene()); break;
    case 1: GameUtil::changeScene(Game100SearchSence::createScene()); break;
    case 2: {
        const int finished = puzzle_levels::loadProgress(wick::Engine::current().userDefault()).finished;
        GameUtil::changeScene(Game55GateSence::createScene(puzzle_levels::hubPage(finished)));
        break;
    }
    default: break;
    }
}

bool GateSence::onTouchBegan(wick::Touch*) { return true; }

void GateSence::onTouchEnded(wick::Touch* touch) {
    if (hits(m_backImage, touch->getLocation(), false))
        keyback();
}

void GateSence::keyback() {
    GameUtil::playClick();
    GameUtil::changeScene(MenuSence::createScene());
}

wick::ScrollView* GateSence::keyScrollTarget() const { return m_listView; }
