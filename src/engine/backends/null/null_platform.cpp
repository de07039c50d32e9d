/*
 * Completes a partly built platform by testing each service pointer in turn and putting an inert
 * implementation where it is null, so a second call changes nothing.
 */
#include "engine/backends/null/null_platform.h"

#include <memory>

#include "engine/backends/null/absent_android_bridge.h"
#include "engine/backends/null/null_image_decoder.h"
#include "engine/backends/null/null_renderer.h"
#include "engine/backends/null/null_text_engine.h"
#include "engine/backends/null/null_text_input.h"
#include "engine/backends/null/offline_http_client.h"
#include "engine/backends/null/recording_url_opener.h"
#include "engine/backends/null/silent_audio_engine.h"
#include "engine/backends/null/silent_simple_audio_engine.h"

namespace wick {

void fillNullServices(Engine::Platform& p, Size windowSize) {
    // Settled first because the HTTP client below is built from the dereferenced queue pointer,
    // which must not be null by then.
    if (!p.mainQueue)
        p.mainQueue = std::make_shared<MainThreadQueue>();
    if (!p.renderer)
        p.renderer = std::make_unique<NullRenderer>(windowSize);
    if (!p.textEngine)
        p.textEngine = std::make_unique<NullTextEngine>();
    if (!p.imageDecoder)
        p.imageDecoder = std::make_unique<NullImageDecoder>();
    if (!p.simpleAudio)
        p.simpleAudio = std::make_unique<SilentSimpleAudioEngine>();
    if (!p.audio)
        p.audio = std::make_unique<SilentAudioEngine>();
    // The client keeps a plain reference and no share of ownership, so the queue chosen here has
    // to outlive it; swapping mainQueue afterwards would not redirect the client.
    if (!p.http)
        p.http = std::make_unique<OfflineHttpClient>(*p.mainQueue);
    if (!p.urlOpener)
        p.urlOpener = std::make_unique<RecordingUrlOpener>();
    if (!p.androidBridge)
        p.androidBridge = std::make_unique<AbsentAndroidBridge>();
    if (!p.textInput)
        p.textInput = std::make_unique<NullTextInputService>();
}

} // namespace wick
