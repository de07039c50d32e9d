#include "runtime/platform_factory.h"

#include <cstdlib>

#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/simulated_audio_engine.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_window.h"
#ifdef FABLEWICK_HAVE_DESKTOP
#include "engine/backends/desktop/posix_url_opener.h"
#endif

namespace runtime {
namespace {

// Translates the window's events into the host's batch.
class SdlHostWindow final : public HostWindow {
public:
    explicit SdlHostWindow(std::unique_ptr<wick::SdlWindow> w) : m_window(std::move(w)) {}
    Events pump() override {
        Events ev;
        for (auto& e : m_window->pollEvents()) {
            using K = wick::PlatformEvent::Kind;
            switch (e.kind) {
            case K::Touch: ev.touches.push_back(e.touch); break;
            case K::KeyPressed: ev.keys.emplace_back(true, e.key); break;
            case K::KeyReleased: ev.keys.emplace_back(false, e.key); break;
            case K::KeyRepeated: ev.keyRepeats.push_back(e.key); break;
            case K::Text: ev.texts.push_back(e.text); break;
            case K::Composition: ev.compositions.push_back(e.text); break;
            case K::Paste: ev.paste = true; break;
            case K::Background: ev.background = true; break;
            case K::Foreground: ev.foreground = true; break;
            case K::Quit: ev.quit = true; break;
            }
        }
        return ev;
    }

private:
    std::unique_ptr<wick::SdlWindow> m_window;
};

} // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

BuiltPlatform buildHeadlessPlatform(const std::string& assetsDir, wick::Size size) {
    wick::HeadlessPlatform hp = wick::createHeadlessPlatform(assetsDir, size);
    BuiltPlatform out;
    out.platform = std::move(hp.platform);
    if (wick::SimulatedAudioEngine* audio = hp.audio)
        out.advanceAudio = [audio](double dt) { audio->advance(dt); };
    out.savePng = [](const wick::Image& img, const std::string& path) { return wick::savePng(img, path); };
    return out;
}

std::unique_ptr<BuiltPlatform> buildWindowPlatform(const std::string& assetsDir, wick::Size size) {
    wick::SdlPlatform sp = wick::createSdlPlatform(assetsDir, size);
    if (!sp.window)
        return nullptr;
    auto out = std::make_unique<BuiltPlatform>();
    out->platform = std::move(sp.platform);
#ifdef FABLEWICK_HAVE_DESKTOP
    // In a window the policy pages open in the desktop's browser; headless runs only record them.
    out->platform.urlOpener = std::make_unique<wick::PosixUrlOpener>();
#endif
    out->window = std::make_unique<SdlHostWindow>(std::move(sp.window));
    out->savePng = [](const wick::Image& img, const std::string& path) { return wick::savePng(img, path); };
    return out;
}

} // namespace runtime
