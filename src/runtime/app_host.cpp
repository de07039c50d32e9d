/*
 * Builds the app's engine for a window or for headless running, then feeds it time and input until
 * it ends. start() settles folders, settings and platform in that order, and must succeed before
 * the driving calls, which use the engine unchecked. Headless time moves in advance(), which calls
 * stepFrame() itself; in a window the frame loop calls back for events, steps and drawing.
 * Scripted touches and keys go straight to the director, as the window's events do through
 * handleEvent().
 */
#include "runtime/app_host.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/services/audio_engine.h"
#include "engine/services/configuration.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/simple_audio_engine.h"
#include "engine/services/url_opener.h"
#include "engine/services/user_default.h"
#include "runtime/platform_factory.h"
#if defined(__EMSCRIPTEN__)
#include "engine/backends/web/web_platform.h"
#endif

namespace runtime {
namespace fs = std::filesystem;

namespace {

// Follows the Linux link to the running binary, so assets are found beside it from any working
// directory; if the link can't be read, "." makes the path relative to the working directory.
std::string executableDir() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return p.parent_path().string();
}

} // namespace

AppHost::AppHost(Options options, AppFactory factory) : m_options(std::move(options)), m_factory(std::move(factory)) {}

// The order matters: the loop was built on the window and clock by reference, so it goes before
// the host services that own the window, and the app goes while its engine still exists.
AppHost::~AppHost() {
    m_screenshots.reset(); // writes what is still waiting
    if (s_interactive == this)
        s_interactive = nullptr;
    m_loop.reset();
    m_app.reset();
    m_engine.reset();
    m_hostServices.reset();
}

bool AppHost::start() {
    if (m_options.assetsDir.empty())
        m_options.assetsDir = executableDir() + "/assets";
    if (m_options.writableDir.empty())
        m_options.writableDir = defaultWritableDir();
    // A wrong --assets would show only blank screens: say so and stop instead.
    if (std::error_code ec; !fs::is_directory(m_options.assetsDir, ec)) {
        wick::logError("Host", "no assets folder at " + m_options.assetsDir +
                                   " (build the content with ./run.sh, or pass --assets DIR)");
        return false;
    }
    const wick::Size size = m_options.windowSize;
    // The settings come first: the server base decides which HTTP client the platform gets.
    auto files =
        std::make_unique<wick::FileUtils>(std::vector<std::string>{m_options.assetsDir}, m_options.writableDir);
    // Kept in a local until the engine exists to receive it; serverBase is read out first because
    // the platform is built before the engine.
    wick::Configuration settings = loadSettings(*files);
    const std::string serverBase = settings.valueForKey("server_base");

    m_headless =
        m_options.mode == RunModeChoice::Headless || (m_options.mode == RunModeChoice::Auto && !displayAvailable());
    // A given window wins over the requested mode, even Headless, and replaces whatever window the
    // headless platform came with.
    if (m_givenWindow) {
        m_headless = false;
        m_hostServices = std::make_unique<BuiltPlatform>(
            buildHeadlessPlatform(m_options.assetsDir, std::move(files), size, serverBase));
        m_hostServices->window = std::move(m_givenWindow);
    } else if (!m_headless) {
        // `files` is not moved here, because the headless fallback below needs it when no window
        // opens. Only an explicit Window mode turns that failure into an error.
        m_hostServices = buildWindowPlatform(m_options.assetsDir, files, size, serverBase);
        if (!m_hostServices) {
            if (m_options.mode == RunModeChoice::Window) {
                wick::logError("Host", "cannot open a window");
                return false;
            }
            wick::logInfo("Host", "no window could be opened; running headless");
            m_headless = true;
        }
    }
    if (m_headless)
        m_hostServices = std::make_unique<BuiltPlatform>(
            buildHeadlessPlatform(m_options.assetsDir, std::move(files), size, serverBase));

    auto& platform = m_hostServices->platform;
    // Last chance to replace services: the next statement moves the platform into the engine.
    if (m_customize)
        m_customize(platform);
    m_engine = std::make_unique<wick::Engine>(std::move(platform), size,
                                              m_headless ? wick::RunMode::Headless : wick::RunMode::Window);
    m_engine->settings() = std::move(settings);

    m_app = m_factory();
    if (!m_app)
        return false;
    m_app->initSurfaceAttrs();
    if (!m_headless) {
        // A clock from useWindow() is kept; otherwise real time drives the loop.
        if (!m_clock)
            m_clock = std::make_shared<wick::SteadyClock>();
        // Stays null when headless, which is how runInteractive() knows there is nothing to run.
        m_loop = std::make_unique<FrameLoop>(*m_hostServices->window, *m_clock, static_cast<FrameClient&>(*this));
    }
    return m_app->applicationDidFinishLaunching();
}

