/*
 * Chooses the concrete class behind each platform service by trying the SDL one first and falling
 * back when it yields nothing. createSdlPlatform fills a single SdlPlatform in order of need: the
 * queue before the audio engine that posts to it, the window before the renderer and text input
 * taken from it. It gets its text service from createTextEngine, which can also be called alone.
 */
#include "engine/backends/sdl/sdl_platform.h"

#include "engine/backends/null/null_text_engine.h"
#include "engine/backends/null/silent_audio_engine.h"
#include "engine/backends/null/silent_simple_audio_engine.h"
#include "engine/backends/posix/asset_paths.h"
#include "engine/backends/sdl/mixer_device.h"
#include "engine/backends/sdl/sdl_image_decoder.h"
#include "engine/backends/sdl/sdl_mixer_audio_engine.h"
#include "engine/backends/sdl/sdl_mixer_simple_audio.h"
#include "engine/backends/sdl/sdl_text_engine.h"
#include "engine/base/log.h"
#include "engine/input/text_input.h"
#include "engine/render/text_engine.h"
#include "engine/services/audio_engine.h"

namespace wick {

std::unique_ptr<TextEngine> createTextEngine(const std::string& assetsDir) {
    auto face = SdlTextEngine::findDefaultFace(assetsDir);
    if (!face) {
        logOnce(LogLevel::Error, "Text",
                "no Chinese font found (bundled or 'Noto Sans CJK SC'); texts will not be drawn");
        return std::make_unique<NullTextEngine>();
    }
    auto engine = std::make_unique<SdlTextEngine>(*face);
    // Finding a face is not enough: the engine is asked once built, and dropped here if it cannot
    // serve.
    if (!engine->available())
        return std::make_unique<NullTextEngine>();
    return engine;
}

SdlPlatform createSdlPlatform(const std::string& assetsDir, const FileUtils& files, Size windowSize,
                              RendererKind kind) {
    SdlPlatform out;
    auto& p = out.platform;
    // Lives on the heap, so the raw pointer handed to the audio engine below stays valid when the
    // platform is moved.
    p.mainQueue = std::make_shared<MainThreadQueue>();
    out.window = SdlWindow::create(windowSize, kind);
    if (out.window) {
        p.renderer = out.window->takeRenderer();
        p.textInput = std::make_unique<SdlTextInput>(*out.window);
    } else {
        logOnce(LogLevel::Error, "Window", "no window could be opened; drawing offscreen");
        // The casts truncate: a side of 0.9 becomes 0, which createOffscreen refuses with null.
        p.renderer =
            SdlRenderer::createOffscreen(static_cast<int>(windowSize.width), static_cast<int>(windowSize.height));
    }
    p.textEngine = createTextEngine(assetsDir);
    p.imageDecoder = std::make_unique<SdlImageDecoder>();
    // Both audio services share ownership of the device, so it outlasts whichever goes first.
    if (auto device = MixerDevice::open()) {
        out.soundDevice = true;
        p.simpleAudio = std::make_unique<SdlMixerSimpleAudio>(device, filesAssetResolver(files));
        p.audio = std::make_unique<SdlMixerAudioEngine>(device, filesAssetResolver(files), p.mainQueue.get());
    } else {
        p.simpleAudio = std::make_unique<SilentSimpleAudioEngine>();
        p.audio = std::make_unique<SilentAudioEngine>();
    }
    return out;
}

} // namespace wick
