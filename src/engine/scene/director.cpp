#include "engine/scene/director.h"

#include <cassert>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/node_context.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"

namespace wick {

Director::Director(Size winSize, TextInputService& textInput) : m_winSize(winSize), m_dispatcher(textInput) {}

// Scenes still held go with the members; the Engine has detached the context by then, so their
// nodes leave alone the services, which are going too.
Director::~Director() = default;

void Director::setView(std::unique_ptr<View> view) { m_view = std::move(view); }

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene)
        return;
    if (m_context)
        scene->bindContext(*m_context);
    m_redrawRequested = true;
    m_running = std::move(scene);
    m_running->onEnter();
    m_running->onEnterTransitionDidFinish();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene)
        return;
    if (!m_running) {
        runWithScene(std::move(scene));
        return;
    }
    if (m_context)
        scene->bindContext(*m_context);
    m_next = std::move(scene);
}

Scene* Director::getCurrentScreen() const {
    if (auto* t = dynamic_cast<TransitionScene*>(m_running.get()))
        return t->getInScene();
    return m_running.get();
}

bool Director::isInTransition() const {
    return (m_running && m_running->isTransition()) || (m_next && m_next->isTransition());
}

void Director::step(float dt) {
    if (!m_animating)
        return;
    m_scheduler.update(dt);
    m_actions.update(dt);
    m_totalTime += dt;
    ++m_frames;
    if (m_next)
        setNextScene();
}

void Director::setNextScene() {
    std::shared_ptr<Scene> next = std::move(m_next);
    m_next.reset();
    // A transition still running hands over at once: the scene it was bringing in is the one
    // the new change replaces.
    if (auto* running = dynamic_cast<TransitionScene*>(m_running.get()))
        running->finish();
    std::shared_ptr<Scene> old = std::move(m_running);
    m_redrawRequested = true;
    m_dispatcher.cancelActiveTouch();
    auto* incomingTransition = dynamic_cast<TransitionScene*>(next.get());
    if (old) {
        old->onExitTransitionDidStart();
        if (!incomingTransition) {
            old->onExit();
            old->cleanup();
        }
        // With a transition, the old scene exits when the transition ends.
    }
    m_running = std::move(next);
    if (incomingTransition) {
        incomingTransition->setOutScene(old);
        m_running->onEnter(); // starts the incoming scene and the transition's own timing
    } else {
        m_running->onEnter();
        m_running->onEnterTransitionDidFinish();
    }
    // `old` is released here, after the new scene has taken over.
}

void Director::finishTransition(std::shared_ptr<Scene> incoming) {
    // Called by the transition when its time is up: the incoming scene runs on its own. A change
    // asked for earlier in this frame stays pending and replaces it at the frame's end.
    std::shared_ptr<Scene> transition = std::move(m_running);
    m_redrawRequested = true;
    m_running = std::move(incoming);
    if (m_running)
        m_running->onEnterTransitionDidFinish();
    // `transition` (and with it the outgoing scene) is released when this returns.
}

void Director::drawScene(Renderer& renderer) {
    if (m_running)
        m_running->visit(renderer, AffineTransform::identity(), 1.f);
}

bool Director::needsRedraw() const {
    if (m_redrawRequested)
        return true;
    if (!m_running)
        return false;
    return m_running->isTransition() || m_running->hasLookChanged();
}

void Director::frameDrawn() {
    m_redrawRequested = false;
    if (m_running)
        m_running->clearLookChanged();
}

void Director::handleTouch(const TouchInput& input) {
    if (!m_animating || !m_running)
        return;
    if (isInTransition()) {
        m_dispatcher.cancelActiveTouch();
        return;
    }
    m_dispatcher.dispatchTouch(m_running.get(), input);
}

void Director::handleInput(const PlatformEvent& e) {
    using K = PlatformEvent::Kind;
    switch (e.kind) {
    case K::Touch: handleTouch(e.touch); break;
    case K::Wheel: handleWheel(e.touch.location, e.wheel); break;
    case K::KeyPressed: handleKeyPressed(e.key); break;
    case K::KeyReleased: handleKeyReleased(e.key); break;
    case K::KeyRepeated: m_dispatcher.dispatchKeyRepeated(e.key); break;
    case K::Text: m_dispatcher.dispatchText(e.text); break;
    case K::Composition: m_dispatcher.dispatchComposition(e.text); break;
    case K::Paste:
        // Pasted text goes through the same path as typed text, so the field's limits apply.
        if (m_dispatcher.textInputService().hasClipboardText())
            m_dispatcher.dispatchText(m_dispatcher.textInputService().clipboardText());
        break;
    case K::Background:
    case K::Foreground:
    case K::Exposed:
    case K::Quit: break; // the host's own
    }
}

void Director::handleText(const std::string& text) {
    PlatformEvent e;
    e.kind = PlatformEvent::Kind::Text;
    e.text = text;
    handleInput(e);
}

void Director::handleWheel(Vec2 location, Vec2 notches) {
    if (!m_animating || !m_running || isInTransition())
        return;
    m_dispatcher.dispatchWheel(m_running.get(), location, notches);
}

void Director::handleKeyPressed(KeyCode code) {
    if (!m_animating || !m_running || isInTransition())
        return;
    m_dispatcher.dispatchKeyPressed(m_running.get(), code);
}

void Director::handleKeyReleased(KeyCode code) {
    if (!m_animating || !m_running || isInTransition())
        return;
    m_dispatcher.dispatchKeyReleased(m_running.get(), code);
}

void Director::purge() {
    m_next.reset();
    if (m_running) {
        std::shared_ptr<Scene> old = std::move(m_running);
        if (auto* t = dynamic_cast<TransitionScene*>(old.get()))
            t->abandon();
        else {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
        }
    }
}

} // namespace wick
