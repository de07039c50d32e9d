/*
 * Stacks items from the top of a scrolling container and builds, or draws, just those near the
 * view. Changes set a dirty flag; the next frame, touch or geometry query runs doLayout, which
 * sizes and places the items and then calls updateLiveRange. Scrolling calls updateLiveRange
 * alone, unless the view size changed. Positions are worked out as distances from the content's
 * top, while the container's y axis points up, so itemRect converts between the two. A touch
 * records the pressed index at its start and selects it at its end.
 */
#include "engine/ui/list_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/touch.h"

namespace wick {

namespace {

// The list's container: draws only the items in view, so a long list costs what a screenful costs.
class ItemContainer final : public Node {
public:
    explicit ItemContainer(ListView* list) : m_list(list) {}
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) override {
        if (!isVisible())
            return;
        const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
        // Children are reached through the list instead of Node::visit, so the container's own
        // transform and its opacity (0 to 255, scaled to 0..1) have to be applied here.
        m_list->visitItems(renderer, toWorld, parentOpacity * static_cast<float>(getOpacity()) / 255.f);
    }
    const char* kind() const override { return "ListContainer"; }

private:
    ListView* m_list;
};

// Without a usable item height a model list shows at most this many items rather than all.
constexpr size_t kMaxItemsWithoutHeight = 64;

} // namespace

ListView::ListView() = default;
ListView::~ListView() = default;

std::shared_ptr<ListView> ListView::create() { return makeNode<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init())
        return false;
    setDirection(Direction::Vertical);
    // Calls the base version by name, because this class's own setContainer refuses every
    // container.
    ScrollView::setContainer(std::make_shared<ItemContainer>(this));
    return true;
}

void ListView::setContainer(std::shared_ptr<Node>) {
    assert(false && "ListView: the list keeps its own container");
    logOnce(LogLevel::Warn, "ListView", "setContainer ignored: a list view keeps its own container");
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    markDirty();
}

void ListView::setGravity(Gravity g) {
    m_gravity = g;
    markDirty();
}

// --- custom items

void ListView::pushBackCustomItem(std::shared_ptr<Widget> item) { insertCustomItem(std::move(item), m_items.size()); }

