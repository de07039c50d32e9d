/*
 * Builds a scrolling list of picture buttons and turns a finished selection into a change of
 * screen. The entry to centre on and the music flag travel through two statics, which
 * createScene() sets and init() reads. A selection goes from the list's listener to chooseEntry(),
 * which saves the entry's number before routing, so createSceneAtSavedEntry() can later open the
 * list at the same place. Saved numbers count from 1, list indices from 0.
 */
#include "shell/gate_sence.h"

#include "common/layout_grid.h"
#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "shell/loading_sence.h"

int GateSence::itemNo = 1;
bool GateSence::changeBgMusic = true;

std::shared_ptr<wick::Scene> GateSence::createScene(int item, bool music) {
    // Both statics must be set before create(), since init() takes no arguments and reads them;
    // they keep their values for later builds.
    itemNo = item;
    changeBgMusic = music;
    return wrapInScene(create());
}

std::shared_ptr<wick::Scene> GateSence::createSceneAtSavedEntry() {
    const int item =
        wick::Engine::current().userDefault().getIntegerForKey(keys::kSavedItemNo, keys::kSavedItemNoDefault);
    return createScene(item, true);
}

std::shared_ptr<GateSence> GateSence::create() { return wick::makeNode<GateSence>(); }

bool GateSence::init() {
    if (!initScene())
        return false;
    if (changeBgMusic)
        Sounds::startSceneMusic("bgmusic_gate.mp3", 0.5f);

    // Through the cache: the loading scene put it there; a missing file gives an empty sprite.
    auto background = wick::Sprite::create(nodeContext(), "gatebg.png");
    background->setPosition(LayoutGrid::gridPosition(50, 50));
    LayoutGrid::applyGridScale(*background, 1.f);
    addChild(background, -1);

    addBackImage({"btn_fallback.png", 0.10f, 0.07f, 1.f, screens::kMenu, wick::TransitionKind::Fade, TouchRule::Ended});

    auto list = wick::ListView::create();
    list->setDirection(wick::ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize(wick::Size(wick::kDesignWidth, 500.f));
    LayoutGrid::applyGridScale(*list, 1.f);
    list->setItemsMargin(25.f);
    list->setAnchorPoint(wick::Vec2(0.5f, 0.5f));
    list->setPosition(LayoutGrid::gridPosition(50, 45));
    list->addEventListener(
        [this](wick::Widget* sender, wick::ListView::EventType type) { selectedItemEvent(sender, type); });
    list->addScrollEventListener(
        [this](wick::Widget* sender, wick::ScrollView::EventType type) { selectedItemEventScrollView(sender, type); });
    list->setScrollBarPositionFromCorner(wick::Vec2(7.f, 7.f));
    // A plain pointer for later calls; the list itself is held as a child of this scene.
    m_listView = list.get();
    addChild(list, 0);

    // The count is shared with the loading scene. A further entry also needs its numbered
    // "gatebg_" image and a case in chooseEntry().
    for (int i = 1; i <= LoadingSence::objNum; ++i) {
        auto entry = wick::Button::create(nodeContext(), Texts::frameName("gatebg_", i));
        entry->setScale9Enabled(true);
        // No window factor here: the list's own scale supplies it.
        entry->setScale(0.7f);
        // The cell gets the same 0.7 as the button, so it fits the picture as drawn: a 400 by 200
        // picture gets a 280 by 140 cell.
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
    Sounds::playClick();
    // Stored before the switch and for an index without a screen too: index 2 is saved as 3, while
    // index 7 would be saved as 8, which init() skips as out of range.
    wick::Engine::current().userDefault().setIntegerForKey(keys::kSavedItemNo, index + 1);
    switch (index) {
    case 0: Router::go(screens::kStoryList); break;
    case 1: Router::go(screens::kDictionary); break;
    case 2: Router::go(screens::kLevelSelection); break;
    default: break;
    }
}

// Null until init() has built the list.
wick::ScrollView* GateSence::keyScrollTarget() const { return m_listView; }
