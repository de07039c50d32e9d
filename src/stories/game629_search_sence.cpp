#include "stories/game629_search_sence.h"

#include "common/game_util.h"
#include "common/persisted_keys.h"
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
#include "shell/gate_sence.h"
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
    if (!initSence())
        return false;
    GameUtil::stopSceneMusic();
    auto& store = wick::Engine::current().userDefault();
    m_db = std::make_unique<ResourcesDbSqliteManager>(wick::Engine::current().files());
    const float sx = m_w / wick::kDesignWidth, sy = m_h / wick::kDesignHeight;

    addGridSprite("game629_search_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addGridSprite("game629_search_topzhangshi.png", 0.5f, 0.85f, 1.f, 0.42f);

    auto box = wick::EditBox::create(wick::Size(350, 60), "game629_search_editbox.png");
    box->setPosition(0.32f * m_w, 0.84f * m_h);
    box->setScale(0.7f * sx, 0.7f * sy);
    box->setFontSize(kSearchBoxFontSize);
    box->setFontColor(wick::Color3B::black());
    box->setPlaceHolder(GameUtil::text("game629_quanbu"));
    box->setPlaceholderFontColor(wick::Color3B::gray());
    box->setPlaceholderFontSize(kSearchBoxFontSize);
    box->setMaxLength(kMaxWordLength);
    box->setInputMode(wick::EditBox::InputMode::SingleLine);
    box->setDelegate(this);
    m_searchBox = box.get();
    addChild(box, 0);

    auto button = wick::Button::create("game629_search_btn.png", "game629_search_btn_light.png");
    button->setPosition(0.79f * m_w, 0.84f * m_h);
    button->setScale(sx * 0.5f, sx * 0.6f); // both factors from the width
    button->addTouchEventListener([this](wick::Widget* w, wick::Widget::TouchEventType t) { onButtonClicked(w, t); });
    m_searchButton = button.get();
    addChild(button, 0);

    buildList();

    addGridSprite("game629_search_smallbg.png", 0.5f, 0.05f, 0.8f, 0.3f);
    m_backImage = addGridSprite("btn_fallback4.png", 0.10f, 0.05f, 1.f, 1.f);

    auto count = wick::Label::createWithSystemFont("", 50);
    count->setPosition(0.54f * m_w, 0.05f * m_h);
    count->setScale(0.5f * sx, 0.5f * sy);
    m_countLabel = count.get();
    addChild(count, 0);

    const std::string word = store.getStringForKey(keys::kStoryInputWord, keys::kStoryInputWordDefault);
    m_searchBox->setText(word);
    m_rows = searchFromDb(m_searchBox->getText());
    m_list->setItemCount(m_rows.size());
    const int s = store.getIntegerForKey(keys::kStorySelectItemIndex, keys::kStorySelectItemIndexDefault);
    if (s >= 1 && static_cast<size_t>(s) <= m_rows.size())
        m_list->jumpToItem(static_cast<size_t>(s - 1), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    m_countLabel->setString(
        GameUtil::countText(GameUtil::text("gong"), static_cast<int>(m_rows.size()), GameUtil::text("ge")));

    registerInput();
    return true;
}

void Game629SearchSence::buildList() {
    auto list = makeResultList(wick::Size(465, 562), 1.f, 0.5f, 0.45f);
    list->addEventListener([this](wick::Widget* w, wick::ListView::EventType t) { selectedItemEvent(w, t); });
    list->addScrollEventListener(
        [this](wick::Widget* w, wick::ScrollView::EventType t) { selectedItemEventScrollView(w, t); });
    // Every item is its background at the item factors: ask the texture once.
    m_itemBackgroundSize = imageSize(kItemBg, wick::Size(500, 110));
    m_itemSize = wick::Size(m_itemBackgroundSize.width * kItemScaleX, m_itemBackgroundSize.height * kItemScaleY);
    list->setItemSize(m_itemSize);
    list->setItemFactory([this](size_t index) { return makeItem(index); });
    m_list = list.get();
    addChild(list, 0);
}

std::shared_ptr<wick::Widget> Game629SearchSence::makeItem(size_t index) {
    const DbRow* row = rowAt(static_cast<int>(index) + 1);
    auto item = wick::Layout::create(m_itemSize);
    // The button only shows the press; the list's selection opens the story, and a drag takes
    // the press away.
    auto bg = wick::Button::create(kItemBg, kItemBgLight);
    bg->setScale9Enabled(true);
    bg->setScale(kItemScaleX, kItemScaleY);
    item->addChildAtCentre(bg);

    auto icon = wick::Sprite::create(kItemIcon);
    icon->setPosition(0.08f * m_itemSize.width, 0.5f * m_itemSize.height);
    icon->setScale(0.45f);
    item->addChild(icon);

    auto title = wick::Label::createWithSystemFont(row ? row->get("d_title") : std::string(), 50);
    title->setTextColor(wick::Color4B(0, 0, 0, 255));
    title->setAnchorPoint({0.f, 0.5f});
    title->setPosition(0.18f * m_itemSize.width, 0.5f * m_itemSize.height);
    title->setScale(0.5f);
    item->addChild(title);
    return item;
}

const DbRow* Game629SearchSence::rowAt(int p) const {
    if (p < 1 || static_cast<size_t>(p) > m_rows.size())
        return nullptr;
    return &m_rows[static_cast<size_t>(p - 1)];
}

DbRows Game629SearchSence::searchFromDb(const std::string& word) { return story_query::search(*m_db, word); }

void Game629SearchSence::onButtonClicked(wick::Widget*, wick::Widget::TouchEventType type) {
    if (type != wick::Widget::TouchEventType::Ended)
        return;
    GameUtil::playClick();
    auto& store = wick::Engine::current().userDefault();
    // One commit: a stored position always belongs to the stored word's list.
    store.setValuesForKeys({{keys::kStoryInputWord, m_searchBox->getText()}, {keys::kStorySelectItemIndex, 1}});
    GameUtil::changeScene(Game629SearchSence::createScene());
}

void Game629SearchSence::selectedItemEvent(wick::Widget*, wick::ListView::EventType type) {
    if (type != wick::ListView::EventType::OnSelectedItemEnd || !m_selectionOpen)
        return;
    m_selectionOpen = false;
    GameUtil::playClick();
    const int p = static_cast<int>(m_list->getCurSelectedIndex()) + 1;
    wick::Engine::current().userDefault().setIntegerForKey(keys::kStorySelectItemIndex, p);
    const DbRow* row = rowAt(p);
    if (!row)
        return;
    const int storyId = GameUtil::parseId(row->get("id"));
    GameUtil::changeScene(Game629DetailSence::createScene(storyId));
}

void Game629SearchSence::selectedItemEventScrollView(wick::Widget*, wick::ScrollView::EventType) {}

void Game629SearchSence::editBoxEditingDidBegin(wick::EditBox* box) { box->setFontSize(kSearchBoxFontSize); }

void Game629SearchSence::editBoxTextChanged(wick::EditBox*, const std::string&) {}

void Game629SearchSence::editBoxReturn(wick::EditBox*) {}

bool Game629SearchSence::onTouchBegan(wick::Touch* touch) {
    if (hits(m_backImage, touch->getLocation(), false))
        keyback();
    return true;
}

void Game629SearchSence::keyback() {
    GameUtil::playClick();
    const int item =
        wick::Engine::current().userDefault().getIntegerForKey(keys::kSavedItemNo, keys::kSavedItemNoDefault);
    GameUtil::changeScene(GateSence::createScene(item, true), wick::TransitionKind::FlipX);
}
