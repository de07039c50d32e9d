/*
 * Runs the idiom search screen: it turns a mode and a word into rows, a list built on demand and a
 * count. The search button stores mode, word and position first and then queries; on entry the
 * screen reads the same three values back and repeats that query. m_rows is the state they share:
 * list items and taps look their idiom up there by position, so rows, item count and count label
 * have to change together. The list counts from 0, while rowAt and the stored position count from
 * 1.
 */
#include "dictionary/game100_search_sence.h"

#include <utility>

#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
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
#include "engine/ui/list_view.h"

using wick::Vec2;

namespace {

struct SearchModeRow {
    int tag;
    float buttonX; // fraction of W
    const char* textKey;
};
// The order is part of the meaning: a search takes the selected button's index plus 1 as its mode
// and does not read the tag. The third row has index 2, so it searches with mode 3; a reordered
// table would pair labels with the wrong match.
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

// The order matters: showLastSearch uses m_db, the mode group and the search box, so all three are
// made before it. The count label comes after it because its text needs the filled m_rows.
bool Game100SearchSence::init() {
    if (!initScene())
        return false;
    Sounds::stopSceneMusic();
    // Only constructed here; each query opens the database and closes it again.
    m_db = std::make_unique<ResourcesDbSqliteManager>(wick::Engine::current().files());

    addGridSprite("game100_search_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addBackImage({"btn_fallback4.png", 0.10f, 0.05f, 0.85f, screens::kHub});
    addGridSprite("game100_search_title.png", 0.5f, 0.865f, 0.6f, 0.6f);
    addModeButtons();
    addSearchBox({"game100_search_editbox.png", 0.40f, 0.69f, "please_input", kMaxWordLength});
    addSearchButton("game100_search_btn.png", "game100_search_btn_light.png", 0.78f, 0.69f, 0.75f, 0.75f)
        ->setEnabled(true);
    for (float y : {0.622f, 0.118f})
        addGridSprite("game100_search_line.png", 0.496f, y, 0.65f, 0.8f)->setColor(wick::Color3B::black());
    showLastSearch();
    m_countLabel = addGridLabel(countText(m_rows.size()), 35, 0.51f, 0.09f, {.color = kBlackText});

    registerInput();
    return true;
}

void Game100SearchSence::addModeButtons() {
    const float sx = m_w / wick::kDesignWidth;
    auto group = wick::RadioButtonGroup::create();
    m_modeGroup = group.get();
    addChild(group, 0);
    for (const auto& mode : kModes) {
        auto button =
            wick::RadioButton::create(nodeContext(), "game100_search_radion_off.png", "game100_search_radion_on.png");
        // Anchored at its right edge, so button and label meet around buttonX: the first button
        // ends at 0.20 of the width and its label starts at 0.22.
        button->setAnchorPoint({1.f, 0.5f});
        button->setPosition(mode.buttonX * m_w, kRadioRowHeight / 100.f * m_h);
        button->setScale(sx * kRadioScale);
        button->setTag(mode.tag);
        button->addEventListener(
            [this](wick::RadioButton* b, wick::RadioButton::EventType t) { onChangedRadioButtonSelect(b, t); });
        m_modeButtons.push_back(button.get());
        m_modeGroup->addRadioButton(button.get());
        addChild(button, 0);

        addGridLabel(Texts::text(mode.textKey), 40, mode.buttonX + 0.02f, kRadioRowHeight / 100.f,
                     {.anchor = {0.f, 0.5f}, .color = kBlackText});
    }
}

// The mode, the word and the list of the last search, scrolled back to the idiom opened last.
void Game100SearchSence::showLastSearch() {
    auto& store = wick::Engine::current().userDefault();
    // A stored value outside the known modes becomes the default mode, since the number is used as
    // a button index just below.
    const int mode =
        idiom_query::storedMode(store.getIntegerForKey(keys::kDictSelectedNo, keys::kDictSelectedNoDefault));
    m_modeGroup->setSelectedButton(mode - 1); // from code: no event
    const std::string word =
        store.getStringForKey(keys::kDictInputWord, Texts::text(keys::kDictInputWordDefaultTextKey));
    searchBox()->setText(word);

    // Every item has the size of its background image: ask the texture once.
    m_itemSize = imageSize(kItemBg, wick::Size(380, 60));
    // m_itemSize must be set by now, as makeItem gives the same size to each item.
    addResultList(wick::Size(380, 395), 0.f, 0.509f, 0.37f, m_itemSize);
    // The box's text: a stored word is held to the box's rules (valid text, at most 10 characters).
    m_rows = searchFromDb(mode, searchBox()->getText());
    // m_rows is filled before this call because the items take their names from it.
    showItems(m_rows.size(), store.getIntegerForKey(keys::kDictSelectItemIndex, keys::kDictSelectItemIndexDefault));
}

// Turns the list's 0-based index into rowAt's 1-based position; a position without a row gives an
// item with an empty name.
std::shared_ptr<wick::Widget> Game100SearchSence::makeItem(size_t index) {
    const IdiomRow* row = rowAt(static_cast<int>(index) + 1);
    auto item = wick::Layout::create();
    item->setContentSize(m_itemSize);
    auto bg = wick::Button::create(nodeContext(), kItemBg, kItemBgLight);
    bg->setScale9Enabled(true);
    bg->setContentSize(m_itemSize);
    // The button only shows the press; the list's selection opens the idiom, and a drag takes the
    // press away.
    bg->setPosition(m_itemSize.width / 2.f, m_itemSize.height / 2.f);
    item->addChild(bg);
    auto name = wick::Label::createWithSystemFont(nodeContext(), row ? row->name : std::string(), 40);
    name->setTextColor(wick::Color4B(0, 0, 0, 255));
    name->setAnchorPoint({0.f, 0.5f});
    name->setPosition(0.03f * m_itemSize.width, 0.5f * m_itemSize.height);
    // Size 40 at half scale shows as 20.
    name->setScale(0.5f);
    item->addChild(name);
    return item;
}

// Testing p < 1 first keeps a negative p from wrapping to a huge size_t. With 3 rows, 1 to 3 are
// valid and 0 or 4 give null. The pointer goes into m_rows, so it must not be kept across a new
// search.
const IdiomRow* Game100SearchSence::rowAt(int p) const {
    if (p < 1 || static_cast<size_t>(p) > m_rows.size())
        return nullptr;
    return &m_rows[static_cast<size_t>(p - 1)];
}

// Leaves m_rows empty, also when the query finds nothing or the database does not open, so the
// caller has to assign the result back to m_rows before the list asks for items.
IdiomRows Game100SearchSence::searchFromDb(int mode, const std::string& word) {
    // The rows shown so far are no longer needed: the new result is filled into their memory.
    return idiom_query::search(*m_db, mode, word, std::exchange(m_rows, {}));
}

void Game100SearchSence::changeListView(int mode, const std::string& word) {
    list()->removeAllItems();
    // Back to the top before the new rows arrive, so the list builds only the first screenful.
    list()->jumpToTop();
    m_rows = searchFromDb(mode, word);
    // Set only after m_rows holds the new result, since items are built from it on demand.
    list()->setItemCount(m_rows.size());
    m_countLabel->setString(countText(m_rows.size()));
}

// Changing the mode neither searches nor stores anything; the choice is read at the next press of
// the search button.
void Game100SearchSence::onChangedRadioButtonSelect(wick::RadioButton*, wick::RadioButton::EventType type) {
    if (type == wick::RadioButton::EventType::Selected)
        Sounds::playClick();
}

void Game100SearchSence::onButtonClicked(wick::Widget*, wick::Widget::TouchEventType type) {
    if (type != wick::Widget::TouchEventType::Ended)
        return;
    Sounds::playClick();
    auto& store = wick::Engine::current().userDefault();
    const int mode = m_modeGroup->getSelectedButtonIndex() + 1;
    const std::string word = searchBox()->getText();
    // One commit: a stored position always belongs to the stored mode's and word's list.
    store.setValuesForKeys(
        {{keys::kDictSelectedNo, mode}, {keys::kDictInputWord, word}, {keys::kDictSelectItemIndex, 1}});
    changeListView(mode, word);
}

void Game100SearchSence::selectedItemEvent(wick::Widget*, wick::ListView::EventType type) {
    if (type != wick::ListView::EventType::OnSelectedItemEnd)
        return;
    Sounds::playClick();
    const int p = static_cast<int>(list()->getCurSelectedIndex()) + 1;
    // Stored for the next visit: a tap on index 4 stores 5, and showLastSearch hands that 5 back
    // to the list.
    wick::Engine::current().userDefault().setIntegerForKey(keys::kDictSelectItemIndex, p);
    const IdiomRow* row = rowAt(p);
    if (!row)
        return;
    // Copied out of the row, so the detail page depends on the id alone and not on m_rows.
    const int idiomId = static_cast<int>(row->id);
    Router::show(Game100DetailSence::createScene(idiomId));
}

// Clearing the box leaves the shown rows and the stored word as they are.
void Game100SearchSence::editBoxTextChanged(wick::EditBox*, const std::string& text) {
    searchButton()->setEnabled(!text.empty());
}
