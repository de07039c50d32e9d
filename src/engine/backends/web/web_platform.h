#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_window.h"
#include "engine/engine.h"

namespace wick {

// The services of the app in a browser page. SDL draws into the page's canvas through WebGL and
// brings its mouse, touch, wheel and key events; SDL_ttf, SDL_image and SDL_mixer (on the page's
// audio context, which the browser starts at the user's first gesture) work as on the desktop.
// The browser's own services replace the desktop's: HTTP through the browser's fetch, pages opened
// in a new tab, text entry through a page element (WebTextInput), recordings fetched when first
// played (FetchingAudioEngine). The Android bridge stays the engine's absent one, which says once
// that there is no JVM.
//
// Files: the packaged assets are a read-only folder that the page fills before the program starts;
// the writable folder lives in the browser's IndexedDB (the page mounts and loads it before the
// program starts) and is saved again after each durable write, that is each fsync (every committed
// write of the key-value store, the finished copy of the database). See web_library.js.
//
// `platform` goes to the Engine; `window` must stay alive until the Engine is gone.
struct WebPlatform {
    Engine::Platform platform;
    std::unique_ptr<SdlWindow> window;
};

// Null window when the page offers no WebGL (the page says so to the user before that).
[[nodiscard]] WebPlatform createWebPlatform(const std::string& assetsDir, const FileUtils& files, Size windowSize);

// What one turn of the page's loop did.
struct WebTurn {
    bool keepGoing = true; // false once the app has ended
    bool drew = false;     // a frame was drawn and presented
};

// Runs `turn` at every animation frame of the page (requestAnimationFrame: the display's rate,
// paused while the tab is hidden) until it says to stop. The time of each turn that drew is kept
// for the page in Module.wickFrameTimes (milliseconds, the last 1000). Never returns: the browser
// owns the loop, so everything the turns use must live on the heap or in statics.
[[noreturn]] void runWebMainLoop(std::function<WebTurn()> turn);

} // namespace wick
