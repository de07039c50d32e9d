#include "runtime/platform_factory.h"

#include <cstdlib>

#include "engine/backends/curl/curl_http_client.h"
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

class SdlHostWindow final : public HostWindow {
public:
    explicit SdlHostWindow(std::unique_ptr<wick::SdlWindow> w) : m_window(std::move(w)) {}
    std::vector<wick::PlatformEvent> waitEvents(double seconds) override { return m_window->waitEvents(seconds); }

private:
    std::unique_ptr<wick::SdlWindow> m_window;
};

std::unique_ptr<wick::HttpClient> httpClientFor(const std::string& serverBase) {
    if (serverBase.empty())
        return nullptr;
    return std::make_unique<wick::CurlHttpClient>();
}

} // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

BuiltPlatform buildHeadlessPlatform(const std::string& assetsDir, wick::Size size, const std::string& serverBase) {
    wick::HeadlessPlatform hp = wick::createHeadlessPlatform(assetsDir, size);
    BuiltPlatform out;
    out.platform = std::move(hp.platform);
    out.platform.http = httpClientFor(serverBase);
    if (wick::SimulatedAudioEngine* audio = hp.audio)
        out.advanceAudio = [audio](double dt) { audio->advance(dt); };
    out.savePng = [](const wick::Image& img, const std::string& path) { return wick::savePng(img, path); };
    return out;
}

std::unique_ptr<BuiltPlatform> buildWindowPlatform(const std::string& assetsDir, wick::Size size,
                                                   const std::string& serverBase) {
    wick::SdlPlatform sp = wick::createSdlPlatform(assetsDir, size);
    if (!sp.window)
        return nullptr;
    auto out = std::make_unique<BuiltPlatform>();
    out->platform = std::move(sp.platform);
    out->platform.http = httpClientFor(serverBase);
#ifdef FABLEWICK_HAVE_DESKTOP
    // In a window the policy pages open in the desktop's browser; headless runs only record them.
    out->platform.urlOpener = std::make_unique<wick::PosixUrlOpener>();
#endif
    out->window = std::make_unique<SdlHostWindow>(std::move(sp.window));
    out->savePng = [](const wick::Image& img, const std::string& path) { return wick::savePng(img, path); };
    return out;
}

} // namespace runtime
