#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/scroll_view.h"

namespace wick {

// A vertical list of items: a scroll view whose container stacks the items from the top, with a
// margin between neighbours, each item centred across the list (or at its left or right edge).
//
// Items come from one of two sources:
// - custom items, handed over one by one (pushBackCustomItem, insertCustomItem); the list owns
//   them and all of them exist; only those in view are drawn. For short lists.
// - a model: setItemCount(n) and setItemFactory(f). The list asks the factory for the item at an
//   index when that item comes into view (or near it: one item beyond each edge), and destroys it
//   when it leaves, so only a screenful of items exists whatever n is. The factory returns a new
//   item without a parent (null skips that index) and is called on the main thread during
//   layout, scrolling and jumps; it must not change the list. All items have the same
//   size: the one given with setItemSize, or else the size of the factory's item 0. getItem(i)
//   is null for an item that does not exist now. Setting a factory drops the custom items, and
//   custom items cannot be added while a factory is set.
// Item sizes are read from their bounding boxes (scale included) when the list lays out: on the
// next frame, touch or geometry query after a change, or at once with refreshView().
//
// Selection: a tap on an item (a touch that began on it, inside the view, and ended without the
// finger moving more than 10 design px) makes it the current selected item and raises
// OnSelectedItemStart and then OnSelectedItemEnd, both at the tap's end; a drag scrolls and
// selects nothing, and so does a touch that only stops moving content. Item widgets need no touch
// handler of their own for this; their own presses are taken over when the list drags.
// Events are raised for user touches only; nothing raised by code.
// Main thread only.
class ListView : public ScrollView {
public:
    enum class EventType { OnSelectedItemStart, OnSelectedItemEnd };
    enum class Gravity { Left, Right, CenterHorizontal };
    using ListCallback = std::function<void(Widget* sender, EventType type)>;
    using ItemFactory = std::function<std::shared_ptr<Widget>(size_t index)>;

    static std::shared_ptr<ListView> create();
    ListView();
    ~ListView() override;
    bool init() override;

    // Replaces the selection callback (empty: none).
    void addEventListener(ListCallback callback) { m_listCallback = std::move(callback); }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    void setGravity(Gravity g);

    // --- custom items
    void pushBackCustomItem(std::shared_ptr<Widget> item);
    // Inserts before `index`; an index past the end appends.
    void insertCustomItem(std::shared_ptr<Widget> item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    // Removes every item, custom or from the model (the factory stays; the count becomes 0).
    void removeAllItems();
    const std::vector<std::shared_ptr<Widget>>& getItems() const { return m_items; }

    // --- model
    void setItemFactory(ItemFactory factory);
    // The number of items the factory serves; existing items are rebuilt.
    void setItemCount(size_t count);
    // A fixed item size for the factory's items (zero: the size of item 0).
    void setItemSize(const Size& size);
    // Rebuilds the items in view from the factory (the data behind them changed).
    void reloadItems();

    // --- both
    size_t getItemCount() const;
    // The item at `index` if it exists now, else null.
    Widget* getItem(size_t index) const;
    // The index of `item`, or -1 when it is not an item of this list (or does not exist now).
    std::ptrdiff_t getIndex(const Widget* item) const;
    // Items that exist as nodes in the list now (for tests and benchmarks).
    size_t getLiveItemCount() const;
    // -1 until the first tap on an item.
    std::ptrdiff_t getCurSelectedIndex() const { return m_selected; }
    void setCurSelectedIndex(std::ptrdiff_t index) { m_selected = index; }

    // Moves at once, without animation or events, so that the point `itemAnchorPoint` of the item's
    // box (0..1 each way, (0.5, 0.5) its centre) meets the point `positionRatioInView` of the view
    // ((0, 0) lower left, (1, 1) upper right), as far as the scroll range allows. An index that
    // names no item changes nothing.
    void jumpToItem(size_t index, Vec2 positionRatioInView, Vec2 itemAnchorPoint);
    // Lays out now: item sizes, positions and the items in view.
    void refreshView();

    // The box of item `index` in the container's space (whether it exists or not); empty when out
    // of range.
    Rect itemRect(size_t index) const;

    void setContainer(std::shared_ptr<Node> container) override;
    void update(float dt) override;
    const char* kind() const override { return "ListView"; }

    // The container draws only the items in view.
    void visitItems(Renderer& renderer, const AffineTransform& toWorld, float opacity);

protected:
    void onContainerMoved() override;
    void ensureLayout() const override;
    bool scrollTouchBegan(Touch* touch) override;
    void scrollTouchEnded(Touch* touch, TouchEnd end) override;

private:
    bool factoryMode() const { return static_cast<bool>(m_factory); }
    void markDirty() { m_layoutDirty = true; }
    void doLayout();
    void updateLiveRange();
    // Index range [first, last) of the items that touch the view widened by one item each way.
    std::pair<size_t, size_t> rangeInView() const;
    std::ptrdiff_t indexAt(Vec2 containerPoint) const;
    void placeItem(Widget& item, size_t index) const;
    void dropLiveItems();
    Size measureFactoryItem();

    float m_margin = 0.f;
    Gravity m_gravity = Gravity::CenterHorizontal;
    ListCallback m_listCallback;
    std::ptrdiff_t m_selected = -1;
    std::ptrdiff_t m_pressedIndex = -1;

    // Custom items and, for each, the distance of its top from the container's top.
    std::vector<std::shared_ptr<Widget>> m_items;
    std::vector<float> m_tops;
    std::vector<float> m_heights;

    // Model.
    ItemFactory m_factory;
    size_t m_count = 0;
    Size m_fixedSize;
    Size m_itemSize; // the size in use
    std::map<size_t, std::shared_ptr<Widget>> m_live;

    bool m_layoutDirty = true;
    bool m_inLayout = false;
    bool m_deferBuild = false;      // a jump lays out first: items are built where it lands
    float m_layoutViewHeight = 0.f; // the view height the last layout used
    size_t m_drawFirst = 0;
    size_t m_drawLast = 0;
};

} // namespace wick