void ListView::insertCustomItem(std::shared_ptr<Widget> item, size_t index) {
    if (!item)
        return;
    if (factoryMode()) {
        assert(false && "ListView: custom items cannot be added while a factory is set");
        logOnce(LogLevel::Warn, "ListView", "custom item ignored: the list has an item factory");
        return;
    }
    index = std::min(index, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    m_container->addChild(std::move(item));
    // Keeps the selection on the same item: with item 2 selected, an insert at 1 makes it 3. No
    // selection (-1) is below every index and stays.
    if (m_selected >= static_cast<std::ptrdiff_t>(index))
        ++m_selected;
    markDirty();
}

void ListView::removeItem(size_t index) {
    if (factoryMode() || index >= m_items.size())
        return;
    std::shared_ptr<Widget> item = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    m_container->removeChild(item.get());
    if (m_selected == static_cast<std::ptrdiff_t>(index))
        m_selected = -1;
    else if (m_selected > static_cast<std::ptrdiff_t>(index))
        --m_selected;
    markDirty();
}

void ListView::removeLastItem() {
    if (!m_items.empty())
        removeItem(m_items.size() - 1);
}

void ListView::removeAllItems() {
    dropLiveItems();
    const auto items = std::move(m_items);
    m_items.clear();
    for (const auto& item : items)
        m_container->removeChild(item.get());
    m_count = 0;
    m_selected = -1;
    // Makes a touch still in progress end without selecting anything.
    m_pressedIndex = -1;
    markDirty();
}

// --- model

void ListView::setItemFactory(ItemFactory factory) {
    // An empty factory switches the list back to custom items. The count is kept, so count and
    // factory can be set in either order.
    if (!m_items.empty()) {
        const auto items = std::move(m_items);
        m_items.clear();
        for (const auto& item : items)
            m_container->removeChild(item.get());
    }
    dropLiveItems();
    m_factory = std::move(factory);
    // Falls back to the fixed size; if its height is zero, the next layout with a factory and a
    // count measures item 0 again.
    m_itemSize = m_fixedSize;
    m_selected = -1;
    markDirty();
}

void ListView::setItemCount(size_t count) {
    dropLiveItems();
    m_count = count;
    m_itemSize = m_fixedSize;
    if (m_selected >= static_cast<std::ptrdiff_t>(count))
        m_selected = -1;
    markDirty();
}

void ListView::setItemSize(const Size& size) {
    m_fixedSize = size;
    m_itemSize = size;
    dropLiveItems();
    markDirty();
}

// The item size in use stays, so a height once measured from item 0 is not measured again;
// setItemCount resets it.
void ListView::reloadItems() {
    dropLiveItems();
    markDirty();
}

void ListView::dropLiveItems() {
    if (m_live.empty())
        return;
    auto live = std::move(m_live);
    m_live.clear();
    for (auto& [index, item] : live)
        m_container->removeChild(item.get());
}

// Asks for item 0 just to read its size and does not keep it; the factory is asked again when
// index 0 comes into range. A failure gives a zero size, so the next layout tries again.
Size ListView::measureFactoryItem() {
    if (!m_factory || m_count == 0)
        return {};
    std::shared_ptr<Widget> first = m_factory(0);
    if (!first) {
        logOnce(LogLevel::Warn, "ListView", "the item factory gave no item 0 to take the item size from");
        return {};
    }
    return first->getBoundingBox().size;
}

// --- both

size_t ListView::getItemCount() const { return factoryMode() ? m_count : m_items.size(); }

Widget* ListView::getItem(size_t index) const {
    if (!factoryMode())
        return index < m_items.size() ? m_items[index].get() : nullptr;
    ensureLayout();
    auto it = m_live.find(index);
    return it == m_live.end() ? nullptr : it->second.get();
}

std::ptrdiff_t ListView::getIndex(const Widget* item) const {
    if (!item)
        return -1;
    if (!factoryMode()) {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    for (const auto& [index, live] : m_live)
        if (live.get() == item)
            return static_cast<std::ptrdiff_t>(index);
    return -1;
}

size_t ListView::getLiveItemCount() const {
    ensureLayout();
    return factoryMode() ? m_live.size() : m_items.size();
}

// --- layout

void ListView::ensureLayout() const {
    // Lets const queries run the pending layout. m_inLayout stops a second layout from starting
    // when doLayout itself reaches here through itemRect.
    if (m_layoutDirty && !m_inLayout)
        const_cast<ListView*>(this)->doLayout();
}

void ListView::refreshView() {
    markDirty();
    doLayout();
}

void ListView::doLayout() {
    m_inLayout = true;
    m_layoutDirty = false;
    const Size view = getContentSize();
    Node& c = *m_container;
    // Keep the view's distance from the content's top, so adding items keeps what is shown.
    const float oldHeight = c.getContentSize().height;
    // Example: content 1000 high, a view of 300 and container y -500 give 200. If the content
    // grows to 1200, lo is -900 and y becomes -700, again 200 from the top.
    const float topDistance = std::max(0.f, oldHeight + c.getPositionY() - view.height);

    float total = 0.f;
    if (!factoryMode()) {
        m_tops.resize(m_items.size());
        m_heights.resize(m_items.size());
        for (size_t i = 0; i < m_items.size(); ++i) {
            m_tops[i] = total;
            m_heights[i] = m_items[i]->getBoundingBox().size.height;
            total += m_heights[i] + (i + 1 < m_items.size() ? m_margin : 0.f);
        }
    } else {
        if (m_count > 0 && m_itemSize.height <= 0.f)
            m_itemSize = measureFactoryItem();
        // Margins lie only between neighbours: 5 items of 40 with margin 10 give 240. The check
        // for zero also keeps m_count - 1 from wrapping.
        if (m_count > 0)
            total = static_cast<float>(static_cast<double>(m_count) * m_itemSize.height +
                                       static_cast<double>(m_count - 1) * m_margin);
    }
    c.setContentSize(Size(view.width, total));
    const float lo = view.height - total;
    // Content shorter than the view is pinned to the top: 120 in a view of 300 gives lo = hi =
    // 180.
    const float hi = total >= view.height ? 0.f : lo;
    c.setPosition(0.f, std::clamp(lo + topDistance, lo, hi));
    m_layoutViewHeight = view.height;

    if (!factoryMode()) {
        for (size_t i = 0; i < m_items.size(); ++i)
            placeItem(*m_items[i], i);
    } else {
        for (auto& [index, item] : m_live)
            placeItem(*item, index);
    }
    m_inLayout = false;
    updateLiveRange();
}

Rect ListView::itemRect(size_t index) const {
    ensureLayout();
    const float viewWidth = getContentSize().width;
    const float containerHeight = m_container->getContentSize().height;
    float top = 0.f;
    Size size;
    if (!factoryMode()) {
        if (index >= m_items.size() || index >= m_tops.size())
            return {};
        top = m_tops[index];
        size = m_items[index]->getBoundingBox().size;
    } else {
        if (index >= m_count)
            return {};
        top = static_cast<float>(static_cast<double>(index) * (m_itemSize.height + m_margin));
        size = m_itemSize;
    }
    float x = 0.f;
    if (m_gravity == Gravity::Right)
        x = viewWidth - size.width;
    else if (m_gravity == Gravity::CenterHorizontal)
        x = (viewWidth - size.width) * 0.5f;
    // Turns the distance from the top into a y measured from the bottom: in a container 240 high,
    // an item of 40 with top 100 lies at y 100.
    return Rect(x, containerHeight - top - size.height, size.width, size.height);
}

void ListView::placeItem(Widget& item, size_t index) const {
    const Rect target = itemRect(index);
    const Rect box = item.getBoundingBox();
    item.setPosition(item.getPosition() + (target.origin - box.origin));
}

std::pair<size_t, size_t> ListView::rangeInView() const {
    const size_t n = getItemCount();
    if (n == 0)
        return {0, 0};
    const float view = getContentSize().height;
    const float height = m_container->getContentSize().height;
    const float y = m_container->getPositionY();
    // The part of the content in view, as distances from the content's top.
    const float topMin = height + y - view;
    const float topMax = height + y;
    size_t first = 0, last = 0;
    if (!factoryMode()) {
        auto lower = std::lower_bound(m_tops.begin(), m_tops.end(), topMin, [](float top, float v) { return top < v; });
        first = static_cast<size_t>(lower - m_tops.begin());
        if (first > 0)
            --first; // the item that starts above the view may reach into it
        auto upper = std::upper_bound(m_tops.begin(), m_tops.end(), topMax);
        last = static_cast<size_t>(upper - m_tops.begin());
    } else {
        const double stride = static_cast<double>(m_itemSize.height) + m_margin;
        if (m_itemSize.height <= 0.f || stride <= 0.0)
            return {0, std::min(n, kMaxItemsWithoutHeight)};
        // With stride 50 and 120 to 320 in view, a is 2 and b is 7; in a long list the widening
        // below gives [1, 8). Limiting to 0 and n happens in double, before the cast, as size_t
        // cannot hold a negative value.
        const double a = std::floor(std::max(0.0, static_cast<double>(topMin)) / stride);
        const double b = std::floor(std::max(0.0, static_cast<double>(topMax)) / stride) + 1.0;
        first = static_cast<size_t>(std::min(a, static_cast<double>(n)));
        last = static_cast<size_t>(std::min(b, static_cast<double>(n)));
    }
    // One more item each way, so a small scroll shows no gap before the next refresh.
    first = first > 0 ? first - 1 : 0;
    last = std::min(n, last + 1);
    if (first > last)
        first = last;
    return {first, last};
}

void ListView::updateLiveRange() {
    // doLayout ends by calling this method again with the flag cleared, so the range is computed
    // from fresh sizes.
    if (m_layoutDirty) {
        ensureLayout();
        return;
    }
    const auto [first, last] = rangeInView();
    m_drawFirst = first;
    m_drawLast = last;
    // The draw range is recorded even so. Custom items need no building, and a build deferred by
    // jumpToItem is made up for by its own later call.
    if (!factoryMode() || m_deferBuild)
        return;
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it->first < first || it->first >= last) {
            std::shared_ptr<Widget> item = std::move(it->second);
            it = m_live.erase(it);
            m_container->removeChild(item.get());
        } else {
            ++it;
        }
    }
    for (size_t i = first; i < last; ++i) {
        if (m_live.count(i))
            continue;
        std::shared_ptr<Widget> item = m_factory(i);
        // An index skipped here gets no entry in m_live, so the factory is asked for it again at
        // the next update if it is still in range.
        if (!item || item->getParent()) {
            logOnce(LogLevel::Warn, "ListView", "the item factory gave no new item for an index in range");
            continue;
        }
        placeItem(*item, i);
        m_live.emplace(i, item);
        m_container->addChild(std::move(item));
    }
}

