/*
 * Assembles the services for a run without a window, moving ownership of each into the platform
 * while keeping plain pointers to the renderer and the audio engine for the host.
 */
#include "engine/backends/headless/headless_platform.h"

#include <cmath>

#include "engine/backends/headless/simulated_audio_engine.h"
#include "engine/backends/headless/simulated_simple_audio.h"
#include "engine/backends/posix/asset_paths.h"
#include "engine/backends/sdl/sdl_image_decoder.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/base/log.h"
#include "engine/render/text_engine.h"

namespace wick {

HeadlessPlatform createHeadlessPlatform(const std::string& assetsDir, const FileUtils& files, Size windowSize) {
    HeadlessPlatform out;
    auto& p = out.platform;
    // Rounds to the nearest whole pixel: a width of 799.6 gives 800, where a plain cast would give
    // 799.
    auto renderer = SdlRenderer::createOffscreen(static_cast<int>(std::lround(windowSize.width)),
                                                 static_cast<int>(std::lround(windowSize.height)));
    if (renderer) {
        // Taken before the move, which empties the local pointer; the object itself stays put, so
        // the address remains good.
        out.renderer = renderer.get();
        p.renderer = std::move(renderer);
    } else {
        logOnce(LogLevel::Error, "Renderer", "no offscreen surface; frames will not be drawn");
    }
    p.textEngine = createTextEngine(assetsDir);
    p.imageDecoder = std::make_unique<SdlImageDecoder>();
    p.simpleAudio = std::make_unique<SimulatedSimpleAudio>(filesAssetResolver(files));
    auto audio = std::make_unique<SimulatedAudioEngine>(filesAssetResolver(files));
    out.audio = audio.get();
    p.audio = std::move(audio);
    return out;
}

} // namespace wick
