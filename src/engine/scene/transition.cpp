/*
 * Runs a timed change between two scenes that it holds outside its child list, so context, entry,
 * exit, cleanup and drawing are passed to them by hand. Two timers started in onEnter() drive it:
 * one adds frame time to m_elapsed, which progress() turns into the 0 to 1 value the draw routines
 * use, and the other calls finish(). Either finish() or abandon() ends the change, and m_finished
 * lets only the first of them act.
 */
#include "engine/scene/transition.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/scene/director.h"
#include "engine/scene/node_context.h"

namespace wick {

const char* transitionKindName(TransitionKind kind) {
    switch (kind) {
    case TransitionKind::Fade: return "fade";
    case TransitionKind::FlipX: return "flipX";
    case TransitionKind::FadeDown: return "fadeDown";
    case TransitionKind::SlideInL: return "slideInL";
    case TransitionKind::SlideInR: return "slideInR";
    case TransitionKind::SplitCols: return "splitCols";
    }
    return "";
}

std::shared_ptr<TransitionScene> TransitionScene::create(TransitionKind kind, float duration,
                                                         std::shared_ptr<Scene> in) {
    // Later code uses m_in without a check, as onEnter() does, so a missing scene stops here.
    if (!in)
        return nullptr;
    auto t = std::make_shared<TransitionScene>(kind, duration, std::move(in));
    t->init();
    return t;
}

TransitionScene::TransitionScene(TransitionKind kind, float duration, std::shared_ptr<Scene> in)
    : m_kind(kind), m_duration(std::max(0.f, duration)), m_in(std::move(in)) {}

TransitionScene::~TransitionScene() = default;

float TransitionScene::progress() const {
    // Avoids dividing by zero: a zero or negative duration counts as complete from the first
    // frame.
    if (m_duration <= 0.f)
        return 1.f;
    return static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
}

void TransitionScene::onContextBound() {
    Scene::onContextBound();
    // The scenes it shows are not its children: they get the context from it.
    if (m_in)
        m_in->bindContext(*getContext());
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The incoming scene enters now, not at the end, so finish() hands over one that has already
    // entered.
    m_in->onEnter();
    schedule([this](float dt) { m_elapsed += dt; }, 0.f, "progress");
    scheduleOnce([this](float) { finish(); }, m_duration, "finish");
}

void TransitionScene::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_elapsed = m_duration;
    unscheduleAllCallbacks();
    if (m_out) {
        m_out->onExit();
        m_out->cleanup();
    }
    // Keeps this object, and the m_in passed below, alive even if finishTransition() drops the
    // director's reference.
    auto self = std::static_pointer_cast<TransitionScene>(shared_from_this());
    std::shared_ptr<Scene> out = std::move(m_out);
    onExit();
    cleanup();
    if (NodeContext* c = getContext(); c && c->isAttached())
        c->director().finishTransition(m_in);
    // The outgoing scene is released here; the transition when the director lets go of `self`.
}

void TransitionScene::abandon() {
    if (m_finished)
        return;
    m_finished = true;
    unscheduleAllCallbacks();
    for (auto* s : {m_out.get(), m_in.get()}) {
        // A transition abandoned before it entered may hold a scene that never ran; such a scene
        // gets no exit or cleanup.
        if (s && s->isRunning()) {
            s->onExit();
            s->cleanup();
        }
    }
    if (isRunning())
        onExit();
    cleanup();
    m_out.reset();
}

namespace {
void drawScene(Scene* s, Renderer& renderer, const AffineTransform& toWorld, float opacity) {
    if (s)
        s->visit(renderer, toWorld, opacity);
}
} // namespace

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, float opacity) {
    const Frame f{renderer, parentToWorld, opacity, progress(), getContentSize()};
    switch (m_kind) {
    case TransitionKind::Fade: drawFade(f); break;
    case TransitionKind::FlipX: drawFlipX(f); break;
    case TransitionKind::FadeDown: drawFadeDown(f); break;
    case TransitionKind::SlideInL:
    case TransitionKind::SlideInR: drawSlideIn(f); break;
    case TransitionKind::SplitCols: drawSplitCols(f); break;
    }
}

