/*
 * Builds scenes and layers anchored at the origin and sized to the director's window, or to a
 * default Size when there is no director.
 */
#include "engine/scene/scene.h"

#include "engine/scene/director.h"

namespace wick {

std::shared_ptr<Scene> Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
    setAnchorPoint({0.f, 0.f});
    setContentSize(Director::exists() ? Director::current().getWinSize() : Size());
    return true;
}

std::shared_ptr<Layer> Layer::create() { return makeNode<Layer>(); }

bool Layer::init() {
    setAnchorPoint({0.f, 0.f});
    setContentSize(Director::exists() ? Director::current().getWinSize() : Size());
    return true;
}

} // namespace wick
