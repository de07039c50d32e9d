#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input/platform_event.h"
#include "engine/render/image.h"

namespace runtime {

// A window with its event pump, as the host sees it.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    // Waits until an event arrives or `seconds` pass (0: does not wait), then returns every event
    // waiting, in the order it arrived; possibly none.
    virtual std::vector<wick::PlatformEvent> waitEvents(double seconds) = 0;
};

// The services chosen for one run mode, plus what only the host needs: the hook that moves
// simulated audio with the virtual clock, the PNG writer and the window.
struct BuiltPlatform {
    wick::Engine::Platform platform;
    std::function<void(double)> advanceAudio; // simulated audio only (headless, or a window without sound)
    std::function<bool(const wick::Image&, const std::string&)> savePng;
    std::unique_ptr<HostWindow> window; // window mode only
};

// Both modes speak HTTP through libcurl when `serverBase` (the feedback server's address) is set;
// without one they keep the engine's offline client, which only records.
// Headless: offscreen software drawing, real fonts and image decoding, simulated audio.
// Both builders take the file utilities the services find their assets with; the platform owns
// them afterwards.
BuiltPlatform buildHeadlessPlatform(const std::string& assetsDir, std::unique_ptr<wick::FileUtils> files,
                                    wick::Size size, const std::string& serverBase);
// A real window; null when no window can be opened (no display).
std::unique_ptr<BuiltPlatform> buildWindowPlatform(const std::string& assetsDir,
                                                   std::unique_ptr<wick::FileUtils>& files, wick::Size size,
                                                   const std::string& serverBase);
// True when a display is there to open a window on.
bool displayAvailable();

} // namespace runtime
