/*
 * Drives the real app in-process for scene tests and looks into its node tree. The constructor
 * settles the folders and options and builds the host, launch() starts it, and input, time and
 * queries then go through that host and its engine. Lookups walk the current screen afresh on each
 * call and return raw pointers, which hold only while the scene keeps those nodes.
 */
#include "support/app_harness.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>

#include "app/app_delegate.h"
#include "data/database_copy_gate.h"
#include "data/resources_db_sqlite_manager.h"
#include "engine/scene/scene.h"
#include "engine/services/simple_audio_engine.h"
#include "engine/services/user_default.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {
// Tests a node before its children, so parents come ahead of descendants in out. With firstOnly, a
// non-empty out is the stop signal, so it must be empty on entry.
void walk(wick::Node* n, const std::function<bool(const wick::Node&)>& match, std::vector<wick::Node*>& out,
          bool firstOnly) {
    if (match(*n)) {
        out.push_back(n);
        if (firstOnly)
            return;
    }
    for (const auto& c : n->getChildren()) {
        walk(c.get(), match, out, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}
} // namespace

std::string AppHarness::builtAssetsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("FABLEWICK_TEST_ASSETS"); env && *env)
        return env;
    return FABLEWICK_BUILT_ASSETS;
}

AppHarness::AppHarness() : AppHarness(Config{}) {}

AppHarness::AppHarness(const Config& config) {
    m_assets = config.assetsDir.empty() ? builtAssetsDir() : config.assetsDir;
    if (config.writableDir.empty()) {
        // Only a folder made here is owned; one given by the caller is still there after the
        // harness is gone.
        m_ownedWritable.emplace("app");
        m_writable = m_ownedWritable->path();
    } else {
        m_writable = config.writableDir;
    }
    m_factory = config.factory ? config.factory : [] { return std::make_unique<AppDelegate>(); };
    runtime::Options o;
    o.assetsDir = m_assets;
    o.writableDir = m_writable;
    o.windowSize = config.size;
    o.serverBase = config.serverBase;
    o.mode = runtime::RunModeChoice::Headless;
    m_host = std::make_unique<runtime::AppHost>(o, m_factory);
    if (config.customizePlatform)
        m_host->setPlatformCustomizer(config.customizePlatform);
}

AppHarness::~AppHarness() {
    // Member order alone would already destroy the host before the folder; the explicit resets
    // make room for the wait between the two.
    m_host.reset();
    // The loading scene's copy thread may still be writing into the folder about to go.
    DatabaseCopyGate::waitUntilWritten(m_writable + ResourcesDbSqliteManager::kDatabaseName, std::chrono::seconds(10));
    m_ownedWritable.reset();
}

bool AppHarness::launch() { return m_host->start(); }

// A null node is ignored, so a failed lookup passed straight in taps nothing; assert the lookup
// first.
void AppHarness::tapNode(const wick::Node* node) {
    if (!node)
        return;
    const wick::Rect b = node->getWorldBoundingBox();
    const wick::Size win = engine().director().getWinSize();
    // tap() takes percent of the window: a centre at x 120 in a window 480 wide gives 25.
    tap(b.midX() / win.width * 100.f, b.midY() / win.height * 100.f);
}

wick::Scene* AppHarness::screen() { return engine().director().getCurrentScreen(); }

std::string AppHarness::sceneClass() {
    wick::Scene* s = screen();
    if (!s || s->getChildren().empty())
        return {};
    const wick::Node& layer = *s->getChildren().front();
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied into out and then freed; on
    // failure the mangled name is returned.
    char* d = abi::__cxa_demangle(typeid(layer).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : typeid(layer).name();
    std::free(d);
    return out;
}

std::vector<wick::Node*> AppHarness::findAll(const std::function<bool(const wick::Node&)>& match) {
    std::vector<wick::Node*> out;
    if (wick::Scene* s = screen())
        walk(s, match, out, false);
    return out;
}

wick::Node* AppHarness::find(const std::function<bool(const wick::Node&)>& match) {
    std::vector<wick::Node*> out;
    if (wick::Scene* s = screen())
        walk(s, match, out, true);
    return out.empty() ? nullptr : out.front();
}

// With visibleOnly a hidden node is passed over and the search goes on to a later one with the
// same image.
wick::Node* AppHarness::findByImage(const std::string& file, bool visibleOnly) {
    return find(
        [&](const wick::Node& n) { return n.describeImage() == file && (!visibleOnly || n.isVisibleInTree()); });
}

wick::Node* AppHarness::findByText(const std::string& text, bool visibleOnly) {
    return find([&](const wick::Node& n) { return n.describeText() == text && (!visibleOnly || n.isVisibleInTree()); });
}

// Has no visibility filter, so a hidden node can be returned.
wick::Node* AppHarness::findByTag(int tag) {
    return find([&](const wick::Node& n) { return n.getTag() == tag; });
}

int AppHarness::intKey(const std::string& key, int defaultValue) {
    return engine().userDefault().getIntegerForKey(key, defaultValue);
}

std::string AppHarness::stringKey(const std::string& key, const std::string& defaultValue) {
    return engine().userDefault().getStringForKey(key, defaultValue);
}

std::vector<std::string> AppHarness::takeEffects() { return engine().simpleAudio().takeEffectsPlayed(); }

std::string AppHarness::music() { return engine().simpleAudio().currentMusic(); }

} // namespace testing_support
