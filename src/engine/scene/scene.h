#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace wick {

// The root of one screen. Its content size is the window size; it is placed at the origin with
// anchor (0, 0). The director runs exactly one scene (or a transition between two) at a time.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    bool init() override;
    const char* kind() const override { return "Scene"; }
    // True for transitions, which hold two scenes rather than being a screen themselves.
    virtual bool isTransition() const { return false; }
};

// A full-window node that scenes derive from to hold their elements and listeners.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    bool init() override;
    const char* kind() const override { return "Layer"; }
};

} // namespace wick
