#pragma once

#include <memory>

#include "engine/scene/scene.h"

namespace wick {

enum class TransitionKind {
    Fade,      // through black: the old scene darkens, the new one brightens
    FlipX,     // the old scene folds to a vertical line, the new one unfolds from it
    FadeDown,  // the old scene fades out row by row from the top
    SlideInL,  // the new scene slides in from the left over the old one
    SlideInR,  // the new scene slides in from the right
    SplitCols, // the old scene splits into columns that move off up and down
};

const char* transitionKindName(TransitionKind kind);

// A scene change that takes `duration` seconds. Give it to Director::replaceScene; it shows the
// outgoing and incoming scenes, and when its time is up the incoming scene runs on its own and
// the outgoing one is released. Input is ignored while it runs.
class TransitionScene final : public Scene {
public:
    static std::shared_ptr<TransitionScene> create(TransitionKind kind, float duration, std::shared_ptr<Scene> in);
    TransitionScene(TransitionKind kind, float duration, std::shared_ptr<Scene> in);
    ~TransitionScene() override;

    bool isTransition() const override { return true; }
    const char* kind() const override { return "Transition"; }
    TransitionKind transitionKind() const { return m_kind; }
    float duration() const { return m_duration; }
    // 0 at the start, 1 at the end.
    float progress() const;

    Scene* getInScene() const { return m_in.get(); }
    Scene* getOutScene() const { return m_out.get(); }

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) override;

protected:
    void onContextBound() override;

private:
    // What one drawn frame of the transition works with: progress `t` from 0 to 1, the window.
    struct Frame {
        Renderer& renderer;
        const AffineTransform& base;
        float opacity;
        float t;
        Size win;
    };
    void drawFade(const Frame& f) const;
    void drawFlipX(const Frame& f) const;
    void drawFadeDown(const Frame& f) const;
    void drawSlideIn(const Frame& f) const;
    void drawSplitCols(const Frame& f) const;

    friend class Director;
    void setOutScene(std::shared_ptr<Scene> out) { m_out = std::move(out); }
    void finish();
    // Drops both scenes without handing over (the transition itself was replaced).
    void abandon();

    TransitionKind m_kind;
    float m_duration;
    double m_elapsed = 0.0;
    bool m_finished = false;
    std::shared_ptr<Scene> m_in;
    std::shared_ptr<Scene> m_out;
};

} // namespace wick
