#pragma once

#include <functional>
#include <memory>

#include "engine/base/geometry.h"
#include "engine/input/key_code.h"
#include "engine/input/platform_event.h"
#include "engine/input/touch.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/view.h"

namespace wick {

class NodeContext;
class Renderer;
class Scene;
class TextInputService;
class TransitionScene;

// Runs the screens: one scene at a time (or a transition between two), the frame step (timers,
// actions, scene changes), input routing and drawing. Scene changes asked for during a frame happen
// at the end of that frame, so a handler never runs on a scene that was freed under it.
//
// The director owns the scene tree's own services (timers, actions, input routing). Nodes reach
// them through the NodeContext the director gives each scene it is asked to run (node_context.h).
// The Engine makes the director and its context. Main thread only.
class Director {
public:
    // `textInput` is the keyboard text service that focused text fields start and stop; it must
    // outlive the director.
    Director(Size winSize, TextInputService& textInput);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The context handed to every scene given to runWithScene or replaceScene; set by the Engine
    // before the first scene. Scenes given before it is set get theirs from their tree.
    void setNodeContext(std::shared_ptr<NodeContext> context) { m_context = std::move(context); }

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return m_actions; }
    EventDispatcher& eventDispatcher() { return m_dispatcher; }

    Size getWinSize() const { return m_winSize; }
    // The drawing surface, or null before the app (or the host) has made one.
    View* getView() const { return m_view.get(); }
    void setView(std::unique_ptr<View> view);
    void setWinSize(Size s) { m_winSize = s; }

    // The first scene, shown at once without a transition. It gets the director's context now.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Replaces the running scene at the end of this frame; `scene` may be a transition. The scene
    // gets the director's context now, so what its set-up asked of nodes it has not added yet
    // reaches the timers, actions and dispatcher in this frame.
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* getRunningScene() const { return m_running.get(); }
    // The screen being shown or, during a transition, the one coming in.
    Scene* getCurrentScreen() const;
    bool isInTransition() const;

    // Asks the program to end; the running scene is released by purge().
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }

    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double getAnimationInterval() const { return m_interval; }
    // Background / foreground: while stopped, frames do nothing (no timers, actions, drawing).
    void stopAnimation() { m_animating = false; }
    void startAnimation() {
        m_animating = true;
        m_redrawRequested = true;
    }
    bool isAnimating() const { return m_animating; }
    // The frame-statistics overlay. The delegate switches it off at launch, and no build draws one,
    // so the request is remembered for isDisplayStats() and nothing else.
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    // One frame: timers and actions by dt, then any pending scene change. The texture cache and the
    // main-thread queue are serviced by the caller (the host loop) before this.
    void step(float dt);
    // Draws the current scene (or transition) into the renderer's current target.
    void drawScene(Renderer& renderer);

    // Whether the screen differs from the last frame drawn: a node of the shown scene changed its
    // look (Node::markLookChanged), a transition runs, the scene changed, or a redraw was asked
    // for. A window host draws only such frames; frameDrawn() says one was drawn.
    [[nodiscard]] bool needsRedraw() const;
    void frameDrawn();
    // The window's pixels were lost (uncovered, resized): the next frame is drawn whatever changed.
    void requestRedraw() { m_redrawRequested = true; }

    // The one door for input: every touch, wheel, key, key repeat, text, composition and paste
    // the host receives, in the order it arrived, as plain data. Touches, wheels and key presses
    // and releases are ignored while a transition runs or when animation is stopped; text,
    // compositions, pastes and key repeats go to the focused text field whatever the scene does
    // (the field leaves the focus when its scene exits). Window events (background, foreground,
    // exposed, quit) are the host's and are ignored here.
    void handleInput(const PlatformEvent& event);
    // The same, one kind at a time (scripts and tests).
    void handleTouch(const TouchInput& input);
    void handleWheel(Vec2 location, Vec2 notches);
    void handleKeyPressed(KeyCode code);
    void handleKeyReleased(KeyCode code);
    void handleText(const std::string& text);

    // Releases the running scene (end of program or of a test).
    void purge();

    // Time since the director started, by the frames it stepped.
    double totalTime() const { return m_totalTime; }
    unsigned long frameCount() const { return m_frames; }

private:
    friend class TransitionScene;
    void setNextScene();
    void finishTransition(std::shared_ptr<Scene> incoming);

    Size m_winSize;
    std::shared_ptr<NodeContext> m_context;
    Scheduler m_scheduler;
    ActionManager m_actions;
    EventDispatcher m_dispatcher;
    std::unique_ptr<View> m_view;
    std::shared_ptr<Scene> m_running;
    std::shared_ptr<Scene> m_next;
    double m_interval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_endRequested = false;
    bool m_redrawRequested = true;
    bool m_displayStats = false;
    double m_totalTime = 0.0;
    unsigned long m_frames = 0;
};

} // namespace wick
