#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/scene/node.h"
#include "runtime/app_host.h"
#include "support/temp_folder.h"

namespace testing_support {

// The app in headless mode, in-process, for scene tests: a fresh writable folder per harness (so
// persisted keys start empty unless a test says otherwise), the built assets, the virtual clock.
// Taps go by window percent or onto a node found by image file, text or tag.
class AppHarness {
public:
    struct Config {
        std::string assetsDir;   // empty: the content build's output (build/assets)
        std::string writableDir; // empty: a new temporary folder, removed at the end
        wick::Size size{480.f, 800.f};
        // The feedback server. By default a port on this machine where nothing listens, so that no
        // scene test reaches beyond it; empty keeps the assets' settings.
        std::string serverBase = "http://127.0.0.1:1";
        // The app to launch; empty: the real AppDelegate.
        runtime::AppHost::AppFactory factory;
        // Replaces platform services before launch (e.g. a JNI bridge to a test JVM).
        std::function<void(wick::Engine::Platform&)> customizePlatform;
    };

    AppHarness();
    explicit AppHarness(const Config& config);
    ~AppHarness();

    // Starts the app (the delegate's launch). False when it refused.
    bool launch();
    runtime::AppHost& host() { return *m_host; }
    wick::Engine& engine() { return m_host->engine(); }
    [[nodiscard]] const std::string& writableDir() const { return m_writable; }
    [[nodiscard]] const std::string& assetsDir() const { return m_assets; }

    void advance(double seconds) { m_host->advance(seconds); }
    void tap(float xPercent, float yPercent) { m_host->tap(xPercent, yPercent); }
    // Taps the centre of the node's on-screen box.
    void tapNode(const wick::Node* node);
    void back() { m_host->back(); }
    void key(wick::KeyCode code) { m_host->key(code); }
    void type(const std::string& text) { m_host->type(text); }
    void erase(int n) { m_host->erase(n); }

    // The class name of the screen's layer ("MenuSence"), or "" when none.
    std::string sceneClass();
    wick::Scene* screen();
    // The first node (depth first, in child order) that matches; null when none.
    wick::Node* find(const std::function<bool(const wick::Node&)>& match);
    wick::Node* findByImage(const std::string& file, bool visibleOnly = true);
    wick::Node* findByText(const std::string& text, bool visibleOnly = true);
    wick::Node* findByTag(int tag);
    std::vector<wick::Node*> findAll(const std::function<bool(const wick::Node&)>& match);

    int intKey(const std::string& key, int defaultValue);
    std::string stringKey(const std::string& key, const std::string& defaultValue = "");
    // Effects started since the last call; the current music file.
    std::vector<std::string> takeEffects();
    std::string music();

    bool saveScreenshot(const std::string& path) { return m_host->saveScreenshot(path); }

    // The default assets folder (the content build's output).
    static std::string builtAssetsDir();

private:
    std::string m_assets;
    std::string m_writable;
    std::optional<wick::test::TempFolder> m_ownedWritable; // when no writable folder was given
    std::unique_ptr<runtime::AppHost> m_host;
    runtime::AppHost::AppFactory m_factory;
};

} // namespace testing_support
