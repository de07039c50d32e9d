// The browser build's platforms (in place of platform_factory.cpp): a page always has its canvas,
// so the window platform is the web one and there is no headless mode.
#include <emscripten/emscripten.h>

#include "engine/backends/null/null_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/web/web_platform.h"
#include "engine/base/log.h"
#include "runtime/app_host.h"
#include "runtime/platform_factory.h"

namespace runtime {
namespace {

// The canvas's events (the text element's join the same queue: see WebTextInput).
class WebHostWindow final : public HostWindow {
public:
    explicit WebHostWindow(std::unique_ptr<wick::SdlWindow> window) : m_window(std::move(window)) {}
    std::vector<wick::PlatformEvent> waitEvents(double) override { return m_window->waitEvents(0.0); }

private:
    std::unique_ptr<wick::SdlWindow> m_window;
};

} // namespace

bool displayAvailable() { return true; }

BuiltPlatform buildHeadlessPlatform(const std::string&, std::unique_ptr<wick::FileUtils> files, wick::Size size,
                                    const std::string&) {
    wick::logError("Host", "the browser build has no headless mode: nothing will be drawn");
    BuiltPlatform out;
    out.platform.files = std::move(files);
    wick::fillNullServices(out.platform, size);
    return out;
}

std::unique_ptr<BuiltPlatform> buildWindowPlatform(const std::string& assetsDir,
                                                   std::unique_ptr<wick::FileUtils>& files, wick::Size size,
                                                   const std::string& serverBase) {
    wick::WebPlatform wp = wick::createWebPlatform(assetsDir, *files, size);
    if (!wp.window)
        return nullptr;
    wp.platform.files = std::move(files);
    // As on the desktop: without a feedback server the engine's offline client only records.
    if (serverBase.empty())
        wp.platform.http.reset();
    auto out = std::make_unique<BuiltPlatform>();
    out->platform = std::move(wp.platform);
    wick::fillNullServices(out->platform, size);
    out->window = std::make_unique<WebHostWindow>(std::move(wp.window));
    out->savePng = [](const wick::Image& img, const std::string& path) { return wick::savePng(img, path); };
    return out;
}

} // namespace runtime

// The app's state as the headless dumps give it, for the page and its tests. The text stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wick_web_dump() {
    static std::string s_text;
    runtime::AppHost* host = runtime::AppHost::interactive();
    s_text = host ? host->dumpJson() : std::string("{}");
    return s_text.c_str();
}
