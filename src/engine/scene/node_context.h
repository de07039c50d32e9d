#pragma once

#include <memory>

namespace wick {

class ActionManager;
class Director;
class EventDispatcher;
class Scheduler;
class TextEngine;
class TextRasterCache;
class TextureCache;

// What a node reaches while it lives in a tree: the director (its timers, actions and input
// routing, the window size and the frame clock) and the caches that turn image files and texts
// into pixels. The Engine makes one context, owns it, and hands it to the director, which gives
// it to every scene it runs; a node added to a parent that has a context takes the parent's, and
// hands it on to its children. A factory that needs pixels before the node is in a tree (a sprite
// made from a file, a label measured before it is added) takes the context as its first argument.
//
// Nodes hold the context through shared_ptr, so a node kept after its engine is gone still finds
// it; the engine detaches it before the director goes, and a detached context reaches nothing
// (isAttached() is false, and nodes then leave timers, actions and listeners alone). The
// references below stay valid while the context is attached. Main thread only.
class NodeContext : public std::enable_shared_from_this<NodeContext> {
public:
    NodeContext(Director& director, TextureCache& textures, TextEngine& textEngine, TextRasterCache& textRasters)
        : m_director(&director), m_textures(&textures), m_textEngine(&textEngine), m_textRasters(&textRasters) {}
    NodeContext(const NodeContext&) = delete;
    NodeContext& operator=(const NodeContext&) = delete;

    [[nodiscard]] bool isAttached() const { return m_director != nullptr; }
    // Each of these may be called only while the context is attached.
    [[nodiscard]] Director& director() const { return *m_director; }
    [[nodiscard]] Scheduler& scheduler() const;
    [[nodiscard]] ActionManager& actionManager() const;
    [[nodiscard]] EventDispatcher& eventDispatcher() const;
    [[nodiscard]] TextureCache& textureCache() const { return *m_textures; }
    [[nodiscard]] TextEngine& textEngine() const { return *m_textEngine; }
    [[nodiscard]] TextRasterCache& textRasters() const { return *m_textRasters; }

    // Called by the engine at shutdown, after its scenes are released and before the director
    // and the caches go.
    void detach() {
        m_director = nullptr;
        m_textures = nullptr;
        m_textEngine = nullptr;
        m_textRasters = nullptr;
    }

private:
    Director* m_director;
    TextureCache* m_textures;
    TextEngine* m_textEngine;
    TextRasterCache* m_textRasters;
};

} // namespace wick
