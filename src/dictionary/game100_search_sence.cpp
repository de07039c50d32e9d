#include "dictionary/game100_search_sence.h"

#include <utility>

#include "common/game_util.h"
#include "common/persisted_keys.h"
#include "data/resources_db_sqlite_manager.h"
#include "dictionary/game100_detail_sence.h"
#include "dictionary/idiom_query.h"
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

using wick::Vec2;

namespace {

struct SearchModeRow {
    int tag;
    float buttonX; // fraction of W
    const char* textKey;
};
constexpr SearchModeRow kModes[] = {
    {1, 0.20f, "search_type_all"},
    {2, 0.48f, "search_type_start"},
    {3, 0.72f, "search_type_end"},
};

const char* kItemBg = "game100_search_list_itembg.png";
const char* kItemBgLight = "game100_search_list_itembg_light.png";

} // namespace

std::shared_ptr<wick::Scene> Game100SearchSence::createScene() { return wrapInScene(create()); }

std::shared_ptr<Game100SearchSence> Game100SearchSence::create() { return wick::makeNode<Game100SearchSence>(); }

Game100SearchSence::Game100SearchSence() = default;
Game100SearchSence::~Game100SearchSence() = default;

bool Game100SearchSence::init() {
    if (!initSence())
        return false;
    GameUtil::stopSceneMusic();
    auto& store = wick::Engine::current().userDefault();
    m_db = std::make_unique<ResourcesDbSqliteManager>(wick::Engine::current().files());
    const float sx = m_w / wick::kDesignWidth, sy = m_h / wick::kDesignHeight;

    addGridSprite("game100_search_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    m_backImage = addGridSprite("btn_fallback4.png", 0.10f, 0.05f, 0.85f, 0.85f);
    addGridSprite("game100_search_title.png", 0.5f, 0.865f, 0.6f, 0.6f);

    auto group = wick::RadioButtonGroup::create();
    m_modeGroup = group.get();
    addChild(group, 0);
    for (const auto& mode : kModes) {
        auto button = wick::RadioButton::create("game100_search_radion_off.png", "game100_search_radion_on.png");
        button->setAnchorPoint({1.f, 0.5f});
        button->setPosition(mode.buttonX * m_w, kRadioRowHeight / 100.f * m_h);
        button->setScale(sx * kRadioScale);
        button->setTag(mode.tag);
        button->addEventListener(
            [this](wick::RadioButton* b, wick::RadioButton::EventType t) { onChangedRadioButtonSelect(b, t); });
        m_modeButtons.push_back(button.get());
        m_modeGroup->addRadioButton(button.get());
        addChild(button, 0);

        auto label = wick::Label::createWithSystemFont(GameUtil::text(mode.textKey), 40);
        label->setTextColor(wick::Color4B(0, 0, 0, 255));
        label->setAnchorPoint({0.f, 0.5f});
        label->setPosition((mode.buttonX + 0.02f) * m_w, kRadioRowHeight / 100.f * m_h);
        label->setScale(0.5f * sx, 0.5f * sy);
        addChild(label, 0);
    }

    auto box = wick::EditBox::create(wick::Size(350, 60), "game100_search_editbox.png");
    box->setPosition(0.40f * m_w, 0.69f * m_h);
    box->setScale(0.7f * sx, 0.7f * sy);
    box->setFontSize(kSearchBoxFontSize);
    box->setFontColor(wick::Color3B::black());
    box->setPlaceHolder(GameUtil::text("please_input"));
    box->setPlaceholderFontColor(wick::Color3B::gray());
    box->setPlaceholderFontSize(kSearchBoxFontSize);
    box->setMaxLength(10);
    box->setInputMode(wick::EditBox::InputMode::SingleLine);
    box->setDelegate(this);
    m_searchBox = box.get();
    addChild(box, 0);

    auto button = wick::Button::create("game100_search_btn.png", "game100_search_btn_light.png");
    button->setPosition(0.78f * m_w, 0.69f * m_h);
    button->setScale(sx * 0.75f, sx * 0.75f); // both factors from the width
    button->addTouchEventListener([this](wick::Widget* w, wick::Widget::TouchEventType t) { onButtonClicked(w, t); });
    button->setEnabled(true);
    m_searchButton = button.get();
    addChild(button, 0);

    for (float y : {0.622f, 0.118f})
        addGridSprite("game100_search_line.png", 0.496f, y, 0.65f, 0.8f)->setColor(wick::Color3B::black());

    const int mode =
        idiom_query::storedMode(store.getIntegerForKey(keys::kDictSelectedNo, keys::kDictSelectedNoDefault));
    m_modeGroup->setSelectedButton(mode - 1); // from code: no event
    const std::string word =
        store.getStringForKey(keys::kDictInputWord, GameUtil::text(keys::kDictInputWordDefaultTextKey));
    m_searchBox->setText(word);

    buildList();
    // The box's text: a stored word is held to the box's rules (valid text, at most 10 characters).
    fillList(searchFromDb(mode, m_searchBox->getText()));
    const int s = store.getIntegerForKey(keys::kDictSelectItemIndex, keys::kDictSelectItemIndexDefault);
    if (s >= 1 && static_cast<size_t>(s) <= m_rows.size())
        m_list->jumpToItem(static_cast<size_t>(s - 1), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));

    auto count = wick::Label::createWithSystemFont(countText(), 35);
    count->setTextColor(wick::Color4B(0, 0, 0, 255));
    count->setPosition(0.51f * m_w, 0.09f * m_h);
    count->setScale(0.5f * sx, 0.5f * sy);
    m_countLabel = count.get();
    addChild(count, 0);

    registerInput();
    return true;
}

