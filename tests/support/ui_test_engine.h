#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.h"
#include "engine/input/event_listener.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/file_utils.h"

namespace wick::test {

// A headless engine for widget tests: file utilities on a fresh temp folder, the default null
// services (a renderer that keeps texture sizes and draws nothing, no fonts), and a running scene
// with one full-window layer. Touches go in through the director as the hosts send them, in
// framework coordinates; frames advance the virtual clock.
class UiTestEngine {
public:
    static constexpr float kFrame = 0.025f;

    // `customize` may replace platform services (a recording renderer, a text service).
    explicit UiTestEngine(Size window = {480.f, 800.f}, const std::function<void(Engine::Platform&)>& customize = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "fablewick-ui-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temp folder");
        m_dir = pattern + "/";
        Engine::Platform platform;
        platform.files = std::make_unique<FileUtils>(std::vector<std::string>{m_dir}, m_dir + "writable/");
        if (customize)
            customize(platform);
        m_engine = std::make_unique<Engine>(std::move(platform), window, RunMode::Headless);
        auto scene = Scene::create();
        m_layer = Layer::create();
        scene->addChild(m_layer);
        m_engine->director().runWithScene(scene);
    }
    ~UiTestEngine() {
        m_layer.reset();
        m_engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    UiTestEngine(const UiTestEngine&) = delete;
    UiTestEngine& operator=(const UiTestEngine&) = delete;

    Engine& engine() { return *m_engine; }

    // Counts in `behind` the touches that reach the layer itself, behind every widget on it.
    void countTouchesBehind(int& behind) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&behind](Touch*) {
            ++behind;
            return true;
        };
        m_engine->eventDispatcher().addListenerWithSceneGraphPriority(l, m_layer.get());
    }
    Layer& layer() { return *m_layer; }

    // A blank texture of the given size (the null renderer keeps sizes).
    std::shared_ptr<Texture> texture(int w, int h) { return m_engine->renderer().createTexture(Image(w, h)); }

    void touch(TouchInput::Phase phase, Vec2 p) { m_engine->director().handleTouch({phase, p}); }
    void down(Vec2 p) { touch(TouchInput::Phase::Began, p); }
    void move(Vec2 p) { touch(TouchInput::Phase::Moved, p); }
    void up(Vec2 p) { touch(TouchInput::Phase::Ended, p); }
    void cancel(Vec2 p) { touch(TouchInput::Phase::Cancelled, p); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }
    // Press at `from`, move to `to` in `steps` equal steps with one frame between them, release.
    void drag(Vec2 from, Vec2 to, int steps = 8) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            frame();
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            move(from + (to - from) * t);
        }
        up(to);
    }
    void frame(float dt = kFrame) { m_engine->frame(dt); }
    void run(float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame)
            frame();
    }
    void render() { m_engine->render(); }

    static Vec2 centreOf(const Node& n) {
        const Rect r = n.getWorldBoundingBox();
        return {r.midX(), r.midY()};
    }

private:
    std::string m_dir;
    std::unique_ptr<Engine> m_engine;
    std::shared_ptr<Layer> m_layer;
};

} // namespace wick::test
