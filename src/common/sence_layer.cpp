/*
 * Gives a screen its window size, its input listeners and helpers that place sprites and prepare
 * result lists. initSence has to succeed before the placement helpers run, because they multiply
 * by m_w and m_h, which are 0 until then. registerInput connects the listeners straight to the
 * virtual handlers, so a derived class reacts to input by overriding them. By default a touch is
 * claimed and nothing more, while keys lead to keyback() or to the scroll target.
 */
#include "common/sence_layer.h"

#include <cstdlib>
#include <ctime>

#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/event_listener.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"

std::shared_ptr<wick::Scene> SenceLayer::wrapInScene(std::shared_ptr<wick::Node> layer) {
    auto scene = wick::Scene::create();
    if (scene && layer)
        scene->addChild(std::move(layer));
    return scene;
}

bool SenceLayer::hits(const wick::Node* node, wick::Vec2 point, bool visibleOnly) {
    // visibleOnly false lets a hidden node still be hit; a null node is a miss in both cases.
    if (!node || (visibleOnly && !node->isVisible()))
        return false;
    return node->getBoundingBox().containsPoint(point);
}

bool SenceLayer::initSence(bool seedRandom) {
    // Failing here leaves the sizes at 0, the dictionary null and the random generator untouched,
    // so the caller must not go on building the screen.
    if (!wick::Layer::init())
        return false;
    if (seedRandom)
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    auto& engine = wick::Engine::current();
    const wick::Size size = engine.director().getWinSize();
    m_w = size.width;
    m_h = size.height;
    // Points at the engine's own configuration; the layer does not own it.
    m_dictionary = &engine.configuration();
    return true;
}

void SenceLayer::registerInput() {
    auto& dispatcher = wick::Engine::current().eventDispatcher();
    auto touch = wick::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(false);
    // This callback and those below hold a plain this, so they may run only while the layer is
    // alive.
    touch->onTouchBegan = [this](wick::Touch* t) { return onTouchBegan(t); };
    touch->onTouchMoved = [this](wick::Touch* t) { onTouchMoved(t); };
    touch->onTouchEnded = [this](wick::Touch* t) { onTouchEnded(t); };
    touch->onTouchCancelled = [this](wick::Touch* t) { onTouchCancelled(t); };
    dispatcher.addListenerWithSceneGraphPriority(touch, this);

    auto keys = wick::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](wick::KeyCode code) { onKeyReleased(code); };
    dispatcher.addListenerWithSceneGraphPriority(keys, this);
}

bool SenceLayer::onTouchBegan(wick::Touch*) { return true; }

void SenceLayer::onKeyReleased(wick::KeyCode code) {
    using K = wick::KeyCode;
    if (code == K::Back) {
        keyback();
        return;
    }
    // Asked for on each key press, so a scene may return a different pane over time, or null to
    // ignore the page keys.
    wick::ScrollView* target = keyScrollTarget();
    if (!target)
        return;
    switch (code) {
    case K::PageUp: (void)target->scrollByPages(-1); break;
    case K::PageDown: (void)target->scrollByPages(1); break;
    case K::Home:
    case K::End:
        // The comparison picks the edge: true for End, false for Home. Page Up and Page Down skip
        // the editing test and scroll even while a field has the focus.
        if (!editingText())
            (void)target->scrollToEdge(code == K::End);
        break;
    default: break;
    }
}

bool SenceLayer::editingText() { return wick::Engine::current().eventDispatcher().textInputFocus() != nullptr; }

wick::Sprite* SenceLayer::addGridSprite(const std::string& file, float x, float y, float sx, float sy, int z,
                                        wick::Vec2 anchor) {
    auto sprite = wick::Sprite::create(file);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(x * m_w, y * m_h);
    // The axes scale separately: with sx and sy of 0.5, a 480 x 960 window gives 0.5 across and
    // 0.6 down.
    sprite->setScale(m_w / wick::kDesignWidth * sx, m_h / wick::kDesignHeight * sy);
    wick::Sprite* raw = sprite.get();
    addChild(std::move(sprite), z);
    return raw;
}

std::shared_ptr<wick::ListView> SenceLayer::makeResultList(wick::Size designSize, float itemsMargin, float x,
                                                           float y) const {
    // The layer keeps no pointer to the list and does not add it as a child, so the caller has to
    // hold on to the result.
    auto list = wick::ListView::create();
    list->setDirection(wick::ScrollView::Direction::Vertical);
    list->setContentSize(designSize);
    list->setBounceEnabled(true);
    list->setItemsMargin(itemsMargin);
    list->setScrollBarPositionFromCorner(wick::Vec2(7, 7));
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(x * m_w, y * m_h);
    list->setScale(m_w / wick::kDesignWidth, m_h / wick::kDesignHeight);
    return list;
}

wick::Size SenceLayer::imageSize(const std::string& file, wick::Size fallback) {
    // The size is the texture's own, with no grid scale applied.
    if (auto tex = wick::Engine::current().textureCache().addImage(file))
        return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    return fallback;
}