void Game100SearchSence::buildList() {
    auto list = makeResultList(wick::Size(380, 395), 0.f, 0.509f, 0.37f);
    list->addEventListener([this](wick::Widget* w, wick::ListView::EventType t) { selectedItemEvent(w, t); });
    list->addScrollEventListener(
        [this](wick::Widget* w, wick::ScrollView::EventType t) { selectedItemEventScrollView(w, t); });
    // Every item has the size of its background image: ask the texture once.
    m_itemSize = imageSize(kItemBg, wick::Size(380, 60));
    list->setItemSize(m_itemSize);
    list->setItemFactory([this](size_t index) { return makeItem(index); });
    m_list = list.get();
    addChild(list, 0);
}

std::shared_ptr<wick::Widget> Game100SearchSence::makeItem(size_t index) {
    const IdiomRow* row = rowAt(static_cast<int>(index) + 1);
    auto item = wick::Layout::create();
    item->setContentSize(m_itemSize);
    auto bg = wick::Button::create(kItemBg, kItemBgLight);
    bg->setScale9Enabled(true);
    bg->setContentSize(m_itemSize);
    // The button only shows the press; the list's selection opens the idiom, and a drag takes the
    // press away.
    bg->setPosition(m_itemSize.width / 2.f, m_itemSize.height / 2.f);
    item->addChild(bg);
    auto name = wick::Label::createWithSystemFont(row ? row->name : std::string(), 40);
    name->setTextColor(wick::Color4B(0, 0, 0, 255));
    name->setAnchorPoint({0.f, 0.5f});
    name->setPosition(0.03f * m_itemSize.width, 0.5f * m_itemSize.height);
    name->setScale(0.5f);
    item->addChild(name);
    return item;
}

void Game100SearchSence::fillList(IdiomRows rows) {
    m_rows = std::move(rows);
    m_list->setItemCount(m_rows.size());
}

const IdiomRow* Game100SearchSence::rowAt(int p) const {
    if (p < 1 || static_cast<size_t>(p) > m_rows.size())
        return nullptr;
    return &m_rows[static_cast<size_t>(p - 1)];
}

std::string Game100SearchSence::countText() const {
    return GameUtil::countText(GameUtil::text("gong"), static_cast<int>(m_rows.size()), GameUtil::text("ge"));
}

IdiomRows Game100SearchSence::searchFromDb(int mode, const std::string& word) {
    // The rows shown so far are no longer needed: the new result is filled into their memory.
    return idiom_query::search(*m_db, mode, word, std::exchange(m_rows, {}));
}

void Game100SearchSence::changeListView(int mode, const std::string& word) {
    m_list->removeAllItems();
    // Back to the top before the new rows arrive, so the list builds only the first screenful.
    m_list->jumpToTop();
    fillList(searchFromDb(mode, word));
    m_countLabel->setString(countText());
}

void Game100SearchSence::onChangedRadioButtonSelect(wick::RadioButton*, wick::RadioButton::EventType type) {
    if (type == wick::RadioButton::EventType::Selected)
        GameUtil::playClick();
}

void Game100SearchSence::onButtonClicked(wick::Widget*, wick::Widget::TouchEventType type) {
    if (type != wick::Widget::TouchEventType::Ended)
        return;
    GameUtil::playClick();
    auto& store = wick::Engine::current().userDefault();
    const int mode = m_modeGroup->getSelectedButtonIndex() + 1;
    const std::string word = m_searchBox->getText();
    // One commit: a stored position always belongs to the stored mode's and word's list.
    store.setValuesForKeys(
        {{keys::kDictSelectedNo, mode}, {keys::kDictInputWord, word}, {keys::kDictSelectItemIndex, 1}});
    changeListView(mode, word);
}

void Game100SearchSence::selectedItemEvent(wick::Widget*, wick::ListView::EventType type) {
    if (type != wick::ListView::EventType::OnSelectedItemEnd)
        return;
    GameUtil::playClick();
    const int p = static_cast<int>(m_list->getCurSelectedIndex()) + 1;
    wick::Engine::current().userDefault().setIntegerForKey(keys::kDictSelectItemIndex, p);
    const IdiomRow* row = rowAt(p);
    if (!row)
        return;
    const int idiomId = static_cast<int>(row->id);
    GameUtil::changeScene(Game100DetailSence::createScene(idiomId));
}

void Game100SearchSence::selectedItemEventScrollView(wick::Widget*, wick::ScrollView::EventType) {}

void Game100SearchSence::editBoxEditingDidBegin(wick::EditBox* box) { box->setFontSize(kSearchBoxFontSize); }

void Game100SearchSence::editBoxTextChanged(wick::EditBox*, const std::string& text) {
    m_searchButton->setEnabled(!text.empty());
}

void Game100SearchSence::editBoxReturn(wick::EditBox*) {}

bool Game100SearchSence::onTouchBegan(wick::Touch* touch) {
    if (hits(m_backImage, touch->getLocation(), false))
        keyback();
    return true;
}

void Game100SearchSence::keyback() {
    GameUtil::playClick();
    const int item =
        wick::Engine::current().userDefault().getIntegerForKey(keys::kSavedItemNo, keys::kSavedItemNoDefault);
    GameUtil::changeScene(GateSence::createScene(item, true));
}
