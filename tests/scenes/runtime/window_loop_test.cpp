// The window host's frame loop on a clock the test moves: the app's time against real time, at any
// frame rate and after a stall, through scripts, and which frames are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input/event_listener.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"
#include "engine/scene/scene.h"
#include "runtime/app_host.h"
#include "runtime/frame_loop.h"
#include "runtime/script.h"
#include "runtime/script_runner.h"
#include "support/app_harness.h"

using namespace wick;
using testing_support::AppHarness;

namespace {

// Stands in for the real window: it hands over the events a test queued, and each wait moves the
// test's clock on by the time asked for, as a real wait does. stallNext() makes the next wait last
// longer, as a debugger or a dragged window would.
class ClockedWindow final : public runtime::HostWindow {
public:
    explicit ClockedWindow(std::shared_ptr<VirtualClock> clock) : m_clock(std::move(clock)) {}
    std::vector<PlatformEvent> waitEvents(double seconds) override {
        if (!m_events.empty())
            return std::exchange(m_events, {});
        m_clock->advance(std::max(0.0, seconds) + std::exchange(m_stall, 0.0) + m_lag);
        ++m_waits;
        return {};
    }
    void queue(PlatformEvent e) { m_events.push_back(std::move(e)); }
    void stallNext(double seconds) { m_stall = seconds; }
    // Every wait lasts this much longer, as on a machine too slow for the frame rate.
    void lagEachWait(double seconds) { m_lag = seconds; }
    [[nodiscard]] int waits() const { return m_waits; }

private:
    std::shared_ptr<VirtualClock> m_clock;
    std::vector<PlatformEvent> m_events;
    double m_stall = 0.0;
    double m_lag = 0.0;
    int m_waits = 0;
};

// A still screen with one white square; a tap on it slides it right for 0.5 s.
class StillApp final : public Application {
public:
    explicit StillApp(double interval) : m_interval(interval) {}
    bool applicationDidFinishLaunching() override {
        auto& e = Engine::current();
        e.director().setAnimationInterval(m_interval);
        auto scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer);
        Image white(100, 100);
        std::memset(white.rgba.data(), 255, white.rgba.size());
        auto square = Sprite::createWithTexture(e.renderer().createTexture(white));
        square->setPosition(50, 50);
        layer->addChild(square);
        auto touch = EventListenerTouchOneByOne::create();
        Sprite* sq = square.get();
        touch->onTouchBegan = [sq](Touch*) {
            sq->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
            return true;
        };
        e.eventDispatcher().addListenerWithSceneGraphPriority(touch, layer.get());
        e.director().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    double m_interval;
};

struct WindowRun {
    explicit WindowRun(double interval = 0.025) {
        AppHarness::Config cfg;
        cfg.factory = [interval] { return std::make_unique<StillApp>(interval); };
        harness = std::make_unique<AppHarness>(cfg);
        auto w = std::make_unique<ClockedWindow>(clock);
        window = w.get();
        harness->host().useWindow(std::move(w), clock);
    }
    double appTime() { return harness->engine().director().totalTime(); }
    unsigned long framesStepped() { return harness->engine().director().frameCount(); }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    ClockedWindow* window = nullptr;
    std::unique_ptr<AppHarness> harness;
};

PlatformEvent touchAt(TouchInput::Phase phase, Vec2 p) {
    PlatformEvent e;
    e.kind = PlatformEvent::Kind::Touch;
    e.touch = TouchInput{phase, p};
    return e;
}

} // namespace

TEST(WindowLoop, TheAppsTimeIsTheRealTimeAtAnyFrameRate) {
    for (const double interval : {0.025, 1.0 / 60.0, 0.1}) {
        WindowRun run(interval);
        ASSERT_TRUE(run.harness->launch());
        ASSERT_FALSE(run.harness->host().isHeadless());
        const int frames = 80;
        run.harness->advance(frames * interval);
        EXPECT_NEAR(run.clock->now(), frames * interval, 1e-9) << "the loop ran as long as asked";
        EXPECT_NEAR(run.appTime(), frames * interval, interval + 1e-6) << "interval " << interval;
        EXPECT_NEAR(static_cast<double>(run.framesStepped()), frames, 1.0) << "one frame per interval";
    }
}

TEST(WindowLoop, FramesSlowerThanTheIntervalStillKeepTheAppOnRealTime) {
    WindowRun run(0.025);
    ASSERT_TRUE(run.harness->launch());
    run.window->lagEachWait(0.035); // a frame every 0.06 s instead of every 0.025 s
    const unsigned long framesBefore = run.framesStepped();
    const double before = run.appTime();
    run.harness->advance(3.0);
    EXPECT_LT(run.framesStepped() - framesBefore, 60u) << "the frames really were slow";
    EXPECT_NEAR(run.appTime() - before, 3.0, 0.07) << "each frame moves the app on by the time it took";
}

