/*
 * Sets up a screen, places its sprites and labels, and decides who gets each touch. initScene has
 * to succeed before the grid helpers run, because they multiply by m_w and m_h, which are 0 until
 * then. registerInput offers a touch first to the back image, then to the screen keys, then to the
 * scene's own handler. The back image leads through keyback() to a named screen of the router,
 * while a screen key builds its scene itself and hands it to Router::show.
 */
#include "common/scene_layer.h"

#include <cstdlib>
#include <ctime>

#include "common/router.h"
#include "common/sounds.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/ui/scroll_view.h"

std::shared_ptr<wick::Scene> SceneLayer::wrapInScene(const std::shared_ptr<wick::Node>& layer) {
    auto scene = wick::Scene::create();
    if (scene && layer)
        scene->addChild(layer);
    return scene;
}

bool SceneLayer::hits(const wick::Node* node, wick::Vec2 point, HitTest test) {
    // The null test comes first, so a scene without a back image can pass its null pointer and
    // gets no hit.
    if (!node || (test == HitTest::VisibleOnly && !node->isVisible()))
        return false;
    return node->getBoundingBox().containsPoint(point);
}

bool SceneLayer::initScene(RandomSeed seed) {
    auto& engine = wick::Engine::current();
    bindContext(engine.nodeContext()); // before the layer takes the window's size from it
    if (!wick::Layer::init())
        return false;
    // This restarts std::rand for the whole process, not just for this scene; Untouched leaves a
    // running sequence as it is.
    if (seed == RandomSeed::FromClock)
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    const wick::Size size = engine.director().getWinSize();
    m_w = size.width;
    m_h = size.height;
    m_dictionary = &engine.configuration();
    return true;
}

void SceneLayer::registerInput() {
    auto touch = wick::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](wick::Touch* t) {
        const wick::Vec2 p = t->getLocation();
        // The order matters where elements overlap: || stops at the first taker, and a taken touch
        // is claimed whatever the scene's handler would have answered.
        return backTaken(TouchRule::Began, p) || screenKeyTaken(TouchRule::Began, p) || onTouchBegan(t);
    };
    touch->onTouchMoved = [this](wick::Touch* t) { onTouchMoved(t); };
    touch->onTouchEnded = [this](wick::Touch* t) {
        const wick::Vec2 p = t->getLocation();
        if (!backTaken(TouchRule::Ended, p) && !screenKeyTaken(TouchRule::Ended, p))
            onTouchEnded(t);
    };
    touch->onTouchCancelled = [this](wick::Touch* t) { onTouchCancelled(t); };
    addInputListener(touch);

    auto keys = wick::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](wick::KeyCode code) { onKeyReleased(code); };
    addInputListener(keys);
}

bool SceneLayer::onTouchBegan(wick::Touch*) { return true; }

void SceneLayer::keyback() {
    // The name is empty without a back image, and also when one was added with no screen;
    // returning here keeps the click silent too.
    if (m_backScreen.empty())
        return;
    Sounds::playClick();
    Router::go(m_backScreen, m_backTransition);
}

wick::Sprite* SceneLayer::addBackImage(const BackImage& back) {
    m_backImage = addGridSprite(back.file, back.x, back.y, back.scale, back.scale);
    // Only a view of the name is kept, so its characters must outlive the layer, as the constants
    // in screens do.
    m_backScreen = back.screen;
    m_backTransition = back.transition;
    m_backTouch = back.touch;
    return m_backImage;
}

void SceneLayer::addScreenKey(wick::Node* key, std::function<std::shared_ptr<wick::Scene>()> next,
                              wick::TransitionKind transition, TouchRule rule) {
    // The node pointer is not owning, so the key must stay alive while touches can arrive. Keys
    // are tested in the order they were added: where two overlap under the same rule, the earlier
    // one wins.
    m_screenKeys.push_back({key, std::move(next), transition, rule});
}

bool SceneLayer::screenKeyTaken(TouchRule rule, wick::Vec2 point) {
    for (const ScreenKey& key : m_screenKeys) {
        if (key.rule != rule || !hits(key.node, point, HitTest::VisibleOnly))
            continue;
        Sounds::playClick();
        // An empty function or a null scene changes nothing on screen, yet the click has played
        // and the touch still counts as taken.
        if (auto next = key.next ? key.next() : nullptr)
            Router::show(std::move(next), key.transition);
        return true;
    }
    return false;
}

bool SceneLayer::isBackImageHit(wick::Vec2 point) const { return hits(m_backImage, point, HitTest::EvenHidden); }

bool SceneLayer::backTaken(TouchRule rule, wick::Vec2 point) {
    // registerInput asks only for Began and Ended, so ByScene never matches here and the scene has
    // to call isBackImageHit and keyback() itself.
    if (m_backTouch != rule || !isBackImageHit(point))
        return false;
    keyback();
    return true;
}

void SceneLayer::onKeyReleased(wick::KeyCode code) {
    using K = wick::KeyCode;
    // Handled before the scroll target is looked up, so the back key also works in scenes with
    // nothing to scroll.
    if (code == K::Back) {
        keyback();
        return;
    }
    wick::ScrollView* target = keyScrollTarget();
    if (!target)
        return;
    switch (code) {
    case K::PageUp: (void)target->scrollByPages(-1); break;
    case K::PageDown: (void)target->scrollByPages(1); break;
    case K::Home:
    case K::End:
        if (!editingText())
            (void)target->scrollToEdge(code == K::End);
        break;
    default: break;
    }
}

bool SceneLayer::editingText() { return wick::Engine::current().eventDispatcher().textInputFocus() != nullptr; }

wick::Sprite* SceneLayer::addGridSprite(const std::string& file, float x, float y, float sx, float sy, int z,
                                        wick::Vec2 anchor) {
    auto sprite = wick::Sprite::create(nodeContext(), file);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(x * m_w, y * m_h);
    // In a 720 x 1200 window both ratios are 1.5, but in a 480 x 960 one they are 1 and 1.2, so
    // the image is stretched vertically.
    sprite->setScale(m_w / wick::kDesignWidth * sx, m_h / wick::kDesignHeight * sy);
    // Taken before std::move empties the shared pointer.
    wick::Sprite* raw = sprite.get();
    addChild(std::move(sprite), z);
    return raw;
}

wick::Label* SceneLayer::addGridLabel(const std::string& text, float fontSize, float x, float y,
                                      const LabelLook& look) {
    auto label = wick::Label::createWithSystemFont(nodeContext(), text, fontSize, look.box);
    label->setTextColor(look.color);
    label->setAnchorPoint(look.anchor);
    label->setPosition(x * m_w, y * m_h);
    // The scale also shrinks look.box: at 480 x 800 with the default 0.5, a box 400 units wide
    // covers 200 px.
    label->setScale(m_w / wick::kDesignWidth * look.scale, m_h / wick::kDesignHeight * look.scale);
    wick::Label* raw = label.get();
    addChild(std::move(label), look.z);
    return raw;
}
