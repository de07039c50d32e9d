#include "engine/engine.h"

#include <cassert>
#include <cstdlib>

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

namespace {
// The first service `p` lacks, or null when it has them all.
const char* missingService(const Engine::Platform& p) {
    if (!p.files)
        return "file utilities";
    const std::pair<bool, const char*> services[] = {
        {!p.renderer, "a renderer"},
        {!p.textEngine, "a text engine"},
        {!p.imageDecoder, "an image decoder"},
        {!p.simpleAudio, "music and effects"},
        {!p.audio, "an audio engine"},
        {!p.http, "an HTTP client"},
        {!p.urlOpener, "a URL opener"},
        {!p.androidBridge, "an Android bridge"},
        {!p.textInput, "a text input service"},
    };
    for (const auto& [missing, name] : services)
        if (missing)
            return name;
    return nullptr;
}
} // namespace

Engine::Engine(Platform platform, Size windowSize, RunMode mode) : m_mode(mode), m_platform(std::move(platform)) {
    // Programming mistakes that would corrupt every scene: stop at once, in every build type.
    const char* missing = missingService(m_platform);
    if (s_current || missing) {
        logError("Engine", s_current ? "only one engine may exist at a time"
                                     : std::string("the platform must provide ") + missing +
                                           " (fillNullServices gives the do-nothing ones)");
        std::abort();
    }
    s_current = this;
    auto& p = m_platform;
    if (!p.mainQueue)
        p.mainQueue = std::make_shared<MainThreadQueue>();
    m_queue = p.mainQueue;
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
    // The assert vanishes in NDEBUG builds, so code that may run without an engine must ask
    // exists() first.
    assert(s_current && "Engine: no engine is running");
    return *s_current;
}

bool Engine::exists() { return s_current != nullptr; }

void Engine::frame(float dt) {
    // A stopped frame loop (the app in the background) holds finished loads and queued results
    // until it runs again, so no scene work happens behind the user's back.
    if (!m_director->isAnimating())
        return;
    m_textures->deliverCompleted(m_mode == RunMode::Headless ? TextureCache::Delivery::AllQueued
                                                             : TextureCache::Delivery::FinishedOnly);
    m_queue->drain();
    m_director->step(dt);
}

// Unlike frame(), this does not ask isAnimating(): a stopped engine can still be redrawn, for
// example when the window is exposed, without its scenes advancing.
void Engine::render() {
    Renderer& r = *m_platform.renderer;
    r.beginFrame(Color4B(0, 0, 0, 255));
    m_director->drawScene(r);
    r.endFrame();
}

} // namespace wick