void TransitionScene::drawFade(const Frame& f) const {
    const bool firstHalf = f.t < 0.5f;
    drawScene(firstHalf ? m_out.get() : m_in.get(), f.renderer, f.base, f.opacity);
    // Darkness peaks at t = 0.5, hiding the swap of scenes: t = 0.25 and t = 0.75 both give 0.5,
    // an alpha of 128.
    const float dark = firstHalf ? f.t * 2.f : (1.f - f.t) * 2.f;
    fillQuad(f.renderer, Rect(0, 0, f.win.width, f.win.height), f.base,
             Color4B(0, 0, 0, static_cast<uint8_t>(std::lround(std::clamp(dark, 0.f, 1.f) * 255.f))));
}

void TransitionScene::drawFlipX(const Frame& f) const {
    const float c = std::cos(f.t * 3.14159265f);
    const bool firstHalf = f.t < 0.5f;
    // The cosine turns negative in the second half, so its absolute value keeps the new scene from
    // being mirrored; the floor keeps the scale above zero at the midpoint.
    const float sx = std::max(0.001f, std::fabs(c));
    const AffineTransform squash = AffineTransform::translation(f.win.width / 2.f, 0.f) *
                                   AffineTransform::scaling(sx, 1.f) *
                                   AffineTransform::translation(-f.win.width / 2.f, 0.f);
    fillQuad(f.renderer, Rect(0, 0, f.win.width, f.win.height), f.base, Color4B(0, 0, 0, 255));
    drawScene(firstHalf ? m_out.get() : m_in.get(), f.renderer, f.base * squash, f.opacity);
}

void TransitionScene::drawFadeDown(const Frame& f) const {
    drawScene(m_in.get(), f.renderer, f.base, f.opacity);
    constexpr int kRows = 12;
    const float rowH = f.win.height / kRows;
    for (int r = 0; r < kRows; ++r) {
        // Row 0 is the top; each row starts fading a little after the one above it.
        const float start = static_cast<float>(r) / kRows * 0.5f;
        // Each fade lasts half the transition: row 6 starts at 0.25, so at t = 0.5 its alpha is
        // 0.5. The last row starts near 0.458 and is gone before t = 1.
        const float alpha = 1.f - std::clamp((f.t - start) / 0.5f, 0.f, 1.f);
        if (alpha <= 0.f)
            continue;
        const float y = f.win.height - (r + 1) * rowH;
        // The whole outgoing scene is drawn again for each row, and the clip limits that pass to
        // its own strip.
        f.renderer.pushClip(f.base.applyToRect(Rect(0, y, f.win.width, rowH)));
        drawScene(m_out.get(), f.renderer, f.base, f.opacity * alpha);
        f.renderer.popClip();
    }
}

void TransitionScene::drawSlideIn(const Frame& f) const {
    const float dir = m_kind == TransitionKind::SlideInL ? -1.f : 1.f;
    drawScene(m_out.get(), f.renderer, f.base, f.opacity);
    // The offset shrinks to zero: with SlideInL, a width of 800 and t = 0.25, it is -600.
    drawScene(m_in.get(), f.renderer, f.base * AffineTransform::translation(dir * f.win.width * (1.f - f.t), 0.f),
              f.opacity);
}

void TransitionScene::drawSplitCols(const Frame& f) const {
    drawScene(m_in.get(), f.renderer, f.base, f.opacity);
    constexpr int kCols = 3;
    const float colW = f.win.width / kCols;
    const float eased = f.t * f.t;
    for (int c = 0; c < kCols; ++c) {
        // Outer columns go down and the middle one up, by a quarter of the height at t = 0.5 and
        // all of it at t = 1. The clip can stay put because the movement is only vertical.
        const float dy = (c % 2 == 0 ? -1.f : 1.f) * f.win.height * eased;
        f.renderer.pushClip(f.base.applyToRect(Rect(c * colW, 0, colW, f.win.height)));
        drawScene(m_out.get(), f.renderer, f.base * AffineTransform::translation(0.f, dy), f.opacity);
        f.renderer.popClip();
    }
}

} // namespace wick
