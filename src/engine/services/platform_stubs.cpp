/*
 * Answers network and Android calls where neither a network client nor a JVM is present: an HTTP
 * request is recorded and then fails as a transport error, and a Java call or lookup reports that
 * nothing was found. The HTTP failure travels through the engine's main queue when an engine
 * exists, while the bridge methods answer at once.
 */
#include "engine/base/log.h"
#include "engine/engine.h"
#include "engine/services/android_bridge.h"
#include "engine/services/http_client.h"

namespace wick {

void OfflineHttpClient::send(HttpRequest request) {
    recordSent(request);
    logOnce(LogLevel::Info, "Http", "no network client in this build; requests are recorded only");
    if (!request.onComplete)
        return;
    // Like a real exchange, the answer comes later on the main thread, never inside send().
    auto done = std::move(request.onComplete);
    // succeeded stays false and statusCode 0, so the callback sees a failed exchange, not an HTTP
    // status.
    auto fail = [done = std::move(done)] {
        HttpResponse r;
        r.error = "offline";
        done(r);
    };
    // Without an engine there is no main queue to post to, so the callback runs before send()
    // returns.
    if (Engine::exists())
        Engine::current().mainQueue().post(std::move(fail));
    else
        fail();
}

std::unique_ptr<JavaObject> AbsentAndroidBridge::callStaticObjectMethod(const std::string& cls,
                                                                        const std::string& method, const std::string&) {
    logOnce(LogLevel::Info, "AndroidBridge", "no JVM on this platform; " + cls + "." + method + " not found");
    return nullptr;
}

bool AbsentAndroidBridge::callVoidMethodWithBool(JavaObject&, const std::string& cls, const std::string& method,
                                                 const std::string&, bool) {
    logOnce(LogLevel::Info, "AndroidBridge", "no JVM on this platform; " + cls + "." + method + " not found");
    return false;
}

bool AbsentAndroidBridge::hasMethod(const std::string&, const std::string&, const std::string&, bool) { return false; }

} // namespace wick
