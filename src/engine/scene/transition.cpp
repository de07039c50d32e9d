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

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, float opacity) {
    const float t = progress();
    const Size win = getContentSize();
    const AffineTransform base = parentToWorld;
    auto drawScene = [&](Scene* s, const AffineTransform& tr, float alpha) {
        if (s)
            s->visit(renderer, tr, opacity * alpha);
    };
    switch (m_kind) {
    case TransitionKind::Fade: {
        const bool firstHalf = t < 0.5f;
        drawScene(firstHalf ? m_out.get() : m_in.get(), base, 1.f);
        const float dark = firstHalf ? t * 2.f : (1.f - t) * 2.f;
        fillQuad(renderer, Rect(0, 0, win.width, win.height), base,
                 Color4B(0, 0, 0, static_cast<uint8_t>(std::lround(std::clamp(dark, 0.f, 1.f) * 255.f))));
        break;
    }
    case TransitionKind::FlipX: {
        const float c = std::cos(t * 3.14159265f);
        const bool firstHalf = t < 0.5f;
        const float sx = std::max(0.001f, std::fabs(c));
        const AffineTransform squash = AffineTransform::translation(win.width / 2.f, 0.f) *
                                       AffineTransform::scaling(sx, 1.f) *
                                       AffineTransform::translation(-win.width / 2.f, 0.f);
        fillQuad(renderer, Rect(0, 0, win.width, win.height), base, Color4B(0, 0, 0, 255));
        drawScene(firstHalf ? m_out.get() : m_in.get(), base * squash, 1.f);
        break;
    }
    case TransitionKind::FadeDown: {
        drawScene(m_in.get(), base, 1.f);
        constexpr int kRows = 12;
        const float rowH = win.height / kRows;
        for (int r = 0; r < kRows; ++r) {
            // Row 0 is the top; each row starts fading a little after the one above it.
            const float start = static_cast<float>(r) / kRows * 0.5f;
            const float alpha = 1.f - std::clamp((t - start) / 0.5f, 0.f, 1.f);
            if (alpha <= 0.f)
                continue;
            const float y = win.height - (r + 1) * rowH;
            renderer.pushClip(base.applyToRect(Rect(0, y, win.width, rowH)));
            drawScene(m_out.get(), base, alpha);
            renderer.popClip();
        }
        break;
    }
    case TransitionKind::SlideInL:
    case TransitionKind::SlideInR: {
        const float dir = m_kind == TransitionKind::SlideInL ? -1.f : 1.f;
        drawScene(m_out.get(), base, 1.f);
        drawScene(m_in.get(), base * AffineTransform::translation(dir * win.width * (1.f - t), 0.f), 1.f);
        break;
    }
    case TransitionKind::SplitCols: {
        drawScene(m_in.get(), base, 1.f);
        constexpr int kCols = 3;
        const float colW = win.width / kCols;
        const float eased = t * t;
        for (int c = 0; c < kCols; ++c) {
            const float dy = (c % 2 == 0 ? -1.f : 1.f) * win.height * eased;
            renderer.pushClip(base.applyToRect(Rect(c * colW, 0, colW, win.height)));
            drawScene(m_out.get(), base * AffineTransform::translation(0.f, dy), 1.f);
            renderer.popClip();
        }
        break;
    }
    }
}

} // namespace wick