void AppHost::useWindow(std::unique_ptr<HostWindow> window, std::shared_ptr<const wick::Clock> clock) {
    m_givenWindow = std::move(window);
    m_clock = std::move(clock);
}

wick::Configuration AppHost::loadSettings(const wick::FileUtils& files) const {
    wick::Configuration settings;
    (void)settings.loadFromFile(files, "settings.plist");
    // A variable that is set but empty counts as unset, so it cannot blank out the value from the
    // settings file.
    if (const char* v = std::getenv("FABLEWICK_SERVER_BASE"); v && *v)
        settings.setValue("server_base", v);
    if (const char* v = std::getenv("FABLEWICK_POLICY_BASE"); v && *v)
        settings.setValue("policy_base", v);
    if (!m_options.serverBase.empty())
        settings.setValue("server_base", m_options.serverBase);
    if (!m_options.policyBase.empty())
        settings.setValue("policy_base", m_options.policyBase);
    return settings;
}

// The simulated sound clock stands still while the director is not animating, but the engine still
// gets its frame.
void AppHost::stepFrame(double dt) {
    if (m_hostServices && m_hostServices->advanceAudio && m_engine->director().isAnimating())
        m_hostServices->advanceAudio(dt);
    m_engine->frame(static_cast<float>(dt));
}

// Returning early leaves a pending redraw unacknowledged, so a change made while animation is
// stopped is still drawn once it resumes.
void AppHost::drawIfChanged() {
    auto& d = m_engine->director();
    if (!d.isAnimating() || !d.needsRedraw())
        return;
    m_engine->render();
    d.frameDrawn();
    ++m_framesDrawn;
}

double AppHost::frameInterval() const { return m_engine->director().getAnimationInterval(); }

void AppHost::handleEvent(const wick::PlatformEvent& e) {
    auto& d = m_engine->director();
    using K = wick::PlatformEvent::Kind;
    switch (e.kind) {
    case K::Background: background(); break;
    case K::Foreground: foreground(); break;
    // The scene itself has not changed, so without this request drawIfChanged() could skip the
    // frame and leave the uncovered window unpainted.
    case K::Exposed: d.requestRedraw(); break;
    // Only sets a flag; the loop learns of it through shouldStop().
    case K::Quit: m_quitRequested = true; break;
    case K::Touch:
    case K::Wheel:
    case K::KeyPressed:
    case K::KeyReleased:
    case K::KeyRepeated:
    case K::Text:
    case K::Composition:
    case K::Paste: d.handleInput(e); break;
    }
}

// Headless time is cut into frame intervals with a shorter last step: 0.05 s at an interval of
// 0.02 gives steps of 0.02, 0.02 and 0.01. It stops early once the app asks to end.
void AppHost::advance(double seconds) {
    if (m_headless) {
        // The floor keeps a zero interval from making steps of no time, which would never use up
        // `left`.
        const double interval = std::max(0.001, m_engine->director().getAnimationInterval());
        if (seconds <= 0.0) {
            stepFrame(0.0);
            return;
        }
        double left = seconds;
        // The tolerance keeps a rounding remainder of the subtractions from running as an extra,
        // almost empty frame.
        while (left > 1e-9 && !hasEnded()) {
            const double dt = std::min(interval, left);
            stepFrame(dt);
            left -= dt;
        }
        return;
    }
    m_loop->runFor(seconds);
}

// In an 800 by 600 window, (50, 25) becomes the point (400, 150).
wick::Vec2 AppHost::toPoint(float xPercent, float yPercent) const {
    const wick::Size s = m_engine->director().getWinSize();
    return {s.width * xPercent / 100.f, s.height * yPercent / 100.f};
}

