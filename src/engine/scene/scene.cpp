#include "engine/scene/scene.h"

#include "engine/scene/director.h"
#include "engine/scene/node_context.h"

namespace wick {

namespace {
// A full-window node that has not been given a size of its own takes the window's.
void fillWindow(Node& node) {
    NodeContext* c = node.getContext();
    if (c && c->isAttached() && node.getContentSize() == Size())
        node.setContentSize(c->director().getWinSize());
}
} // namespace

std::shared_ptr<Scene> Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
    setAnchorPoint({0.f, 0.f});
    fillWindow(*this);
    return true;
}

void Scene::onContextBound() { fillWindow(*this); }

std::shared_ptr<Layer> Layer::create() { return makeNode<Layer>(); }

bool Layer::init() {
    setAnchorPoint({0.f, 0.f});
    fillWindow(*this);
    return true;
}

void Layer::onContextBound() { fillWindow(*this); }

} // namespace wick
