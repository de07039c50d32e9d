#pragma once

#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/engine.h"

namespace wick {

// The services of a windowed run. `platform` goes to the Engine; `window` must stay alive
// until the Engine is gone (the renderer draws into it) and is null when no video driver could
// open a window, in which case the renderer is offscreen. files, userDefault, http, the URL
// opener and the Android bridge are the host's to fill.
struct SdlPlatform {
    Engine::Platform platform;
    std::unique_ptr<SdlWindow> window;
    bool soundDevice = false; // false: the audio services are the silent ones
};

// Builds the window, its renderer, the SDL_ttf text engine (font from `assetsDir`, else
// fontconfig), the SDL_image decoder, mixer audio and SDL text input. Each service that cannot
// start is replaced by its silent or null form after one log line: no audio device, no font, no
// video driver never stop the program.
// Sounds are found through `files`, which must outlive the platform (the host moves it into the
// platform afterwards). The platform's main-thread queue is made here, for the mixer's ends.
[[nodiscard]] SdlPlatform createSdlPlatform(const std::string& assetsDir, const FileUtils& files, Size windowSize,
                                            RendererKind kind = RendererKind::Accelerated);

// The text engine both run modes use; a NullTextEngine (logged once) when no font opens.
[[nodiscard]] std::unique_ptr<TextEngine> createTextEngine(const std::string& assetsDir);

} // namespace wick