TEST(WindowLoop, WaitAndDragScriptsTakeTheirTimeOnTheAppsClock) {
    WindowRun run;
    ASSERT_TRUE(run.harness->launch());
    const int code = runtime::runScript(run.harness->host(), "wait 1\ndrag 10 10 50 50 0.5\nwait 0.25\ntap 10 6\n",
                                        run.harness->writableDir());
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(run.clock->now(), 1.75, 1e-6);
    EXPECT_NEAR(run.appTime(), 1.75, 0.026);
}

TEST(WindowLoop, AStallDoesNotFastForwardTheApp) {
    WindowRun run;
    ASSERT_TRUE(run.harness->launch());
    run.harness->advance(0.5);
    const double before = run.appTime();
    run.window->stallNext(5.0); // the next wait lasts 5 s longer
    run.harness->advance(6.0);
    EXPECT_NEAR(run.clock->now(), 6.5, 1e-6);
    const double moved = run.appTime() - before;
    EXPECT_LE(moved, 1.0 + runtime::FrameLoop::kMaxStep + 0.026) << "the stall counts at most one bounded step";
    EXPECT_GE(moved, 0.9) << "the time after the stall still counts";
}

TEST(WindowLoop, OnlyFramesWhoseScreenChangedAreDrawnAndInputComesAtOnce) {
    WindowRun run;
    ASSERT_TRUE(run.harness->launch());
    auto& host = run.harness->host();
    run.harness->advance(2.0);
    EXPECT_EQ(host.framesDrawn(), 1u) << "a still screen is drawn once";
    EXPECT_LT(run.window->waits(), 90) << "between frames the loop waits instead of spinning";

    // A tap starts a 0.5 s slide: it is drawn every frame while it runs, then the screen rests.
    run.window->queue(touchAt(TouchInput::Phase::Began, {50, 50}));
    run.window->queue(touchAt(TouchInput::Phase::Ended, {50, 50}));
    run.harness->advance(2.0);
    EXPECT_NEAR(static_cast<double>(host.framesDrawn()), 1 + 0.5 / 0.025, 2.0);

    const unsigned long drawn = host.framesDrawn();
    PlatformEvent exposed;
    exposed.kind = PlatformEvent::Kind::Exposed;
    run.window->queue(exposed);
    run.harness->advance(0.5);
    EXPECT_EQ(host.framesDrawn(), drawn + 1) << "a window uncovered is drawn again once";
}

// Headless, the frames are stepped one by one through the tour, and every frame that a window
// would skip is drawn anyway: it must show exactly the pixels of the last frame drawn, or a change
// went unreported and a window would show a stale screen.
TEST(WindowLoop, EveryFrameLeftUndrawnOnTheTourLooksLikeTheLastOneDrawn) {
    AppHarness h;
    ASSERT_TRUE(h.launch());
    auto& host = h.host();
    auto& director = h.engine().director();
    Image last;
    int skipped = 0, drawn = 0;
    auto frame = [&](double dt) {
        host.advance(dt);
        Image now = host.screenshot();
        if (director.needsRedraw()) {
            director.frameDrawn();
            last = std::move(now);
            ++drawn;
            return;
        }
        ++skipped;
        ASSERT_EQ(now.rgba.size(), last.rgba.size());
        ASSERT_TRUE(std::memcmp(now.rgba.data(), last.rgba.data(), now.rgba.size()) == 0)
            << "a frame left undrawn differs from the last drawn, at " << director.totalTime() << " s in "
            << h.sceneClass();
    };
    const auto parsed = runtime::parseScript(
        // The consent dialog, the menu, the hub, the dictionary with a search and a scroll, an idiom.
        "wait 0.5\ntap 68 22\nwait 3\ntap 50 23\nwait 2\ntap 50 34\nwait 2\ntap 40 69\nerase 10\ntype 一\nwait 1\n"
        "tap 17 76\ntap 78 69\nwait 1\ntap 40 52\nwait 2\nback\nwait 2\ndrag 50 40 50 60 0.3\nwait 2\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    for (const auto& c : parsed.commands) {
        using K = runtime::ScriptCommand::Kind;
        switch (c.kind) {
        case K::Wait:
            for (double t = 0; t < c.seconds - 1e-9; t += 0.025)
                frame(0.025);
            break;
        case K::Tap: host.tap(c.x1, c.y1); break;
        case K::Type: host.type(c.text); break;
        case K::Erase: host.erase(c.number); break;
        case K::Back: host.back(); break;
        case K::Drag: host.drag(c.x1, c.y1, c.x2, c.y2, c.seconds); break;
        default: FAIL() << "command not used here";
        }
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(h.sceneClass(), "Game100SearchSence");
    EXPECT_GT(skipped, 200) << "still screens are left undrawn";
    EXPECT_GT(drawn, 100);
}
