#pragma once

#include <memory>

#include "engine/base/geometry.h"
#include "engine/base/main_thread_queue.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/node_context.h"
#include "engine/scene/scheduler.h"
// The service interfaces are complete here so that hosts can build and drop a Platform.
#include "engine/input/text_input.h"
#include "engine/render/image_decoder.h"
#include "engine/render/renderer.h"
#include "engine/render/text_engine.h"
#include "engine/services/android_bridge.h"
#include "engine/services/audio_engine.h"
#include "engine/services/configuration.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/simple_audio_engine.h"
#include "engine/services/url_opener.h"
#include "engine/services/user_default.h"

namespace wick {

class TextRasterCache;
class TextureCache;

enum class RunMode {
    Window,   // real clock, real audio, frames as fast as the interval allows
    Headless, // virtual clock advanced by the caller, offscreen drawing on demand
};

// The services of one running program, and the frame step. The host (the window loop, the
// headless runner or a test) builds one Engine with the platform services chosen for its run
// mode. The app's scenes reach the services through Engine::current(); the engine's own nodes and
// widgets reach what they need through the NodeContext the engine hands to the director (and
// the director to every scene it runs), never through current(). Exactly one Engine exists at a
// time. Main thread only, except where a service says otherwise.
class Engine {
public:
    // Every service must be set but the key-value store and the queue (the Engine aborts with a
    // message otherwise); the defaults named below are what fillNullServices
    // (backends/null/null_platform.h) gives, which the platform factories call last.
    struct Platform {
        std::unique_ptr<Renderer> renderer;             // default: draws nothing
        std::unique_ptr<TextEngine> textEngine;         // default: no text
        std::unique_ptr<ImageDecoder> imageDecoder;     // default: decodes nothing
        std::unique_ptr<SimpleAudioEngine> simpleAudio; // default: silent
        std::unique_ptr<AudioEngine> audio;             // default: refuses every play
        std::unique_ptr<HttpClient> http;               // default: offline
        std::unique_ptr<UrlOpener> urlOpener;           // default: records only
        std::unique_ptr<AndroidBridge> androidBridge;   // default: no JVM
        std::unique_ptr<TextInputService> textInput;    // default: none
        std::unique_ptr<FileUtils> files;               // required
        std::unique_ptr<UserDefault> userDefault;       // default: opened in the writable folder
        // Where other threads hand work to the main thread; services that post to it (audio ends,
        // HTTP answers) are given the same queue. Default: a new one.
        std::shared_ptr<MainThreadQueue> mainQueue;
    };

    Engine(Platform platform, Size windowSize, RunMode mode);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    [[nodiscard]] RunMode runMode() const { return m_mode; }
    Director& director() { return *m_director; }
    Scheduler& scheduler() { return m_director->scheduler(); }
    ActionManager& actionManager() { return m_director->actionManager(); }
    EventDispatcher& eventDispatcher() { return m_director->eventDispatcher(); }
    MainThreadQueue& mainQueue() { return *m_queue; }
    TextureCache& textureCache() { return *m_textures; }
    TextRasterCache& textRasters() { return *m_textRasters; }
    // What nodes reach: give it to the factories that need pixels before their node is in a tree
    // (Sprite::create, Label::createWithSystemFont, ...). Valid while the engine lives.
    NodeContext& nodeContext() { return *m_nodeContext; }
    // The text dictionary ("strings.plist").
    Configuration& configuration() { return *m_configuration; }
    // Program settings (server and policy-page bases): the settings file, then the environment,
    // then the command line, each overriding the one before.
    Configuration& settings() { return *m_settings; }
    Renderer& renderer() { return *m_platform.renderer; }
    TextEngine& textEngine() { return *m_platform.textEngine; }
    ImageDecoder& imageDecoder() { return *m_platform.imageDecoder; }
    SimpleAudioEngine& simpleAudio() { return *m_platform.simpleAudio; }
    AudioEngine& audio() { return *m_platform.audio; }
    HttpClient& http() { return *m_platform.http; }
    UrlOpener& urlOpener() { return *m_platform.urlOpener; }
    AndroidBridge& androidBridge() { return *m_platform.androidBridge; }
    TextInputService& textInput() { return *m_platform.textInput; }
    FileUtils& files() { return *m_platform.files; }
    UserDefault& userDefault() { return *m_platform.userDefault; }

    // One frame of `dt` seconds: texture loads that finished are delivered (in headless mode the
    // step first waits for every decode queued so far, so results never depend on machine speed),
    // work posted from other threads runs, then timers, actions and scene changes.
    void frame(float dt);

    // Draws the current screen into the renderer and presents it.
    void render();

private:
    static Engine* s_current;
    RunMode m_mode;
    Platform m_platform;
    std::shared_ptr<MainThreadQueue> m_queue;
    std::unique_ptr<Configuration> m_configuration;
    std::unique_ptr<Configuration> m_settings;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<TextRasterCache> m_textRasters;
    std::unique_ptr<Director> m_director;
    std::shared_ptr<NodeContext> m_nodeContext;
};

} // namespace wick
