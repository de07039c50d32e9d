/*
 * Answers Java calls with null or false and ignores the target object. The two call methods log
 * the class and method they were asked for, while hasMethod() stays silent.
 */
#include "engine/backends/null/absent_android_bridge.h"

#include "engine/base/log.h"

namespace wick {

std::unique_ptr<JavaObject> AbsentAndroidBridge::callStaticObjectMethod(const std::string& cls,
                                                                        const std::string& method, const std::string&) {
    // Logged as Info, where the JNI bridge warns, since having no JVM is the expected state here.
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