void ListView::onContainerMoved() {
    // Moves made by doLayout are ignored, as it updates the range itself at its end.
    if (m_inLayout || !m_container)
        return;
    // doLayout gives the container the view's width, so that width tells which view width the last
    // layout used. A difference in either size means item positions or the scroll range may be
    // stale.
    if (getContentSize().height != m_layoutViewHeight || getContentSize().width != m_container->getContentSize().width)
        markDirty();
    updateLiveRange();
}

void ListView::visitItems(Renderer& renderer, const AffineTransform& toWorld, float opacity) {
    if (factoryMode()) {
        for (auto& [index, item] : m_live)
            item->visit(renderer, toWorld, opacity);
        return;
    }
    // Items may have been removed since the range was recorded, so the end is limited again.
    const size_t last = std::min(m_drawLast, m_items.size());
    for (size_t i = m_drawFirst; i < last; ++i)
        m_items[i]->visit(renderer, toWorld, opacity);
}

void ListView::update(float dt) {
    ensureLayout();
    ScrollView::update(dt);
}

// --- jumps and selection

void ListView::jumpToItem(size_t index, Vec2 positionRatioInView, Vec2 itemAnchorPoint) {
    // Items are built once, where the jump lands, not first at the old place.
    m_deferBuild = true;
    ensureLayout();
    m_deferBuild = false;
    if (index >= getItemCount()) {
        // The layout above built nothing, so the items at the present place are brought up to date
        // here.
        updateLiveRange();
        return;
    }
    const Rect r = itemRect(index);
    const Size view = getContentSize();
    const float itemY = r.origin.y + itemAnchorPoint.y * r.size.height;
    const float viewY = positionRatioInView.y * view.height;
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    stopAutoScroll();
    // The container offset that brings the two points together: an item point at 120 and a view
    // point at 100 give -20, then limited to the scroll range. Only y is used; the x offset stays.
    setOffsetInternal({getContentOffset().x, std::clamp(viewY - itemY, lo.y, hi.y)}, MovedBy::Code);
    updateLiveRange(); // also when the offset did not change
}

