#include "runtime/platform_factory.h"

#include <cstdlib>

#include "engine/backends/curl/curl_http_client.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/simulated_audio_engine.h"
#include "engine/backends/headless/simulated_simple_audio.h"
#include "engine/backends/null/null_platform.h"
#include "engine/backends/posix/asset_paths.h"
#include "engine/backends/posix/posix_url_opener.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_window.h"

namespace runtime {
namespace {

// Adapts the SDL window to the HostWindow interface and owns it, so the window lives as long as
// this wrapper.
class SdlHostWindow final : public HostWindow {
public:
    explicit SdlHostWindow(std::unique_ptr<wick::SdlWindow> w) : m_window(std::move(w)) {}
    std::vector<wick::PlatformEvent> waitEvents(double seconds) override { return m_window->waitEvents(seconds); }

private:
    std::unique_ptr<wick::SdlWindow> m_window;
};

// libcurl when a feedback server is set; otherwise none, and fillNullServices gives the offline
// client, which records only.
std::unique_ptr<wick::HttpClient> httpClientFor(const std::string& serverBase, wick::Engine::Platform& platform) {
    if (serverBase.empty())
        return nullptr;
    // The client is built on the platform's own queue, so a missing one is created and stored
    // there before it is dereferenced.
    if (!platform.mainQueue)
        platform.mainQueue = std::make_shared<wick::MainThreadQueue>();
    return std::make_unique<wick::CurlHttpClient>(*platform.mainQueue);
}

} // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

BuiltPlatform buildHeadlessPlatform(const std::string& assetsDir, std::unique_ptr<wick::FileUtils> files,
                                    wick::Size size, const std::string& serverBase) {
    wick::HeadlessPlatform hp = wick::createHeadlessPlatform(assetsDir, *files, size);
    hp.platform.files = std::move(files);
    BuiltPlatform out;
    out.platform = std::move(hp.platform);
    out.platform.http = httpClientFor(serverBase, out.platform);
    wick::fillNullServices(out.platform, size);
    if (wick::SimulatedAudioEngine* audio = hp.audio)
        out.advanceAudio = [audio](double dt) { audio->advance(dt); };
    out.savePng = [](const wick::Image& img, const std::string& path) { return wick::savePng(img, path); };
    return out;
}

std::unique_ptr<BuiltPlatform> buildWindowPlatform(const std::string& assetsDir,
                                                   std::unique_ptr<wick::FileUtils>& files, wick::Size size,
                                                   const std::string& serverBase) {
    wick::SdlPlatform sp = wick::createSdlPlatform(assetsDir, *files, size);
    if (!sp.window)
        return nullptr; // `files` stays with the caller
    // The app's icon is the first tile of the menu's title (成), a seal that reads at any size.
    if (auto bytes = files->readFile(files->fullPathForFilename("title_1.png")); bytes && sp.platform.imageDecoder)
        if (auto icon = sp.platform.imageDecoder->decode(*bytes))
            sp.window->setIcon(*icon);
    sp.platform.files = std::move(files);
    auto out = std::make_unique<BuiltPlatform>();
    out->platform = std::move(sp.platform);
    out->platform.http = httpClientFor(serverBase, out->platform);
    // In a window the policy pages open in the desktop's browser; headless runs only record them.
    out->platform.urlOpener = std::make_unique<wick::PosixUrlOpener>();
    wick::fillNullServices(out->platform, size);
    if (!sp.soundDevice) {
        // No sound device: recordings play on the clock with their real lengths, as in headless
        // runs, so the player's time, slider, seeking, play modes and ends work as with sound.
        out->platform.simpleAudio =
            std::make_unique<wick::SimulatedSimpleAudio>(wick::filesAssetResolver(*out->platform.files));
        auto audio = std::make_unique<wick::SimulatedAudioEngine>(wick::filesAssetResolver(*out->platform.files));
        wick::SimulatedAudioEngine* clocked = audio.get();
        out->platform.audio = std::move(audio);
        out->advanceAudio = [clocked](double dt) { clocked->advance(dt); };
    }
    out->window = std::make_unique<SdlHostWindow>(std::move(sp.window));
    out->savePng = [](const wick::Image& img, const std::string& path) { return wick::savePng(img, path); };
    return out;
}

} // namespace runtime
