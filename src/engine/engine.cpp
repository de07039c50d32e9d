#include "engine/engine.h"

#include <cassert>
#include <cstdlib>

#include "engine/backends/null/absent_android_bridge.h"
#include "engine/backends/null/null_image_decoder.h"
#include "engine/backends/null/null_renderer.h"
#include "engine/backends/null/null_text_engine.h"
#include "engine/backends/null/null_text_input.h"
#include "engine/backends/null/offline_http_client.h"
#include "engine/backends/null/recording_url_opener.h"
#include "engine/backends/null/silent_audio_engine.h"
#include "engine/backends/null/silent_simple_audio_engine.h"
#include "engine/base/log.h"
#include "engine/input/text_input.h"
#include "engine/render/image_decoder.h"
#include "engine/render/renderer.h"
#include "engine/render/text_engine.h"
#include "engine/render/text_raster_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/services/android_bridge.h"
#include "engine/services/configuration.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/url_opener.h"
#include "engine/services/user_default.h"

namespace wick {

Engine* Engine::s_current = nullptr;

Engine::Engine(Platform platform, Size windowSize, RunMode mode) : m_mode(mode), m_platform(std::move(platform)) {
    // Programming mistakes that would corrupt every scene: stop at once, in every build type.
    if (s_current || !m_platform.files) {
        logError("Engine",
                 s_current ? "only one engine may exist at a time" : "the platform must provide file utilities");
        std::abort();
    }
    s_current = this;
    auto& p = m_platform;
    if (!p.mainQueue)
        p.mainQueue = std::make_shared<MainThreadQueue>();
    m_queue = p.mainQueue;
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
    if (!p.http)
        p.http = std::make_unique<OfflineHttpClient>(*m_queue);
    if (!p.urlOpener)
        p.urlOpener = std::make_unique<RecordingUrlOpener>();
    if (!p.androidBridge)
        p.androidBridge = std::make_unique<AbsentAndroidBridge>();
    if (!p.textInput)
        p.textInput = std::make_unique<NullTextInputService>();
    if (!p.userDefault)
        p.userDefault = UserDefault::open(p.files->writablePath() + "UserDefault.sqlite");
    m_configuration = std::make_unique<Configuration>();
    m_settings = std::make_unique<Configuration>();
    m_textures = std::make_unique<TextureCache>(*p.files, *p.imageDecoder, *p.renderer);
    m_textRasters = std::make_unique<TextRasterCache>();
    m_director = std::make_unique<Director>(windowSize, *p.textInput);
    m_nodeContext = std::make_shared<NodeContext>(*m_director, *m_textures, *p.textEngine, *m_textRasters);
    m_director->setNodeContext(m_nodeContext);
}

Engine::~Engine() {
    // Scenes first (their nodes unregister from the scheduler, actions and dispatcher), then the
    // texture worker, then the services the scenes used.
    m_director->purge();
    m_queue->drain();
    m_director->actionManager().removeAll();
    // Nodes still held elsewhere keep the context, detached: they no longer reach the services.
    m_nodeContext->detach();
    m_textRasters.reset();
    m_textures.reset();
    m_director.reset();
    m_platform.audio.reset();
    m_platform.simpleAudio.reset();
    m_platform.http.reset();
    s_current = nullptr;
}

Engine& Engine::current() {
    assert(s_current && "Engine: no engine is running");
    return *s_current;
}

bool Engine::exists() { return s_current != nullptr; }

void Engine::frame(float dt) {
    // A stopped frame loop (the app in the background) holds finished loads and queued results
    // until it runs again, so no scene work happens behind the user's back.
    if (!m_director->isAnimating())
        return;
    m_textures->deliverCompleted(m_mode == RunMode::Headless);
    m_queue->drain();
    m_director->step(dt);
}

void Engine::render() {
    Renderer& r = *m_platform.renderer;
    r.beginFrame(Color4B(0, 0, 0, 255));
    m_director->drawScene(r);
    r.endFrame();
}

} // namespace wick
