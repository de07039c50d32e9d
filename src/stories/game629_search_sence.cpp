/*
 * Runs the stored search word against the story database and shows the resulting rows as a list.
 * The user defaults carry the state from one scene to the next: the search button stores the typed
 * word and opens a new scene, whose init reads it back and queries again. A finished selection
 * stores its position and opens the detail scene with that row's id. List indexes start at 0 and
 * stored positions at 1, and rowAt is where positions become rows.
 */
#include "stories/game629_search_sence.h"

#include "common/numbers.h"
#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "data/resources_db_sqlite_manager.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "stories/game629_detail_sence.h"
#include "stories/story_query.h"

using wick::Vec2;

namespace {
const char* kItemBg = "game629_search_listitembg.png";
const char* kItemBgLight = "game629_search_listitembg_light.png";
const char* kItemIcon = "game629_search_listitem_icon.png";
// The item is its background at these factors.
constexpr float kItemScaleX = 0.925f;
constexpr float kItemScaleY = 0.7f;
} // namespace

std::shared_ptr<wick::Scene> Game629SearchSence::createScene() { return wrapInScene(create()); }

std::shared_ptr<Game629SearchSence> Game629SearchSence::create() { return wick::makeNode<Game629SearchSence>(); }

Game629SearchSence::Game629SearchSence() = default;
Game629SearchSence::~Game629SearchSence() = default;

bool Game629SearchSence::init() {
    if (!initScene())
        return false;
    Sounds::stopSceneMusic();
    auto& store = wick::Engine::current().userDefault();
    // Must exist before the query below, since searchFromDb dereferences it.
    m_db = std::make_unique<ResourcesDbSqliteManager>(wick::Engine::current().files());

    addGridSprite("game629_search_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addGridSprite("game629_search_topzhangshi.png", 0.5f, 0.85f, 1.f, 0.42f);
    addSearchBox({"game629_search_editbox.png", 0.32f, 0.84f, "game629_quanbu", kMaxWordLength});
    addSearchButton("game629_search_btn.png", "game629_search_btn_light.png", 0.79f, 0.84f, 0.5f, 0.6f);
    // Every item is its background at the item factors: ask the texture once.
    m_itemBackgroundSize = imageSize(kItemBg, wick::Size(500, 110));
    // The scaled size of the background: 500 x 110 would give an item of 462.5 x 77.
    m_itemSize = wick::Size(m_itemBackgroundSize.width * kItemScaleX, m_itemBackgroundSize.height * kItemScaleY);
    addResultList(wick::Size(465, 562), 1.f, 0.5f, 0.45f, m_itemSize);
    addGridSprite("game629_search_smallbg.png", 0.5f, 0.05f, 0.8f, 0.3f);
    addBackImage({"btn_fallback4.png", 0.10f, 0.05f, 1.f, screens::kHub, wick::TransitionKind::FlipX});
    m_countLabel = addGridLabel("", 50, 0.54f, 0.05f);

    searchBox()->setText(store.getStringForKey(keys::kStoryInputWord, keys::kStoryInputWordDefault));
    // The rows have to be in m_rows before showItems, because makeItem takes its titles from
    // there.
    m_rows = searchFromDb(searchBox()->getText());
    showItems(m_rows.size(), store.getIntegerForKey(keys::kStorySelectItemIndex, keys::kStorySelectItemIndexDefault));
    m_countLabel->setString(countText(m_rows.size()));

    registerInput();
    return true;
}

std::shared_ptr<wick::Widget> Game629SearchSence::makeItem(size_t index) {
    // The list counts from 0 and rowAt from 1, so index 0 asks for position 1. An index without a
    // row gives an item with an empty title.
    const DbRow* row = rowAt(static_cast<int>(index) + 1);
    auto item = wick::Layout::create(m_itemSize);
    // The button only shows the press; the list's selection opens the story, and a drag takes
    // the press away.
    auto bg = wick::Button::create(nodeContext(), kItemBg, kItemBgLight);
    bg->setScale9Enabled(true);
    // m_itemSize already includes these factors, so the scaled button fills the item. Icon and
    // title are added to the item and not to the button, which keeps them from being squashed by
    // the unequal factors.
    bg->setScale(kItemScaleX, kItemScaleY);
    item->addChildAtCentre(bg);

    auto icon = wick::Sprite::create(nodeContext(), kItemIcon);
    icon->setPosition(0.08f * m_itemSize.width, 0.5f * m_itemSize.height);
    icon->setScale(0.45f);
    item->addChild(icon);

    auto title = wick::Label::createWithSystemFont(nodeContext(), row ? row->get("d_title") : std::string(), 50);
    title->setTextColor(wick::Color4B(0, 0, 0, 255));
    title->setAnchorPoint({0.f, 0.5f});
    title->setPosition(0.18f * m_itemSize.width, 0.5f * m_itemSize.height);
    title->setScale(0.5f);
    item->addChild(title);
    return item;
}

// Testing p < 1 first keeps a negative p out of the unsigned cast, where it would become huge.
// With 3 rows, 1 to 3 are valid, and 0 and 4 give null. The pointer leads into m_rows and holds
// only until that vector changes.
const DbRow* Game629SearchSence::rowAt(int p) const {
    if (p < 1 || static_cast<size_t>(p) > m_rows.size())
        return nullptr;
    return &m_rows[static_cast<size_t>(p - 1)];
}

DbRows Game629SearchSence::searchFromDb(const std::string& word) { return story_query::search(*m_db, word); }

// Acts on touch end alone. The position goes back to 1 with the new word, as the old one counted
// rows of another list.
void Game629SearchSence::onButtonClicked(wick::Widget*, wick::Widget::TouchEventType type) {
    if (type != wick::Widget::TouchEventType::Ended)
        return;
    Sounds::playClick();
    auto& store = wick::Engine::current().userDefault();
    // One commit: a stored position always belongs to the stored word's list.
    store.setValuesForKeys({{keys::kStoryInputWord, searchBox()->getText()}, {keys::kStorySelectItemIndex, 1}});
    Router::show(Game629SearchSence::createScene());
}

void Game629SearchSence::selectedItemEvent(wick::Widget*, wick::ListView::EventType type) {
    if (type != wick::ListView::EventType::OnSelectedItemEnd || !m_selectionOpen)
        return;
    // Closed before anything else happens, so a second selection arriving while the scene changes
    // is dropped by the test above.
    m_selectionOpen = false;
    Sounds::playClick();
    // Selecting the third item gives index 2, stores 3 and opens m_rows[2].
    const int p = static_cast<int>(list()->getCurSelectedIndex()) + 1;
    wick::Engine::current().userDefault().setIntegerForKey(keys::kStorySelectItemIndex, p);
    const DbRow* row = rowAt(p);
    if (!row)
        return;
    const int storyId = Numbers::parseId(row->get("id"));
    Router::show(Game629DetailSence::createScene(storyId));
}
