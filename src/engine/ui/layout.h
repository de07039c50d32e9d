#pragma once

#include <memory>

#include "engine/ui/widget.h"

namespace wick {

class Renderer;

// A plain container widget: a box of a given content size that holds other nodes, e.g. one item
// of a list view, or a dialog panel. It draws nothing itself and takes no touches by default, so
// touches reach the widgets inside it and, where none claims them, what lies behind. Disabling a
// layout disables every widget inside it. With clipping on, children are drawn only inside its box
// and cannot be touched outside it. Anchor (0, 0).
class Layout : public Widget {
public:
    static std::shared_ptr<Layout> create();
    static std::shared_ptr<Layout> create(const Size& contentSize);

    // Adds `child` so that the centre of its box lies at the centre of this layout.
    void addChildAtCentre(const std::shared_ptr<Node>& child);
    void addChildAtCentre(const std::shared_ptr<Node>& child, int localZOrder);

    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingEnabled() const { return m_clipping; }
    bool clipsChildren() const override { return m_clipping; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) override;
    const char* kind() const override { return "Layout"; }

private:
    bool m_clipping = false;
};

} // namespace wick
