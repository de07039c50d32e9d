#pragma once

#include <memory>
#include <string>
#include <vector>

#include <chrono>

#include "data/database_copy_gate.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/services/android_bridge.h"
#include "engine/services/file_utils.h"
#include "shell/gate_sence.h"
#include "support/app_harness.h"

namespace testing_support {

// What the app asked of the Java side, in order.
struct BridgeCall {
    std::string method;
    std::string className;
    std::string signature;
    bool value = false;
    bool operator==(const BridgeCall&) const = default;
};

// Stands in for the JVM: records every call; the activity lookup succeeds unless told otherwise.
class RecordingAndroidBridge final : public wick::AndroidBridge {
public:
    RecordingAndroidBridge(std::shared_ptr<std::vector<BridgeCall>> log, bool activityFound)
        : m_log(std::move(log)), m_activityFound(activityFound) {}

    std::unique_ptr<wick::JavaObject> callStaticObjectMethod(const std::string& cls, const std::string& method,
                                                             const std::string& sig) override {
        m_log->push_back({method, cls, sig, false});
        return m_activityFound ? std::make_unique<wick::JavaObject>() : nullptr;
    }
    bool callVoidMethodWithBool(wick::JavaObject&, const std::string& cls, const std::string& method,
                                const std::string& sig, bool value) override {
        m_log->push_back({method, cls, sig, value});
        return true;
    }
    bool hasMethod(const std::string&, const std::string&, const std::string&, bool) override { return true; }

private:
    std::shared_ptr<std::vector<BridgeCall>> m_log;
    bool m_activityFound;
};

inline AppHarness::Config configWith(std::string writableDir,
                                     const std::shared_ptr<std::vector<BridgeCall>>& bridgeLog = nullptr,
                                     bool activityFound = true) {
    AppHarness::Config c;
    c.writableDir = std::move(writableDir);
    if (bridgeLog)
        c.customizePlatform = [bridgeLog, activityFound](wick::Engine::Platform& p) {
            p.androidBridge = std::make_unique<RecordingAndroidBridge>(bridgeLog, activityFound);
        };
    return c;
}

// The screen's layer as its scene class, or null when another scene runs.
template <typename T> T* layerAs(AppHarness& h) {
    wick::Scene* s = h.screen();
    if (!s || s->getChildren().empty())
        return nullptr;
    return dynamic_cast<T*>(s->getChildren().front().get());
}

// Waits for the database copy that the loading scene started, so that no copy thread is still
// writing into a writable folder a test is about to remove.
inline bool waitForDatabaseCopy(AppHarness& h) {
    return DatabaseCopyGate::waitUntilWritten(h.engine().files().writablePath() + "fablewick.db3",
                                              std::chrono::seconds(20));
}

// Launches, agrees to the consent dialog, and opens the hub centred on `item` the way the menu's
// start button does (createScene with the item and the music flag, no transition here). Null
// when the launch fails or another screen runs.
inline GateSence* openHub(AppHarness& h, int item) {
    if (!h.launch())
        return nullptr;
    h.advance(0.05);
    waitForDatabaseCopy(h);
    h.tapNode(h.findByImage("yszc_btn_ok.png"));
    h.engine().director().replaceScene(GateSence::createScene(item, true));
    h.advance(0);
    return layerAs<GateSence>(h);
}

} // namespace testing_support
