#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace wick {

// The root of one screen. Its content size is the window size (from the moment it has its
// context: the director gives it one when asked to run it); it is placed at the origin with
// anchor (0, 0). The director runs exactly one scene (or a transition between two) at a time.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    bool init() override;
    const char* kind() const override { return "Scene"; }
    // True for transitions, which hold two scenes rather than being a screen themselves.
    virtual bool isTransition() const { return false; }

protected:
    void onContextBound() override;
};

// A full-window node that scenes derive from to hold their elements and listeners. Its content
// size is the window size once it has its context (bound before init() runs, or from its tree).
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    bool init() override;
    const char* kind() const override { return "Layer"; }

protected:
    void onContextBound() override;
};

} // namespace wick