std::ptrdiff_t ListView::indexAt(Vec2 p) const {
    const size_t n = getItemCount();
    if (n == 0)
        return -1;
    const float top = m_container->getContentSize().height - p.y;
    size_t i = 0;
    if (!factoryMode()) {
        // Finds the last item whose top is at or above the point: tops 0, 50, 100 and a distance
        // of 60 give item 1.
        auto upper = std::upper_bound(m_tops.begin(), m_tops.end(), top);
        if (upper == m_tops.begin())
            return -1;
        i = static_cast<size_t>(upper - m_tops.begin()) - 1;
    } else {
        const double stride = static_cast<double>(m_itemSize.height) + m_margin;
        if (stride <= 0.0 || top < 0.f)
            return -1;
        i = static_cast<size_t>(std::floor(top / stride));
    }
    if (i >= n)
        return -1;
    // Inside the item's box, not in the margin or beside it.
    const Rect r = itemRect(i);
    return r.containsPoint(p) ? static_cast<std::ptrdiff_t>(i) : -1;
}

bool ListView::scrollTouchBegan(Touch* touch) {
    m_pressedIndex = -1;
    if (!ScrollView::scrollTouchBegan(touch))
        return false;
    if (!touchStoppedMotion())
        m_pressedIndex = indexAt(m_container->convertToNodeSpace(touch->getLocation()));
    return true;
}

void ListView::scrollTouchEnded(Touch* touch, TouchEnd end) {
    const std::ptrdiff_t pressed = m_pressedIndex;
    const bool tap = end == TouchEnd::Released && isTapSoFar(*touch) && pressed >= 0;
    m_pressedIndex = -1;
    // Keeps the list alive to the end of this method, even if the callback drops the last other
    // reference. lock() gives null, without throwing, for a list no shared pointer owns.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    ScrollView::scrollTouchEnded(touch, end);
    // The count is checked again because the list may have shrunk since the touch began.
    if (!tap || pressed >= static_cast<std::ptrdiff_t>(getItemCount()))
        return;
    m_selected = pressed;
    if (m_listCallback) {
        // A copy, so the callback may replace the listener while it runs; both events still go to
        // the same one.
        auto callback = m_listCallback;
        callback(this, EventType::OnSelectedItemStart);
        callback(this, EventType::OnSelectedItemEnd);
    }
}

} // namespace wick