void AppHost::touchDown(float x, float y) {
    m_engine->director().handleTouch({wick::TouchInput::Phase::Began, toPoint(x, y)});
}
void AppHost::touchMove(float x, float y) {
    m_engine->director().handleTouch({wick::TouchInput::Phase::Moved, toPoint(x, y)});
}
void AppHost::touchUp(float x, float y) {
    m_engine->director().handleTouch({wick::TouchInput::Phase::Ended, toPoint(x, y)});
}

void AppHost::tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

void AppHost::drag(float x1, float y1, float x2, float y2, double seconds) {
    touchDown(x1, y1);
    const double interval = m_engine->director().getAnimationInterval();
    // One move per frame: 0.5 s at an interval of 0.02 gives 25 steps. At least one step remains
    // for a drag of 0 s, so the move to the end point is still sent before the release.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / interval)));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        advance(seconds / steps);
        touchMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    touchUp(x2, y2);
}

void AppHost::key(wick::KeyCode code) {
    m_engine->director().handleKeyPressed(code);
    m_engine->director().handleKeyReleased(code);
}

void AppHost::type(const std::string& text) { m_engine->director().handleText(text); }

void AppHost::erase(int count) {
    // Characters of the focused field only.
    auto& dispatcher = m_engine->eventDispatcher();
    // Focus is checked again before each key, since handling one may take it away. Only the
    // release is sent, unlike in key().
    for (int i = 0; i < count && dispatcher.textInputFocus(); ++i)
        m_engine->director().handleKeyReleased(wick::KeyCode::Backspace);
}

void AppHost::background() {
    if (m_app)
        m_app->applicationDidEnterBackground();
}

void AppHost::foreground() {
    if (m_app)
        m_app->applicationWillEnterForeground();
}

// The pixels are read before endFrame(), while the frame is still open. Neither frameDrawn() nor
// the frame count is touched, so the window's own pending redraw is unaffected.
wick::Image AppHost::screenshot() {
    auto& r = m_engine->renderer();
    r.beginFrame(wick::Color4B(0, 0, 0, 255));
    m_engine->director().drawScene(r);
    wick::Image img = r.readPixels();
    r.endFrame();
    return img;
}

bool AppHost::saveScreenshot(const std::string& path) {
    const wick::Image img = screenshot();
    if (!m_hostServices || !m_hostServices->savePng) {
        wick::logOnce(wick::LogLevel::Warn, "Host", "screenshots need a renderer that can read pixels");
        return false;
    }
    std::error_code ec;
    // An error here is not reported by itself; the result comes from the write that follows.
    fs::create_directories(fs::path(path).parent_path(), ec);
    return m_hostServices->savePng(img, path);
}

void AppHost::saveScreenshotInBackground(const std::string& path, std::function<void()> onFailure) {
    wick::Image img = screenshot();
    if (!m_hostServices || !m_hostServices->savePng) {
        wick::logOnce(wick::LogLevel::Warn, "Host", "screenshots need a renderer that can read pixels");
        // With no PNG writer nothing is queued, so the callback runs at once instead of waiting
        // for finishScreenshots().
        if (onFailure)
            onFailure();
        return;
    }
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (!m_screenshots)
        m_screenshots = std::make_unique<ScreenshotWriter>(m_hostServices->savePng);
    m_screenshots->write(std::move(img), path, std::move(onFailure));
}

void AppHost::finishScreenshots() {
    if (m_screenshots)
        m_screenshots->finish();
}

bool AppHost::hasEnded() const { return m_engine && m_engine->director().isEndRequested(); }

AppHost* AppHost::s_interactive = nullptr;

int AppHost::runInteractive() {
    if (!m_loop)
        return 0;
    s_interactive = this;
#if defined(__EMSCRIPTEN__)
    // The frame count before and after the pump tells the page whether this turn drew anything.
    wick::runWebMainLoop([this] {
        const unsigned long drawn = m_framesDrawn;
        const bool going = m_loop->pump();
        return wick::WebTurn{going, m_framesDrawn != drawn};
    });
#else
    // The time never runs out, so the loop ends through shouldStop(): a closed window or an app
    // that asked to end.
    m_loop->runFor(std::numeric_limits<double>::infinity());
#endif
    s_interactive = nullptr;
    return 0;
}

} // namespace runtime
