#include "engine/base/log.h"
#include "engine/services/android_bridge.h"
#include "engine/services/http_client.h"

namespace wick {

void OfflineHttpClient::send(HttpRequest request) {
    recordSent(request);
    logOnce(LogLevel::Info, "Http", "no network client in this build; requests are recorded only");
    if (request.onComplete) {
        HttpResponse r;
        r.error = "offline";
        request.onComplete(r);
    }
}

std::unique_ptr<JavaObject> AbsentAndroidBridge::callStaticObjectMethod(const std::string& cls,
                                                                        const std::string& method,
                                                                        const std::string&) {
    logOnce(LogLevel::Info, "AndroidBridge", "no JVM on this platform; " + cls + "." + method + " not found");
    return nullptr;
}

bool AbsentAndroidBridge::callVoidMethodWithBool(JavaObject&, const std::string& cls,
                                                 const std::string& method, const std::string&, bool) {
    logOnce(LogLevel::Info, "AndroidBridge", "no JVM on this platform; " + cls + "." + method + " not found");
    return false;
}

bool AbsentAndroidBridge::hasMethod(const std::string&, const std::string&, const std::string&, bool) {
    return false;
}

} // namespace wick
