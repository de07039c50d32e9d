/*
 * Builds the parts of a search screen and passes their events on to the derived class. The button
 * and list callbacks capture this and end in the virtual onButtonClicked, selectedItemEvent and
 * makeItem. Positions and scales come from m_w and m_h, so initScene must have run first.
 * addResultList must come before showItems, which uses m_list without testing it for null.
 */
#include "common/search_layer.h"

#include "common/texts.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"

void SearchLayer::selectedItemEventScrollView(wick::Widget*, wick::ScrollView::EventType) {}

void SearchLayer::editBoxEditingDidBegin(wick::EditBox* box) { box->setFontSize(kSearchBoxFontSize); }

void SearchLayer::editBoxTextChanged(wick::EditBox*, const std::string&) {}

void SearchLayer::editBoxReturn(wick::EditBox*) {}

wick::EditBox* SearchLayer::addSearchBox(const SearchBox& wanted) {
    auto box = wick::EditBox::create(nodeContext(), wick::Size(350, 60), wanted.image);
    box->setPosition(wanted.x * m_w, wanted.y * m_h);
    const float sx = m_w / wick::kDesignWidth, sy = m_h / wick::kDesignHeight;
    // At 480 x 800 the 350 x 60 box covers 245 x 42 px, and its text shrinks with it.
    box->setScale(0.7f * sx, 0.7f * sy);
    box->setFontSize(kSearchBoxFontSize);
    box->setFontColor(wick::Color3B::black());
    box->setPlaceHolder(Texts::text(wanted.placeholderKey));
    box->setPlaceholderFontColor(wick::Color3B::gray());
    box->setPlaceholderFontSize(kSearchBoxFontSize);
    box->setMaxLength(wanted.maxLength);
    box->setInputMode(wick::EditBox::InputMode::SingleLine);
    box->setDelegate(this);
    m_searchBox = box.get();
    addChild(box, 0);
    return m_searchBox;
}

wick::Button* SearchLayer::addSearchButton(const char* normal, const char* pressed, float x, float y,
                                           float widthFactorX, float widthFactorY) {
    const float sx = m_w / wick::kDesignWidth;
    auto button = wick::Button::create(nodeContext(), normal, pressed);
    button->setPosition(x * m_w, y * m_h);
    // The width ratio serves both axes, so the button's proportions do not change with the
    // window's shape, unlike those of the search box and the list.
    button->setScale(sx * widthFactorX, sx * widthFactorY);
    button->addTouchEventListener([this](wick::Widget* w, wick::Widget::TouchEventType t) { onButtonClicked(w, t); });
    m_searchButton = button.get();
    addChild(button, 0);
    return m_searchButton;
}

wick::ListView* SearchLayer::addResultList(wick::Size designSize, float itemsMargin, float x, float y,
                                           wick::Size itemSize) {
    auto list = wick::ListView::create();
    list->setDirection(wick::ScrollView::Direction::Vertical);
    list->setContentSize(designSize);
    list->setBounceEnabled(true);
    list->setItemsMargin(itemsMargin);
    list->setScrollBarPositionFromCorner(wick::Vec2(7, 7));
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(x * m_w, y * m_h);
    // The content size stays in design units and the scale does the fitting: a 400 x 600 list
    // covers 600 x 900 px in a 720 x 1200 window.
    list->setScale(m_w / wick::kDesignWidth, m_h / wick::kDesignHeight);
    list->addEventListener([this](wick::Widget* w, wick::ListView::EventType t) { selectedItemEvent(w, t); });
    list->addScrollEventListener(
        [this](wick::Widget* w, wick::ScrollView::EventType t) { selectedItemEventScrollView(w, t); });
    list->setItemSize(itemSize);
    // Rows are built later, on the list's request, so the derived class must keep its row data in
    // step with the count it gives to showItems.
    list->setItemFactory([this](size_t index) { return makeItem(index); });
    m_list = list.get();
    addChild(list, 0);
    return m_list;
}

void SearchLayer::showItems(size_t count, int position) {
    m_list->setItemCount(count);
    // With 10 items, position 3 jumps to index 2, while 0, negative values and 11 cause no jump.
    // The lower bound is tested first because position - 1 would turn into a huge size_t for 0.
    if (position >= 1 && static_cast<size_t>(position) <= count)
        m_list->jumpToItem(static_cast<size_t>(position - 1), wick::Vec2(0.5f, 0.5f), wick::Vec2(0.5f, 0.5f));
}

std::string SearchLayer::countText(size_t count) {
    return Texts::countText(Texts::text("gong"), static_cast<int>(count), Texts::text("ge"));
}

wick::Size SearchLayer::imageSize(const std::string& file, wick::Size fallback) {
    if (auto tex = wick::Engine::current().textureCache().addImage(file))
        return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    return fallback;
}

// Null until addResultList has run, which onKeyReleased treats as nothing to scroll.
wick::ScrollView* SearchLayer::keyScrollTarget() const { return m_list; }
