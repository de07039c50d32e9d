/*
 * Places children by their bounding boxes and wraps the ordinary node drawing in a clip rectangle
 * when clipping is on.
 */
#include "engine/ui/layout.h"

#include "engine/render/renderer.h"

namespace wick {

std::shared_ptr<Layout> Layout::create() { return makeNode<Layout>(); }

std::shared_ptr<Layout> Layout::create(const Size& contentSize) {
    auto l = makeNode<Layout>();
    if (l)
        l->setContentSize(contentSize);
    return l;
}

void Layout::addChildAtCentre(const std::shared_ptr<Node>& child) {
    const int z = child ? child->getLocalZOrder() : 0;
    addChildAtCentre(child, z);
}

void Layout::addChildAtCentre(const std::shared_ptr<Node>& child, int localZOrder) {
    if (!child)
        return;
    // Move the child's box centre (in this layout's space) onto the layout's centre.
    const Rect box = child->getBoundingBox();
    const Vec2 centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    // Shifting by the difference works for any anchor or scale: in a 200 x 100 layout, a child
    // whose box centre is (20, 10) moves by (80, 40).
    child->setPosition(child->getPosition() + (centre - Vec2(box.midX(), box.midY())));
    addChild(child, localZOrder);
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    if (!m_clipping || !isVisible()) {
        Node::visit(renderer, parentToWorld, parentOpacity);
        return;
    }
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // The clip is given in world space, hence the transform here; Node::visit still gets the
    // parent's transform.
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, getContentSize().width, getContentSize().height)));
    Node::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

} // namespace wick
