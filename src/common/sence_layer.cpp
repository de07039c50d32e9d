#include "common/sence_layer.h"

#include <cstdlib>
#include <ctime>

#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/event_listener.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/list_view.h"

std::shared_ptr<wick::Scene> SenceLayer::wrapInScene(std::shared_ptr<wick::Node> layer) {
    auto scene = wick::Scene::create();
    if (scene && layer)
        scene->addChild(std::move(layer));
    return scene;
}

bool SenceLayer::hits(const wick::Node* node, wick::Vec2 point, HitTest test) {
    if (!node || (test == HitTest::VisibleOnly && !node->isVisible()))
        return false;
    return node->getBoundingBox().containsPoint(point);
}

bool SenceLayer::initSence(bool seedRandom) {
    auto& engine = wick::Engine::current();
    bindContext(engine.nodeContext()); // before the layer takes the window's size from it
    if (!wick::Layer::init())
        return false;
    if (seedRandom)
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    const wick::Size size = engine.director().getWinSize();
    m_w = size.width;
    m_h = size.height;
    m_dictionary = &engine.configuration();
    return true;
}

void SenceLayer::registerInput() {
    auto touch = wick::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](wick::Touch* t) { return onTouchBegan(t); };
    touch->onTouchMoved = [this](wick::Touch* t) { onTouchMoved(t); };
    touch->onTouchEnded = [this](wick::Touch* t) { onTouchEnded(t); };
    touch->onTouchCancelled = [this](wick::Touch* t) { onTouchCancelled(t); };
    addInputListener(touch);

    auto keys = wick::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](wick::KeyCode code) { onKeyReleased(code); };
    addInputListener(keys);
}

bool SenceLayer::onTouchBegan(wick::Touch*) { return true; }

void SenceLayer::onKeyReleased(wick::KeyCode code) {
    if (code == wick::KeyCode::Back)
        keyback();
}

wick::Sprite* SenceLayer::addGridSprite(const std::string& file, float x, float y, float sx, float sy, int z,
                                        wick::Vec2 anchor) {
    auto sprite = wick::Sprite::create(nodeContext(), file);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(x * m_w, y * m_h);
    sprite->setScale(m_w / wick::kDesignWidth * sx, m_h / wick::kDesignHeight * sy);
    wick::Sprite* raw = sprite.get();
    addChild(std::move(sprite), z);
    return raw;
}

std::shared_ptr<wick::ListView> SenceLayer::makeResultList(wick::Size designSize, float itemsMargin, float x,
                                                           float y) const {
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
    if (auto tex = wick::Engine::current().textureCache().addImage(file))
        return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    return fallback;
}
