#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/render/image.h"
#include "runtime/command_line.h"
#include "runtime/dump_writer.h"
#include "runtime/frame_loop.h"
#include "runtime/screenshot_writer.h"

namespace runtime {

struct BuiltPlatform;
class HostWindow;

// Runs the app in one of the two modes: a window with the real clock, or headless with a virtual
// clock that moves only when advance() is called. Scripts, tests and main() drive it the way a
// person would: touches at window-percent positions, keys, typed text, waits, screenshots and
// dumps. One host (and so one Engine) at a time. Main thread only.
class AppHost : private FrameClient {
public:
    using AppFactory = std::function<std::unique_ptr<wick::Application>()>;

    AppHost(Options options, AppFactory factory);
    ~AppHost() override;
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Lets a test replace platform services (e.g. a JNI bridge to a JVM) before start().
    void setPlatformCustomizer(std::function<void(wick::Engine::Platform&)> customize) {
        m_customize = std::move(customize);
    }

    // Before start(): runs the window loop against `window` and `clock` instead of a real window
    // and the system clock, with the headless services (offscreen drawing, simulated audio). For
    // tests of the loop itself: its pacing, its clock and what it draws.
    void useWindow(std::unique_ptr<HostWindow> window, std::shared_ptr<const wick::Clock> clock);

    // Builds the engine and launches the app. False when the app refused to start.
    [[nodiscard]] bool start();
    [[nodiscard]] bool isHeadless() const { return m_headless; }

    // Runs frames for `seconds` (virtual time headless, real time in a window). 0 runs one frame
    // (of no time headless), which still applies pending scene changes and delivers finished
    // loads.
    void advance(double seconds);
    // One touch at a time, at (x %, y %) of the window, y from the bottom.
    void touchDown(float xPercent, float yPercent);
    void touchMove(float xPercent, float yPercent);
    void touchUp(float xPercent, float yPercent);
    void tap(float xPercent, float yPercent);
    // Press, move in steps over `seconds`, release.
    void drag(float x1, float y1, float x2, float y2, double seconds);
    // Releases (after pressing) a key; KeyCode::Back is the back key.
    void key(wick::KeyCode code);
    void back() { key(wick::KeyCode::Back); }
    // Text into the focused edit box; erase deletes characters before the cursor.
    void type(const std::string& text);
    void erase(int count);
    void background();
    void foreground();

    // The current frame's pixels (drawn now).
    wick::Image screenshot();
    [[nodiscard]] bool saveScreenshot(const std::string& path);
    // Draws the frame now and writes it to `path` on a worker thread (ScreenshotWriter);
    // `onFailure` runs in finishScreenshots() when the file could not be written.
    void saveScreenshotInBackground(const std::string& path, std::function<void()> onFailure);
    // Waits until every screenshot given to saveScreenshotInBackground is written.
    void finishScreenshots();
    // Scene class, node tree, persisted keys, audio, HTTP requests and opened pages as JSON.
    std::string dumpJson() { return writeDump(*m_engine); }

    // True once the app asked to end.
    [[nodiscard]] bool hasEnded() const;
    // The window was closed (window mode).
    [[nodiscard]] bool quitRequested() const { return m_quitRequested; }
    // Window mode: runs the interactive loop until the window closes or the app ends; returns
    // the exit code. In a browser the page owns the loop: this never returns, and the host must
    // live on the heap.
    int runInteractive();
    // The host whose interactive loop runs, or null (what a page asks for a dump).
    [[nodiscard]] static AppHost* interactive() { return s_interactive; }
    // Window mode: the frames drawn and presented so far (only frames whose screen changed).
    [[nodiscard]] unsigned long framesDrawn() const { return m_framesDrawn; }

    wick::Engine& engine() { return *m_engine; }
    wick::Application& app() { return *m_app; }
    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] wick::Vec2 toPoint(float xPercent, float yPercent) const;

private:
    // The window loop's client.
    void handleEvent(const wick::PlatformEvent& event) override;
    void stepFrame(double dt) override;
    void drawIfChanged() override;
    [[nodiscard]] double frameInterval() const override;
    [[nodiscard]] bool shouldStop() const override { return hasEnded() || m_quitRequested; }

    // The settings file of the assets, then FABLEWICK_SERVER_BASE / FABLEWICK_POLICY_BASE, then
    // the command line, each overriding the one before.
    [[nodiscard]] wick::Configuration loadSettings(const wick::FileUtils& files) const;

    Options m_options;
    AppFactory m_factory;
    bool m_headless = true;
    // What the platform factory built for the host alone once the Engine took the services: the
    // window, the simulated-audio clock hook and the PNG writer.
    std::unique_ptr<BuiltPlatform> m_hostServices;
    std::unique_ptr<ScreenshotWriter> m_screenshots; // made by the first background screenshot
    std::unique_ptr<wick::Engine> m_engine;
    std::unique_ptr<wick::Application> m_app;
    bool m_quitRequested = false;
    std::function<void(wick::Engine::Platform&)> m_customize;
    std::unique_ptr<HostWindow> m_givenWindow;
    std::shared_ptr<const wick::Clock> m_clock;
    std::unique_ptr<FrameLoop> m_loop; // window mode only
    unsigned long m_framesDrawn = 0;
    static AppHost* s_interactive;
};

} // namespace runtime
