#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "common/scene_layer.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"

namespace wick {
class Button;
class Label;
} // namespace wick

// What the two search screens (the story list and the dictionary search) share: a one-line search
// box, a search button, a vertical result list that builds only the items in view, and a count.
// A screen places these in its own order (the child order decides what draws on top), keeps its
// own rows and says what a tap on the button and on an item do. Main thread only; the parts are
// children of the layer and their pointers stay valid while it lives.
class SearchLayer : public SceneLayer, public wick::EditBoxDelegate {
public:
    static constexpr int kSearchBoxFontSize = 41;

    // The search button's touch handler; the screens act on Ended only.
    virtual void onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type) = 0;
    // The list's selection handler; the screens act on selection-ended only.
    virtual void selectedItemEvent(wick::Widget* sender, wick::ListView::EventType type) = 0;
    // The list's scroll handler: nothing to do.
    void selectedItemEventScrollView(wick::Widget* sender, wick::ScrollView::EventType type);

    // Sets the box's font size to 41 again.
    void editBoxEditingDidBegin(wick::EditBox* box) override;
    // Nothing, unless a screen says otherwise: typing alone changes no list.
    void editBoxTextChanged(wick::EditBox* box, const std::string& text) override;
    void editBoxReturn(wick::EditBox* box) override;

    // For tests and the tour: the screen's parts.
    wick::ListView* list() const { return m_list; }
    wick::EditBox* searchBox() const { return m_searchBox; }
    wick::Button* searchButton() const { return m_searchButton; }
    wick::Label* countLabel() const { return m_countLabel; }

protected:
    // The page keys scroll the result list.
    [[nodiscard]] wick::ScrollView* keyScrollTarget() const override;
    // The search box: 350 x 60 on `image`, centred at (x, y) fractions of the window, grid scale
    // 0.7, black text of size 41, the grey placeholder of `placeholderKey` at the same size, at
    // most `maxLength` characters, this screen as its delegate.
    struct SearchBox {
        const char* image;
        float x, y;
        const char* placeholderKey;
        int maxLength;
    };
    wick::EditBox* addSearchBox(const SearchBox& box);
    // The search button of `normal` and `pressed` images at (x, y) fractions of the window,
    // scaled (W / 480 * widthFactorX, W / 480 * widthFactorY): both factors from the width.
    wick::Button* addSearchButton(const char* normal, const char* pressed, float x, float y, float widthFactorX,
                                  float widthFactorY);
    // The result list: `designSize` in design px, centred at (x, y) fractions of the window and
    // stretched with the grid, bouncing, `itemsMargin` between items, the scroll bar 7 px in from
    // its corner, every item `itemSize` and built by makeItem when it comes into view.
    wick::ListView* addResultList(wick::Size designSize, float itemsMargin, float x, float y, wick::Size itemSize);
    // The item at 0-based `index` of the list.
    virtual std::shared_ptr<wick::Widget> makeItem(size_t index) = 0;
    // Gives the list `count` items and centres it on 1-based `position` when that names one.
    void showItems(size_t count, int position);
    // "共 N 个" for `count` rows.
    static std::string countText(size_t count);
    // The size of the image `file` (loaded into the texture cache), or `fallback` when it cannot
    // be loaded.
    static wick::Size imageSize(const std::string& file, wick::Size fallback);

    wick::Label* m_countLabel = nullptr;

private:
    wick::EditBox* m_searchBox = nullptr;
    wick::Button* m_searchButton = nullptr;
    wick::ListView* m_list = nullptr;
};
