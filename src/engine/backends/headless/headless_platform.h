#pragma once

#include <string>

#include "engine/engine.h"

namespace wick {

class SdlRenderer;
class SimulatedAudioEngine;

// The services of a headless run: an offscreen software renderer (no video driver needed), the
// real text engine and image decoder, and simulated audio that follows the virtual clock.
// `platform` goes to the Engine; the two pointers stay valid as long as the Engine that owns
// them. The host calls audio->advance(dt) once per frame. files, userDefault, http, the URL
// opener and the Android bridge are the host's to fill (the Engine's defaults record only).
struct HeadlessPlatform {
    Engine::Platform platform;
    SdlRenderer* renderer = nullptr; // null when even an offscreen surface could not be made
    SimulatedAudioEngine* audio = nullptr;
};

// Sounds are found through `files`, which must outlive the platform (the host moves it into the
// platform afterwards).
[[nodiscard]] HeadlessPlatform createHeadlessPlatform(const std::string& assetsDir, const FileUtils& files,
                                                      Size windowSize);

} // namespace wick
